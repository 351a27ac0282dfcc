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
  // CMakeLists.txt), fetched from the first moment and decoded by the browser's own decoder, each
  // in a worker of the page, while the game's code compiles: the game takes their pixels instead
  // of inflating the PNG on the main thread. A worker shares no memory with the page (its
  // results are handed over whole), so the page needs no cross-origin isolation for it. Where
  // the browser has no ImageDecoder or no workers, or a decode fails, or the game wants an image
  // before it is decoded, the game decodes the file itself.
  function artWorker() {
    function decode(bytes) {
      if (typeof ImageDecoder === "undefined") return Promise.resolve(null);
      var decoder = new ImageDecoder({ data: bytes, type: "image/png", premultiplyAlpha: "none",
                                       colorSpaceConversion: "none" });
      return decoder.decode().then(function (result) {
        var frame = result.image;
        var image = { width: frame.codedWidth, height: frame.codedHeight };
        image.rgba = new Uint8Array(image.width * image.height * 4);
        return frame.copyTo(image.rgba, { format: "RGBA" }).then(function () { return image; })
          .finally(function () { frame.close(); decoder.close(); });
      }).catch(function () { return null; });
    }
    // {url}: the file's bytes back (for the game's files), then its pixels (or none).
    onmessage = function (e) {
      var bytes = fetch(e.data.url, { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error(e.data.url + ": HTTP " + r.status);
        return r.arrayBuffer();
      });
      bytes.then(function (b) {
        var copy = b.slice(0);
        postMessage({ bytes: copy }, [copy]);
      }, function (error) { postMessage({ error: String(error.message || error) }); });
      bytes.then(decode, function () { return null; })
        .then(function (image) { postMessage({ image: image }, image ? [image.rgba.buffer] : []); });
    };
  }
  var workerUrl = null;
  try {
    workerUrl = URL.createObjectURL(new Blob(["(" + artWorker.toString() + ")()"], { type: "text/javascript" }));
  } catch (e) {
    workerUrl = null;
  }
  // Module.netcordImages: a file's path to its pixels, taken once by the game; "pending" while
  // decoded, "late" once the game decoded the file itself meanwhile (the pixels are dropped then).
  var images = {};
  function fetchArt(name, first) {
    var file = name + (scale > 1 ? "@" + scale + "x" : "") + ".png";
    // A whole address: the worker's own is a blob: one.
    var entry = { url: new URL("ui-" + scale + "x/" + file, location.href).href, path: "/ui/" + file, first: first };
    images[entry.path] = "pending";
    entry.bytes = new Promise(function (resolve, reject) { entry.gotBytes = resolve; entry.failed = reject; });
    entry.decoded = new Promise(function (resolve) { entry.gotImage = resolve; });
    // Without a worker the file comes in here, and the game decodes it.
    var here = function () {
      fetch(entry.url, { credentials: "same-origin" }).then(function (r) {
        if (!r.ok) throw new Error(entry.url + ": HTTP " + r.status);
        return r.arrayBuffer();
      }).then(entry.gotBytes, entry.failed);
      delete images[entry.path];
      entry.gotImage();
    };
    try {
      entry.worker = new Worker(workerUrl);
    } catch (e) {
      here();
      return entry;
    }
    entry.worker.onmessage = function (e) {
      if (e.data.error) return entry.failed(new Error(e.data.error));
      if (e.data.bytes) return entry.gotBytes(e.data.bytes);
      if (e.data.image && images[entry.path] === "pending") images[entry.path] = e.data.image;
      else delete images[entry.path];
      entry.gotImage();
      entry.worker.terminate();
    };
    entry.worker.onerror = function (e) {
      e.preventDefault();
      here();
    };
    entry.worker.postMessage({ url: entry.url });
    return entry;
  }
  // The one marked first is decoded before the game starts: the splash's own, all its first
  // picture draws from. The menu's come while the splash is on the screen.
  var artFiles = [fetchArt("Atlas-Splash", true), fetchArt("Atlas-Sprites", false), fetchArt("Atlas-Fonts", false),
                  fetchArt("Atlas-Sprites2", false)];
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
  // context is made here, while the art is decoded (making it takes the main thread for tens of
  // milliseconds, which the page's start needs for its scripts and the game for its first
  // picture), with the attributes the game asks for: the game's request then gets it at once.
  // The game does not start without it.
  var contextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
  var contextDefaults = { alpha: true, depth: true, stencil: false, antialias: true, premultipliedAlpha: true,
                          preserveDrawingBuffer: false, powerPreference: "default",
                          failIfMajorPerformanceCaveat: false, desynchronized: false };
  function makeContext() {
    if (!canvas.getContext("webgl2", contextAttributes)) return false;
    var getContext = canvas.getContext;
    canvas.getContext = function (type, asked) {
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
