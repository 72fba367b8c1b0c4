#pragma once
// The clipboard on a desktop through SDL2. It needs SDL's video to be up (a window open).
#include <memory>

#include "platform/clipboard/clipboard.h"

namespace engine {

std::unique_ptr<ClipboardBackend> OpenSdlClipboard();

}  // namespace engine
