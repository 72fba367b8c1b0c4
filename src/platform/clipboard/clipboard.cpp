/*
 * Requests are recorded in one shared state before the backend sees them, so refused ones count
 * too; a warning is logged when nothing took the text.
 */
#include "platform/clipboard/clipboard.h"

#include "platform/log.h"

namespace engine {
namespace {

struct ClipboardState {
    std::unique_ptr<ClipboardBackend> backend = std::make_unique<RecordingClipboardBackend>();
    std::string lastText;
    int requests = 0;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

void Record(const std::string& text) {
    State().lastText = text;
    ++State().requests;
}

}  // namespace

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
    // Null becomes the recording backend, so later calls need no null check; the last text and
    // count survive the swap.
    State().backend = backend ? std::move(backend) : std::make_unique<RecordingClipboardBackend>();
}

bool Clipboard::SetText(const std::string& text) {
    Record(text);
    if (State().backend->SetText(text)) return true;
    Log::Warning("The clipboard did not take the text");
    return false;
}

bool Clipboard::Share(const std::string& text) {
    Record(text);
    if (State().backend->Share(text)) return true;
    // Asks the backend directly, since Clipboard::SetText would count this request twice.
    if (State().backend->SetText(text)) return true;
    Log::Warning("Neither the share sheet nor the clipboard took the text");
    return false;
}

const std::string& Clipboard::LastText() {
    // Refers to the live text, which the next request overwrites.
    return State().lastText;
}

int Clipboard::RequestCount() {
    return State().requests;
}

}  // namespace engine
