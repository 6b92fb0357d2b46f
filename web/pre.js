// Runs inside the browser build before the game: the data folder (saves) on IndexedDB,
// loaded before the game starts and copied back after every write, and the page's audio
// unlocked by the player's first touch, click or key (browsers start it suspended).

Module.preRun = Module.preRun || [];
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
