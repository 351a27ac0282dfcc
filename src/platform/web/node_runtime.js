// The headless form under node. Its program is read from the disk beside this file (emscripten
// 3.1.6 would take node's fetch for a browser's and fail on a file path), and the game's own
// settings from the environment reach it (the asset folders), as they do on the desktop.
if (!Module.wasmBinary) {
  Module.wasmBinary = require("fs").readFileSync(require("path").join(__dirname, "netcord-node.wasm"));
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var name in process.env) {
    if (name.startsWith("NETCORD_")) ENV[name] = process.env[name];
  }
});
