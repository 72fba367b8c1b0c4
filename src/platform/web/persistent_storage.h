#pragma once
// The page's lasting storage. Files of a web build live in memory; the folder below is backed by
// the browser's IndexedDB: its contents are loaded before the game starts (persistent_storage.js,
// a pre-run step) and copied back after every write, so progress survives closing the tab.
namespace engine {

// Where the page keeps the player's data.
inline constexpr const char* kPersistentFolder = "/data";

// Copies the folder's changes to IndexedDB. Returns at once; the copy completes in the background,
// and a request made while one runs is served by another copy right after it.
void PersistStorage();

}  // namespace engine
