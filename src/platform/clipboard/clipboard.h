#pragma once
// Clipboard: hands a line of text to the system clipboard (and, where the platform has one, its
// share sheet), one process-wide service in front of a platform backend.
//
// The app picks the backend: SDL's clipboard on a desktop, the browser's share sheet with a
// clipboard fallback in the web build, the recording-only one in headless runs and tests (the
// default). Either way the service keeps the last text asked for and counts the requests, for
// tests and the state dump.
#include <memory>
#include <string>

namespace engine {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Puts `text` on the clipboard; false when the platform refused it.
    virtual bool SetText(const std::string& text) = 0;
    // Offers `text` to the platform's share sheet; false when it has none (the caller then
    // copies instead).
    virtual bool Share(const std::string&) { return false; }
};

// Keeps nothing outside the process: for headless runs and tests, which read the service instead.
class RecordingClipboardBackend final : public ClipboardBackend {
public:
    bool SetText(const std::string&) override { return true; }
};

class Clipboard {
public:
    // Replaces the platform's clipboard; null means the recording-only one.
    static void SetBackend(std::unique_ptr<ClipboardBackend> backend);

    // Copies `text`; false when the platform refused it.
    static bool SetText(const std::string& text);
    // Offers `text` to the share sheet, copying it where there is none; true when either took it.
    static bool Share(const std::string& text);

    // What the game last asked to copy or share ("" before the first request), and how often.
    static const std::string& LastText();
    static int RequestCount();
};

}  // namespace engine
