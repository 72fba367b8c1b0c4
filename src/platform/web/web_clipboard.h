#pragma once
// The clipboard in a web page: the phone's share sheet (navigator.share) where the browser has
// one, else the Clipboard API (navigator.clipboard.writeText). Both answer later and may refuse
// (no user gesture, an insecure page); a refusal is written to the console, never thrown.
#include <memory>

#include "platform/clipboard/clipboard.h"

namespace engine {

std::unique_ptr<ClipboardBackend> OpenWebClipboard();

}  // namespace engine
