/*
 * Hands text to the browser through two JavaScript calls, one to share and one to copy, which
 * answer at once: true means the browser has the feature and was asked, not that the text arrived.
 */
#include "platform/web/web_clipboard.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, ShareText, (const char* text), {
    if (typeof navigator === 'undefined' || typeof navigator.share !== 'function') return 0;
    const line = UTF8ToString(text);
    navigator.share({ text: line }).catch((e) => console.warn('mergeshot: share refused:', e && e.name));
    return 1;
});

// The text becomes a JavaScript string before this returns, so the caller's buffer need not
// outlive the call.
EM_JS(int, CopyText, (const char* text), {
    if (typeof navigator === 'undefined' || !navigator.clipboard ||
        typeof navigator.clipboard.writeText !== 'function') return 0;
    navigator.clipboard.writeText(UTF8ToString(text))
        .catch((e) => console.warn('mergeshot: copy refused:', e && e.name));
    return 1;
});
// clang-format on

class WebClipboard final : public engine::ClipboardBackend {
public:
    bool SetText(const std::string& text) override { return CopyText(text.c_str()) != 0; }
    bool Share(const std::string& text) override { return ShareText(text.c_str()) != 0; }
};

}  // namespace

namespace engine {

std::unique_ptr<ClipboardBackend> OpenWebClipboard() {
    return std::make_unique<WebClipboard>();
}

}  // namespace engine
