/** @file Runs inside quillon.js before main: the data folder on IndexedDB, loaded before the game reads its record. */
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('quillon-data');
  FS.syncfs(true, function (err) {
    // A browser without IndexedDB (private modes of some) still plays; nothing is kept.
    if (err) console.error('The saved game could not be loaded from the browser: ' + err);
    removeRunDependency('quillon-data');
  });
});
