// Before main(): the player's data folder, backed by IndexedDB, with what earlier visits stored.
// The game waits for it (a run dependency), so its first read of the progress sees the saved one.
//
// One open copy of the game owns the progress (a Web Lock held as long as the page lives): another
// copy says the game is open elsewhere and waits until the player moves the game to it, which
// takes the lock over; the copy that lost it stops storing. Without working IndexedDB (missing,
// refused, or an open that never answers) the game plays from the start and the page says once
// that the progress will not be kept; the game never waits for storage longer than a moment.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var LOCK = 'mergeshot-progress';
  var MOMENT_MS = 1500;
  var storage = Module.mergeshotStorage ||
      (Module.mergeshotStorage = {running: false, again: false, off: false});
  FS.mkdir('/data');
  addRunDependency('mergeshot-storage');

  var started = false;
  var start = function (kept) {
    if (started) return;
    started = true;
    if (!kept) {
      storage.off = true;
      if (Module.onProgressNotKept) Module.onProgressNotKept();
    }
    removeRunDependency('mergeshot-storage');
  };
  // Answers `then(true)` once IndexedDB opens, `then(false)` if it is missing, refuses or takes
  // longer than a moment.
  var probe = function (then) {
    var answered = false;
    var answer = function (works) {
      if (answered) return;
      answered = true;
      then(works);
    };
    setTimeout(function () { answer(false); }, MOMENT_MS);
    try {
      var request = indexedDB.open('mergeshot-probe');
      request.onsuccess = function () { request.result.close(); answer(true); };
      request.onerror = function () { answer(false); };
    } catch (e) {
      answer(false);
    }
  };
  var load = function () {
    probe(function (works) {
      if (!works) {
        console.warn('mergeshot: no IndexedDB in this browser: progress is not kept');
        FS.mount(MEMFS, {}, '/data');
        start(false);
        return;
      }
      FS.mount(IDBFS, {}, '/data');
      setTimeout(function () {
        if (!started) console.warn('mergeshot: stored progress did not load in time');
        start(false);
      }, MOMENT_MS);
      FS.syncfs(true, function (error) {
        if (error) console.warn('mergeshot: no stored progress: ' + error);
        start(!error);
      });
    });
  };
  var lost = function (error) {
    if (!error || error.name !== 'AbortError') return;
    storage.off = true;
    if (Module.onTakenOver) Module.onTakenOver();
  };
  var holdUntilTaken = function () {
    return new Promise(function () {});
  };

  if (!navigator.locks) {
    load();
    return;
  }
  navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
    if (!lock) {
      if (Module.onOpenElsewhere) {
        Module.onOpenElsewhere(function () {
          navigator.locks.request(LOCK, {steal: true}, function () {
            load();
            return holdUntilTaken();
          }).catch(lost);
        });
      }
      return undefined;
    }
    load();
    return holdUntilTaken();
  }).catch(lost);
});
