// The page around the game: checks for WebGL 2, turns the page's address options into the
// game's command line, picks the one UI scale this screen needs (only its atlases are
// downloaded), loads the game, and gives it the phone's gestures: the back gesture as the back
// key, the first tap asking for fullscreen in landscape, and a hint to turn a portrait phone
// where the browser cannot lock the orientation.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var message = document.getElementById("message");
  var turn = document.getElementById("turn");
  var notice = document.getElementById("notice");

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }

  var noWebGl = "Netcord needs WebGL 2, which this browser does not offer. Try a current Chrome, Firefox or Safari.";
  if (typeof WebGL2RenderingContext === "undefined" || typeof WebAssembly !== "object") {
    say(noWebGl);
    return;
  }

  // The game's code is fetched and compiled from the first moment, while the rest of the page and
  // the game's files come in (the browser compiles it as it streams in when the host serves it as
  // application/wasm).
  var wasm = fetch("netcord.wasm", { credentials: "same-origin" }).then(function (response) {
    if (!response.ok) throw new Error("netcord.wasm: HTTP " + response.status);
    if (WebAssembly.compileStreaming && /^application\/wasm/.test(response.headers.get("Content-Type") || "")) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });

  // The saves' database is opened from the first moment too (a new profile creates it on disk):
  // the game's saves folder takes this connection when the program starts (runtime.js), instead
  // of opening it only then. The same name, version and store as emscripten's IDBFS; where they
  // differ, the game opens its own. Where IndexedDB refuses, the game finds that out itself.
  var savesDb = new Promise(function (resolve) {
    var given = false;
    var give = function (db) {
      if (given) return db && db.close();
      given = true;
      resolve(db);
    };
    try {
      var request = indexedDB.open("/libsdl", 21);
      request.onupgradeneeded = function () {
        var store = request.result.objectStoreNames.contains("FILE_DATA") ? request.transaction.objectStore("FILE_DATA")
                                                                          : request.result.createObjectStore("FILE_DATA");
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = function () {
        request.result.onversionchange = function () { request.result.close(); };
        give(request.result);
      };
      // Another page holding the database at another version: the game waits for nothing of it here.
      request.onblocked = function () { give(null); };
      request.onerror = function (e) {
        e.preventDefault();
        give(null);
      };
    } catch (e) {
      give(null);
    }
  });

  // Address options for automation and testing, each one of the game's own options:
  // ?autopilot=0.8&taps=arcade-button.png,...&seed=7&difficulty=hard&scene=MenuScene&speed=4&verbose&offline
  var params = new URLSearchParams(location.search);
  var args = [];
  ["autopilot", "taps", "seed", "difficulty", "scene", "speed"].forEach(function (name) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  });
  ["verbose", "offline"].forEach(function (name) {
    if (params.has(name)) args.push("--" + name);
  });

  // The UI's art, as the game picks it: the layout scale follows the landscape part of the
  // screen the game is drawn in (a screen narrower than 4:3 is letterboxed), a logical screen
  // 360 high and at least 480 wide, never below 1; the art is the packed set of 1, 2 and 4 at or
  // above it.
  function uiScale() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.floor(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.floor(canvas.clientHeight * ratio));
    if (width < (4 / 3) * height) height = Math.max(1, Math.min(height, Math.round(width / (4 / 3))));
    var layout = Math.max(1, Math.min(width / 480, height / 360));
    return layout <= 1.0001 ? 1 : layout <= 2.0002 ? 2 : 4;
  }
  var scale = uiScale();

  // The images of the atlases the splash and the menu draw from (the same list is in
  // CMakeLists.txt), fetched from the first moment and decoded by the browser's own decoder while
  // the game's code compiles: the game takes their pixels instead of inflating the PNG on the main
  // thread. The splash's, all the first picture needs, is fetched beside the code and decoded on
  // the page (the decoder works off the main thread; a worker would first have to start); the
  // menu's three are fetched once the code is in and decoded once the splash's is done, each in a
  // worker of the page, which also copies its pixels out, so that they take the processor from
  // nothing the first picture waits for. A worker shares no memory with the page (its results
  // are handed over whole), so the page needs no cross-origin isolation for it. Where the browser
  // has no ImageDecoder (or no workers, for the menu's), or a decode fails, or the game wants an
  // image before it is decoded, the game decodes the file itself.
  //
  // A PNG file's bytes to its pixels ({width, height, rgba}), or none.
  function decode(bytes) {
    var decoder;
    try {
      decoder = new ImageDecoder({ data: bytes, type: "image/png", premultiplyAlpha: "none",
                                   colorSpaceConversion: "none" });
    } catch (e) {
      return Promise.resolve(null);  // no ImageDecoder, or not for PNG
    }
    return decoder.decode().then(function (result) {
      var frame = result.image;
      var image = { width: frame.codedWidth, height: frame.codedHeight };
      image.rgba = new Uint8Array(image.width * image.height * 4);
      return frame.copyTo(image.rgba, { format: "RGBA" }).then(function () { return image; })
        .finally(function () { frame.close(); decoder.close(); });
    }).catch(function () { return null; });
  }
  function artWorker(decode) {
    // {bytes}: a PNG file's bytes; its pixels back (or none).
    onmessage = function (e) {
      decode(e.data.bytes).then(function (image) { postMessage({ image: image }, image ? [image.rgba.buffer] : []); });
    };
  }
  var workerUrl = null;
  try {
    workerUrl = URL.createObjectURL(new Blob(["(" + artWorker.toString() + ")(" + decode.toString() + ")"],
                                             { type: "text/javascript" }));
  } catch (e) {
    workerUrl = null;
  }
  // Module.netcordImages: a file's path to its pixels, taken once by the game; "pending" while
  // decoded, "late" once the game decoded the file itself meanwhile (the pixels are dropped then).
  var images = {};
  function fetchArt(name, first, after) {
    var file = name + (scale > 1 ? "@" + scale + "x" : "") + ".png";
    var entry = { url: "ui-" + scale + "x/" + file, path: "/ui/" + file, first: first };
    images[entry.path] = "pending";
    entry.bytes = after.then(function () {
      return fetch(entry.url, { credentials: "same-origin" });
    }).then(function (r) {
      if (!r.ok) throw new Error(entry.url + ": HTTP " + r.status);
      return r.arrayBuffer();
    });
    entry.decoded = new Promise(function (resolve) { entry.gotImage = resolve; });
    var got = function (image) {
      if (image && images[entry.path] === "pending") images[entry.path] = image;
      else delete images[entry.path];
      entry.gotImage();
    };
    if (first) {
      entry.decode = function () {
        entry.bytes.then(function (bytes) { return decode(bytes.slice(0)); }, function () { return null; }).then(got);
      };
      return entry;
    }
    try {
      entry.worker = new Worker(workerUrl);
    } catch (e) {
      got(null);
      return entry;
    }
    entry.worker.onmessage = function (e) {
      got(e.data.image);
      entry.worker.terminate();
    };
    entry.worker.onerror = function (e) {
      e.preventDefault();
      got(null);
    };
    entry.decode = function () {
      entry.bytes.then(function (bytes) {
        var copy = bytes.slice(0);
        entry.worker.postMessage({ bytes: copy }, [copy]);
      }, function () { got(null); });
    };
    return entry;
  }
  // The one marked first is decoded before the game starts; the menu's come while the splash is
  // on the screen.
  var codeIn = wasm.then(function () {}, function () {});
  var artFiles = [fetchArt("Atlas-Splash", true, Promise.resolve()), fetchArt("Atlas-Sprites", false, codeIn),
                  fetchArt("Atlas-Fonts", false, codeIn), fetchArt("Atlas-Sprites2", false, codeIn)];
  artFiles[0].decoded.then(function () {
    artFiles.slice(1).forEach(function (a) { if (a.decode) a.decode(); });
  });
  if (artFiles[0].decode) artFiles[0].decode();
  function placeArt() {
    // Every file in place, and the first picture's decoded, before the game starts.
    addRunDependency("netcord-art");
    FS.mkdirTree("/ui");
    Promise.all(artFiles.map(function (a) {
      return a.bytes.then(function (bytes) { FS.writeFile(a.path, new Uint8Array(bytes)); });
    })).then(function () {
      return Promise.all(artFiles.filter(function (a) { return a.first; }).map(function (a) { return a.decoded; }));
    }).then(function () {
      removeRunDependency("netcord-art");
    }).catch(function (e) {
      say("Netcord could not load its art (" + e.message + "). Reload the page to try again.");
    });
  }

  var noticeTimer = 0;
  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, 10000);
  }

  window.Module = {
    canvas: canvas,
    netcordImages: images,
    netcordSavesDb: savesDb,
    arguments: args,
    print: function (text) { console.log(text); },
    // The game's log: its errors are errors, everything else it says is a warning.
    printErr: function (text) {
      if (/^\[(error|critical)\]/.test(text)) console.error(text); else console.warn(text);
    },
    preRun: [function () { ENV.NETCORD_UI_SCALE = String(scale); }, placeArt],
    onStorageLost: function () {
      tell("Progress is not being kept: this browser gives the game no storage, so it ends with the page.");
    },
    onAbort: function (what) { say("Netcord stopped: " + what); },
    instantiateWasm: function (imports, done) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { done(instance, module); });
      }).catch(function (e) {
        say("Netcord could not load its code (" + e.message + "). Reload the page to try again.");
      });
      return {};
    }
  };
  window.netcordPage = { scale: scale, firstFrame: 0 };

  // The back gesture and the browser's back button go to the game as its back key; the page
  // keeps one history entry of its own to catch them (made on the first tap: browsers skip
  // entries made without one).
  var armedBack = false;
  function armBack() {
    if (armedBack) return;
    armedBack = true;
    history.pushState({ netcord: true }, "");
  }
  window.addEventListener("popstate", function () {
    history.pushState({ netcord: true }, "");
    if (Module._netcord_web_back) Module._netcord_web_back();
  });

  // Landscape: the first tap asks for fullscreen with the orientation locked where the browser
  // allows it; where it does not, a portrait phone shows a hint over the letterboxed game.
  var locked = false;
  function updateHint() {
    turn.hidden = locked || window.innerWidth >= window.innerHeight;
  }
  function firstTap() {
    window.removeEventListener("pointerup", firstTap, true);
    armBack();
    var root = document.documentElement;
    if (!root.requestFullscreen || !matchMedia("(pointer: coarse)").matches) return;
    root.requestFullscreen({ navigationUI: "hide" })
      .then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
        throw new Error("no orientation lock");
      })
      .then(function () { locked = true; updateHint(); })
      .catch(function () { updateHint(); });
  }
  window.addEventListener("pointerup", firstTap, true);
  window.addEventListener("resize", updateHint);
  document.addEventListener("fullscreenchange", function () {
    if (!document.fullscreenElement) locked = false;
    updateHint();
  });
  updateHint();

  // The game's files: the configuration, texts and sounds, this screen's UI scale, the game.
  ["core.js", "ui-" + scale + "x.js", "netcord.js"].forEach(function (file) {
    var script = document.createElement("script");
    script.src = file;
    script.async = false;
    script.onerror = function () { say("Netcord could not load " + file + ". Reload the page to try again."); };
    document.body.appendChild(script);
  });

  // A browser may know WebGL 2 and still refuse it (a blocked graphics driver). The game's own
  // context is made here, once the game's files are in, with the attributes the game asks for
  // and at the size its window will have (the canvas's pixels at the device's ratio): the game's
  // request then gets it at once, with its drawing buffer. The game does not start without it.
  var contextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
  var contextDefaults = { alpha: true, depth: true, stencil: false, antialias: true, premultipliedAlpha: true,
                          preserveDrawingBuffer: false, powerPreference: "default",
                          failIfMajorPerformanceCaveat: false, desynchronized: false };
  // The sizes SDL gives the canvas while it opens the window (a probe of 1 x 1 pixels, then the
  // window's) are held until the game asks for its context and only the last is set then: each
  // size set on a canvas with a context allocates its drawing buffer anew.
  function holdSizes() {
    var held = {};
    ["width", "height"].forEach(function (name) {
      var own = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
      Object.defineProperty(canvas, name, {
        configurable: true,
        get: function () { return name in held ? held[name] : own.get.call(canvas); },
        set: function (value) { held[name] = value >>> 0; }
      });
    });
    var released = false;
    return function () {
      if (released) return;
      released = true;
      delete canvas.width;
      delete canvas.height;
      Object.keys(held).forEach(function (name) {
        if (canvas[name] !== held[name]) canvas[name] = held[name];
      });
    };
  }
  function makeContext() {
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.floor(canvas.clientWidth * ratio));
    canvas.height = Math.max(1, Math.floor(canvas.clientHeight * ratio));
    if (!canvas.getContext("webgl2", contextAttributes)) return false;
    var releaseSizes = holdSizes();
    var getContext = canvas.getContext;
    canvas.getContext = function (type, asked) {
      releaseSizes();
      var differs = type === "webgl2" && asked && Object.keys(asked).filter(function (name) {
        if (!(name in contextDefaults)) return false;  // emscripten's own (majorVersion, ...)
        var made = name in contextAttributes ? contextAttributes[name] : contextDefaults[name];
        return asked[name] !== made;
      });
      if (differs && differs.length) {
        console.error("Netcord: the page made the game's WebGL context without the " + differs.join(", ") +
                      " the game asks for");
      }
      return getContext.apply(canvas, arguments);
    };
    return true;
  }
  Module.preRun.push(function () {
    addRunDependency("webgl2");
    setTimeout(function () {
      if (!makeContext()) return say(noWebGl);
      removeRunDependency("webgl2");
    }, 0);
  });
})();
