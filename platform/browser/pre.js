// Start-up of the game's page, run before the game's main(): the data folder on IndexedDB
// (read back before the game starts, copied over after each write and when the page is
// hidden), the command line and environment from the page's address
// (?args=--autoplay%20--level%201&env=TROOPER_FRAME_TIMES=1).
(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;  // a thread's worker
  var kData = '/persistent';
  Module.arguments = Module.arguments || [];
  var query = new URLSearchParams(window.location.search);
  if (query.get('args')) Module.arguments = query.get('args').split(' ').filter(function (s) { return s.length; });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(kData);
    FS.mount(IDBFS, {}, kData);
    ENV.XDG_DATA_HOME = kData;
    (query.get('env') || '').split(',').forEach(function (kv) {
      var eq = kv.indexOf('=');
      if (eq > 0) ENV[kv.slice(0, eq)] = kv.slice(eq + 1);
    });
    addRunDependency('trooper-storage');
    FS.syncfs(true, function (err) {
      console.log('storage: data folder ' + (err ? 'not read back: ' + err : 'read back'));
      removeRunDependency('trooper-storage');
    });
  });
  var busy = false, again = false, failures = 0;
  Module.trooperPersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      console.log('storage: ' + (err ? 'copy to IndexedDB failed: ' + err : 'synced'));
      // A file renamed by a save thread while the copy ran fails it: copy again, a few times,
      // or the last save could stay out of IndexedDB until the page is hidden.
      failures = err ? failures + 1 : 0;
      if (err && failures <= 3 && !again) { setTimeout(Module.trooperPersist, 200 * failures); return; }
      if (again) { again = false; Module.trooperPersist(); }
    });
  };
  window.addEventListener('pagehide', function () { Module.trooperPersist(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.trooperPersist();
  });
})();
