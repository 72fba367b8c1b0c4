#include "platform/web/persistent_storage.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, SyncToIndexedDb, (), {
    // One copy at a time: FS.syncfs does not queue, and two at once may finish out of order.
    var state = Module.mergeshotStorage || (Module.mergeshotStorage = {running: false, again: false, off: false});
    // Progress not kept (no IndexedDB) or kept by another open copy of the game: nothing to copy.
    if (state.off) return;
    if (state.running) { state.again = true; return; }
    var run = function() {
        state.running = true;
        state.again = false;
        FS.syncfs(false, function(error) {
            state.running = false;
            if (state.off) return;
            if (error) console.error('mergeshot: could not store progress: ' + error);
            else if (Module.onStorageSynced) Module.onStorageSynced();
            if (state.again) run();
        });
    };
    run();
});
// clang-format on

}  // namespace

void PersistStorage() {
    SyncToIndexedDb();
}

}  // namespace engine
