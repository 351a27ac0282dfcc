#pragma once
// Saves in a browser. The data directory (SDL's preference path, under /libsdl) lives in the
// page's memory; the page (page/runtime.js) fills it from IndexedDB before the game starts and
// writes it back after every save. Where the browser gives no IndexedDB (a private window) or
// its quota is full, the game plays on from memory and the page says once that progress is not
// being kept.

namespace netcord::WebStorage {

// Writes what changed in the data directory to IndexedDB, in the background; a save made while
// one is being written is written right after it.
void Persist();

}  // namespace netcord::WebStorage
