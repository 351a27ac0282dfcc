// Part of the game's program in the page (emscripten's --pre-js): the saves in IndexedDB.
//
// The data directory is SDL's preference path, under /libsdl. It is an IDBFS folder: in memory,
// filled from IndexedDB before the game starts, and written back after every save
// (Module.netcordPersist, called by the game once a record file is in place). Where IndexedDB
// is missing, throws or is full, the game plays on from memory, and the page is told once
// (Module.onStorageLost) so that it can say that progress is not being kept.
//
// The saves are read from IndexedDB as soon as the program's script has run, while its code
// still downloads and compiles, over the connection the page opened at its start (a new
// profile's database takes a while to create): the game starts once both are done.
Module.preInit = [].concat(Module.preInit || []);
Module.preInit.push(function () {
  var storage = { ok: true, writing: false, again: false, writes: 0 };
  Module.netcordStorage = storage;
  var lost = function (why) {
    if (!storage.ok) return;
    storage.ok = false;
    storage.why = String(why && why.message ? why.message : why);
    console.warn("Netcord: the browser keeps no saves here (" + storage.why + "); the game plays from memory");
    if (Module.onStorageLost) Module.onStorageLost(storage.why);
  };
  FS.mkdir("/libsdl");
  try {
    FS.mount(IDBFS, {}, "/libsdl");
  } catch (e) {
    lost(e);
    return;
  }
  addRunDependency("netcord-saves");
  var read = function () {
    try {
      FS.syncfs(true, function (err) {
        if (err) lost(err);
        removeRunDependency("netcord-saves");
      });
    } catch (e) {
      lost(e);
      removeRunDependency("netcord-saves");
    }
  };
  // The page opened the database at its first moment (Module.netcordSavesDb, a promise of the
  // connection or none); one of another version or without the files' store is closed, and the
  // folder opens its own.
  Promise.resolve(Module.netcordSavesDb).then(function (db) {
    if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
      IDBFS.dbs["/libsdl"] = db;
    } else if (db) {
      db.close();
    }
    read();
  });
  Module.netcordPersist = function () {
    if (!storage.ok) return;
    if (storage.writing) {
      storage.again = true;
      return;
    }
    storage.writing = true;
    try {
      FS.syncfs(false, function (err) {
        storage.writing = false;
        if (err) return lost(err);
        storage.writes++;
        if (storage.again) {
          storage.again = false;
          Module.netcordPersist();
        }
      });
    } catch (e) {
      storage.writing = false;
      lost(e);
    }
  };
});
