// The page's side of the game, run before the program starts (emcc --pre-js).
//
// - Saves: IndexedDB mounted over the data folder (/save) and read back before main(); the
//   program asks for a copy back after every store flush (Module.fbSyncSaves), and the page
//   asks the program to flush when it is hidden or closed (phones end hidden tabs silently).
// - Render scale: the canvas gets min(device pixel ratio, 2) pixels per CSS pixel, and at most
//   FB_MAX_PIXELS in all (see docs/web.md for why). SDL reads the ratio from devicePixelRatio.
// - Sound: browsers start audio only from a user gesture; every audio context the game makes
//   is resumed on the first touch, click or key that the browser counts as one.

var FB_MAX_PIXELS = 1280 * 1000;
var FB_MAX_SCALE = 2;

// A page that embeds the game (the browser check does) may set window.fbLaunch before this
// script runs: {arguments: [...more program arguments], files: {path: text}}. A link cannot.
var fbLaunch = (typeof window !== 'undefined' && window.fbLaunch) || {};
Module.arguments = Module.arguments || ['--data-dir', '/save'].concat(fbLaunch.arguments || []);
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('fb-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saves: could not read the saved data (' + err + '); starting afresh');
    removeRunDependency('fb-saves');
  });
});

// The launch's files go in once the packed data is there (they may replace some of it), just
// before main().
(function () {
  var initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    Object.keys(fbLaunch.files || {}).forEach(function (path) {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, fbLaunch.files[path]);
    });
    if (initialized) initialized();
  };
})();

(function () {
  var syncing = false, again = false;
  Module.fbSyncCount = 0;  // copies finished; tests wait on it
  Module.fbSyncSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('saves: could not store the saved data (' + err + ')');
      Module.fbSyncCount++;
      if (again) { again = false; Module.fbSyncSaves(); }
    });
  };
})();

if (typeof window !== 'undefined') {
  (function () {
    // --- render scale
    var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
              Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    var deviceRatio = function () {
      var r = own && own.get ? own.get.call(window) : 1;
      return typeof r === 'number' && r > 0 ? r : 1;
    };
    Module.fbDeviceRatio = deviceRatio;
    Module.fbRenderScale = function () {
      var cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
      var scale = Math.min(deviceRatio(), FB_MAX_SCALE, Math.sqrt(FB_MAX_PIXELS / cssPixels));
      return Math.max(scale, Math.min(1, deviceRatio()));
    };
    try {
      Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: Module.fbRenderScale });
    } catch (e) {
      console.warn('render scale: the device pixel ratio cannot be capped here');
    }

    // --- sound on the first gesture
    var contexts = [];
    var Native = window.AudioContext || window.webkitAudioContext;
    if (Native) {
      var Counted = function (options) {
        var c = new Native(options);
        contexts.push(c);
        return c;
      };
      Counted.prototype = Native.prototype;
      window.AudioContext = Counted;
      if (window.webkitAudioContext) window.webkitAudioContext = Counted;
    }
    Module.fbAudioState = function () { return contexts.length ? contexts[0].state : 'none'; };
    var resume = function () {
      contexts.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, resume, { capture: true, passive: true });
    });

    // --- the page's life
    var hidden = false;
    Module.fbPageHidden = function () {
      if (hidden || !Module.calledRun || !Module._fb_page_hidden) return;
      hidden = true;
      Module._fb_page_hidden();
    };
    Module.fbPageShown = function () {
      if (!hidden || !Module.calledRun || !Module._fb_page_shown) return;
      hidden = false;
      Module._fb_page_shown();
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module.fbPageHidden();
      else if (!Module.fbPortrait || !Module.fbPortrait()) Module.fbPageShown();
    });
    window.addEventListener('pagehide', Module.fbPageHidden);
  })();
}
