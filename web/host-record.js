// The game's record in a web page: the program keeps its SQLite store under /data, a folder
// in the page's memory that Emscripten's IDBFS copies to the browser's IndexedDB. Before the
// program starts, the folder is filled from IndexedDB; after each commit the store asks for
// a sync (engine/services/web/IdbfsPersistence), one at a time, and counts the commit as
// saved only once the browser has completed it. A browser that refuses its storage (blocked
// site data, a private window without IndexedDB) leaves the folder unkept: `refusal` says
// why, and the game plays in memory and says once that progress cannot be saved.
// Needs web/larkspan-page.js before it (it makes window.Module).
'use strict';

(function () {
  const folder = '/data';
  // Times IDBFS compares to tell a changed file: a write sets a file's time to the clock in
  // milliseconds, so a file written twice in one millisecond, around a sync, would look
  // unchanged. Each sync gives every file written since the last one a time of its own from
  // this counter, which no write can give (they are near 1970), and IDBFS compares those.
  const stampLimit = 1e11;
  let nextStamp = 1;
  const stamped = new Map();  // path -> the time this page gave it last

  const record = {
    refusal: '',
    stats: {syncs: 0, failures: 0, lastMillis: 0},
    sync: sync,
  };

  function files(FS, dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const node = FS.lookupPath(path).node;
      if (FS.isDir(node.mode)) {
        files(FS, path, out);
      } else {
        out.push({path: path, node: node});
      }
    }
    return out;
  }

  function stampWritten(FS) {
    for (const {path, node} of files(FS, folder, [])) {
      if (stamped.get(path) === node.timestamp) continue;
      node.timestamp = nextStamp++;
      stamped.set(path, node.timestamp);
    }
  }

  function describe(error) {
    if (!error) return 'the browser refused its storage';
    if (typeof error === 'string') return error;
    const code = error.errno !== undefined ? ' ' + error.errno : '';
    return (error.name ? error.name + ': ' : '') + (error.message || String(error)) + code;
  }

  // The record's database asks the browser to have each sync on its disk before it says
  // the sync is complete.
  function strictTransactions(db) {
    const transaction = db.transaction.bind(db);
    db.transaction = (stores, mode, options) =>
      transaction(stores, mode, Object.assign({durability: 'strict'}, options));
  }

  function sync(done) {
    const FS = Module.FS;
    const began = performance.now();
    try {
      stampWritten(FS);
    } catch (error) {
      done(describe(error));
      return;
    }
    FS.syncfs(false, (error) => {
      record.stats.syncs += 1;
      record.stats.lastMillis = performance.now() - began;
      if (error) record.stats.failures += 1;
      done(error ? describe(error) : '');
    });
  }

  function fill() {
    const FS = Module.FS;
    const IDBFS = FS.filesystems.IDBFS;
    Module.addRunDependency('record');
    const settled = (error) => {
      if (error) {
        record.refusal = 'the browser keeps no record here (' + describe(error) + ')';
        console.warn('record: ' + record.refusal);
      } else {
        const db = IDBFS.dbs[folder];
        if (db) strictTransactions(db);
        for (const {path, node} of files(FS, folder, [])) {
          if (node.timestamp < stampLimit) nextStamp = Math.max(nextStamp, node.timestamp + 1);
          stamped.set(path, node.timestamp);
        }
      }
      Module.removeRunDependency('record');
    };
    try {
      // Emscripten runs the page's preRun functions last first: the folder may not be there.
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, settled);
    } catch (error) {
      settled(error);
    }
  }

  window.Module.larkspanRecord = record;
  window.Module.preRun.push(fill);
})();
