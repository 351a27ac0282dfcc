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

  var noticeTimer = 0;
  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, 10000);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    // The game's log: its errors are errors, everything else it says is a warning.
    printErr: function (text) {
      if (/^\[(error|critical)\]/.test(text)) console.error(text); else console.warn(text);
    },
    preRun: [function () { ENV.NETCORD_UI_SCALE = String(scale); }],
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

  // A browser may know WebGL 2 and still refuse it (a blocked graphics driver). Asked while the
  // files download; the game does not start without it.
  if (!document.createElement("canvas").getContext("webgl2")) {
    Module.preRun.push(function () { addRunDependency("webgl2"); });
    say(noWebGl);
  }
})();
