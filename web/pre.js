// Runs inside the game's module before main(): the prefs folder is IndexedDB-backed, read in
// before the game starts and written back after every stored value.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    FS.mkdir("/prefs");
    FS.mount(IDBFS, {}, "/prefs");
    addRunDependency("gloam-prefs");
    FS.syncfs(true, function (err) {
        if (err)
            console.error("gloam: the stored preferences could not be read: " + err);
        removeRunDependency("gloam-prefs");
    });
});

// One write-back at a time; a store while one runs asks for another afterwards.
Module.gloamPrefs = {busy: false, again: false, flushes: 0, failures: 0};
Module.gloamFlushPrefs = function () {
    var p = Module.gloamPrefs;
    if (p.busy) {
        p.again = true;
        return;
    }
    p.busy = true;
    FS.syncfs(false, function (err) {
        p.busy = false;
        if (err) {
            p.failures++;
            console.error("gloam: the preferences could not be stored: " + err);
        }
        if (p.again) {
            p.again = false;
            Module.gloamFlushPrefs();
        } else {
            p.flushes++;
        }
    });
};
