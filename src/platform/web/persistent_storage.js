// Before main(): the player's data folder, backed by IndexedDB, with what earlier visits stored.
// The game waits for it (a run dependency), so its first read of the progress sees the saved one.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('mergeshot-storage');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window of some browsers) the game still plays, from the start.
    if (error) console.warn('mergeshot: no stored progress: ' + error);
    removeRunDependency('mergeshot-storage');
  });
});
