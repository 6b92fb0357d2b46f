// Runs inside the browser build before the game: the data folder (saves) on IndexedDB,
// loaded before the game starts and copied back after every write (by one tab only), and the page's audio
// unlocked by the player's first touch, click or key (browsers start it suspended).

Module.preRun = Module.preRun || [];
// One tab writes the save: the first to ask holds the browser's lock for its whole life (the
// promise never settles; the lock goes when the tab does), and any other tab open meanwhile
// plays without saving, as a second copy of the desktop game does. Without Web Locks (an
// old browser, a page not served securely) the tab counts as the only one.
Module.quillmereSaveWriter = true;
Module.preRun.push(function () {
  if (!(navigator.locks && navigator.locks.request)) return;
  addRunDependency('quillmere-save-lock');
  navigator.locks
    .request('quillmere-save', { ifAvailable: true }, function (lock) {
      Module.quillmereSaveWriter = lock !== null;
      removeRunDependency('quillmere-save-lock');
      return lock ? new Promise(function () {}) : undefined;
    })
    .catch(function (err) {
      console.warn('quillmere: cannot ask which tab saves', err);
      removeRunDependency('quillmere-save-lock');
    });
});
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('quillmere-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('quillmere: the saved data could not be read', err);
    removeRunDependency('quillmere-data');
  });
});

// One copy at a time: a write during a copy asks for one more afterwards.
Module.quillmereDataCopies = 0;
Module.quillmereDataBusy = false;
(function () {
  var again = false;
  Module.quillmereSyncData = function () {
    // A tab that does not hold the save never copies back: its folder is what it read at the
    // start, and a copy back would undo or remove what the writing tab has kept since.
    if (Module.quillmereSaveWriter === false) return;
    if (Module.quillmereDataBusy) {
      again = true;
      return;
    }
    Module.quillmereDataBusy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('quillmere: the data could not be kept', err);
      Module.quillmereDataCopies++;
      if (again) {
        again = false;
        Module.quillmereDataBusy = false;
        Module.quillmereSyncData();
      } else {
        Module.quillmereDataBusy = false;
      }
    });
  };
})();

(function () {
  var events = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function unlock() {
    var sdl = typeof SDL2 !== 'undefined' ? SDL2 : Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      events.forEach(function (t) { document.removeEventListener(t, unlock, true); });
    } else if (ctx.resume) {
      ctx.resume().then(unlock, function () {});
    }
  }
  events.forEach(function (t) { document.addEventListener(t, unlock, true); });
})();

// The game's own console for the page's scripts and the browser tests: one line in, its
// output back.
Module.quillmereConsole = function (line) {
  return Module.ccall('quillmere_console', 'string', ['string'], [line]);
};
// An active interface element's box in CSS pixels from the page's top-left, or null.
Module.quillmereElementBox = function (name) {
  var r = JSON.parse(Module.ccall('quillmere_screen_rect', 'string', ['string'], [name]));
  if (r.x === undefined) return null;
  var c = Module.canvas, k = c.clientWidth / c.width, box = c.getBoundingClientRect();
  return { x: box.left + r.x * k, y: box.top + r.y * k, w: r.w * k, h: r.h * k };
};
Module.quillmereFrameTimes = function () {
  return JSON.parse(Module.ccall('quillmere_frame_times', 'string', [], []));
};
