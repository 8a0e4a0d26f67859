// Runs inside the game's module before main(): the prefs folder is IndexedDB-backed, read in
// before the game starts and written back after every stored value. Without IndexedDB (a
// browser that has none, or refuses it: private windows, storage turned off) the folder lives
// in memory only; the game plays, and the page says that nothing is kept.
Module.gloamPrefs = {busy: false, again: false, flushes: 0, failures: 0, failing: false, retryIn: 0,
                     unavailable: null, lastError: null};

// What went wrong, as a person can read it: the storage's own error name and message.
function gloamErrorText(e) {
    if (!e) return "unknown error";
    if (typeof e === "string") return e;
    if (e.name || e.message) return (e.name || "Error") + (e.message ? ": " + e.message : "");
    return String(e);
}

// The toolchain's IndexedDB file system reads its errors from the wrong object (it finds the
// page's elements there) and never hears of a write that the browser aborts (a full disk), so
// it would wait forever: these take the error from the request or transaction itself.
function gloamMendIdbfs() {
    function failed(callback, source) {
        return function (e) {
            callback(source.error || (e && e.target && e.target.error) || new Error("IndexedDB failed"));
            if (e && e.preventDefault) e.preventDefault();
        };
    }
    IDBFS.getDB = function (name, callback) {
        if (IDBFS.dbs[name]) return callback(null, IDBFS.dbs[name]);
        var req;
        try {
            req = IDBFS.indexedDB().open(name, IDBFS.DB_VERSION);
        } catch (e) {
            return callback(e);
        }
        if (!req) return callback(new Error("IndexedDB gave no database"));
        // The first visit makes the store and its index.
        req.onupgradeneeded = function (e) {
            var db = e.target.result, transaction = e.target.transaction, store;
            store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME) ? transaction.objectStore(IDBFS.DB_STORE_NAME)
                                                                      : db.createObjectStore(IDBFS.DB_STORE_NAME);
            if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
        };
        req.onsuccess = function () {
            IDBFS.dbs[name] = req.result;
            callback(null, req.result);
        };
        req.onerror = failed(callback, req);
        req.onblocked = function () { callback(new Error("IndexedDB is held by another tab of the game")); };
    };
    IDBFS.getRemoteSet = function (mount, callback) {
        var entries = {};
        IDBFS.getDB(mount.mountpoint, function (err, db) {
            if (err) return callback(err);
            try {
                var transaction = db.transaction([IDBFS.DB_STORE_NAME], "readonly");
                transaction.onerror = failed(callback, transaction);
                var index = transaction.objectStore(IDBFS.DB_STORE_NAME).index("timestamp");
                index.openKeyCursor().onsuccess = function (event) {
                    var cursor = event.target.result;
                    if (!cursor) return callback(null, {type: "remote", db: db, entries: entries});
                    entries[cursor.primaryKey] = {timestamp: cursor.key};
                    cursor.continue();
                };
            } catch (e) {
                callback(e);
            }
        });
    };
    IDBFS.loadRemoteEntry = function (store, path, callback) {
        var req = store.get(path);
        req.onsuccess = function (event) { callback(null, event.target.result); };
        req.onerror = failed(callback, req);
    };
    IDBFS.storeRemoteEntry = function (store, path, entry, callback) {
        var req;
        try {
            req = store.put(entry, path);
        } catch (e) {
            return callback(e);
        }
        req.onsuccess = function () { callback(null); };
        req.onerror = failed(callback, req);
    };
    IDBFS.removeRemoteEntry = function (store, path, callback) {
        var req;
        try {
            req = store.delete(path);
        } catch (e) {
            return callback(e);
        }
        req.onsuccess = function () { callback(null); };
        req.onerror = failed(callback, req);
    };
    // Copies what changed from one side to the other in one transaction: answers once, when it
    // is done, or with the first error, also when the browser aborts it.
    IDBFS.reconcile = function (src, dst, callback) {
        var create = Object.keys(src.entries).filter(function (key) {
            var there = dst.entries[key];
            return !there || src.entries[key].timestamp.getTime() !== there.timestamp.getTime();
        });
        var remove = Object.keys(dst.entries).filter(function (key) { return !src.entries[key]; });
        if (!create.length && !remove.length) return callback(null);
        var answered = false;
        function done(err) {
            if (answered || !err) return;
            answered = true;
            callback(err);
        }
        var transaction;
        try {
            transaction = (src.type === "remote" ? src.db : dst.db).transaction([IDBFS.DB_STORE_NAME], "readwrite");
        } catch (e) {
            return done(e);
        }
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        transaction.onerror = failed(done, transaction);
        transaction.onabort = function () { done(transaction.error || new Error("the write was aborted")); };
        transaction.oncomplete = function () {
            if (!answered) {
                answered = true;
                callback(null);
            }
        };
        // Folders before the files in them; removals files first.
        create.sort().forEach(function (path) {
            if (dst.type === "local") {
                IDBFS.loadRemoteEntry(store, path, function (err, entry) {
                    if (err) return done(err);
                    IDBFS.storeLocalEntry(path, entry, done);
                });
            } else {
                IDBFS.loadLocalEntry(path, function (err, entry) {
                    if (err) return done(err);
                    IDBFS.storeRemoteEntry(store, path, entry, done);
                });
            }
        });
        remove.sort().reverse().forEach(function (path) {
            if (dst.type === "local") IDBFS.removeLocalEntry(path, done);
            else IDBFS.removeRemoteEntry(store, path, done);
        });
    };
}

// Whether IndexedDB can be opened at all; calls back with null or the reason.
function gloamProbeIndexedDB(callback) {
    var idb;
    try {
        idb = typeof indexedDB !== "undefined" ? indexedDB : null;
    } catch (e) {
        return callback(e);
    }
    if (!idb) return callback(new Error("this browser has no IndexedDB"));
    var req;
    try {
        req = idb.open("gloam-probe");
    } catch (e) {
        return callback(e);
    }
    var done = false;
    function answer(err) {
        if (done) return;
        done = true;
        callback(err);
    }
    req.onsuccess = function () {
        req.result.close();
        answer(null);
    };
    req.onerror = function (e) {
        answer(req.error || new Error("IndexedDB refused"));
        e.preventDefault();
    };
    req.onblocked = function () { answer(null); };
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir("/prefs");
    addRunDependency("gloam-prefs");
    gloamProbeIndexedDB(function (refused) {
        if (refused) {
            Module.gloamPrefs.unavailable = gloamErrorText(refused);
            console.error("gloam: saves are not kept in this browser: IndexedDB cannot be used (" +
                          Module.gloamPrefs.unavailable + ")");
            removeRunDependency("gloam-prefs");
            return;
        }
        gloamMendIdbfs();
        FS.mount(IDBFS, {}, "/prefs");
        FS.syncfs(true, function (err) {
            if (err) {
                Module.gloamPrefs.lastError = gloamErrorText(err);
                console.error("gloam: the stored saves could not be read: " + Module.gloamPrefs.lastError);
            }
            removeRunDependency("gloam-prefs");
        });
    });
});

// One write-back at a time; a store while one runs asks for another afterwards. A failed write
// tells the game once (it shows the player), and is tried again, later and later, until one
// goes through; the game's folder in memory still holds everything meanwhile.
Module.gloamFlushPrefs = function () {
    var p = Module.gloamPrefs;
    if (p.unavailable) return;
    if (p.busy) {
        p.again = true;
        return;
    }
    clearTimeout(p.timer);
    p.timer = 0;
    p.busy = true;
    FS.syncfs(false, function (err) {
        p.busy = false;
        if (err) {
            p.failures++;
            p.lastError = gloamErrorText(err);
            console.error("gloam: the save could not be written to the browser's storage: " + p.lastError);
            if (!p.failing) {
                p.failing = true;
                if (Module.onSaveFailed) Module.onSaveFailed(p.lastError);
            }
            p.retryIn = Math.min(p.retryIn ? p.retryIn * 2 : 2000, 30000);
            p.timer = setTimeout(Module.gloamFlushPrefs, p.retryIn);
            p.again = false;
            return;
        }
        if (p.failing) console.info("gloam: the save is written again");
        p.failing = false;
        p.retryIn = 0;
        if (p.again) {
            p.again = false;
            Module.gloamFlushPrefs();
        } else {
            p.flushes++;
        }
    });
};
