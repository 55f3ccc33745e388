// Runs inside the game's module before it starts. The per-user data folder (/libsdl,
// where SDL puts the profile) lives in the page's IndexedDB: it is read back before the
// game starts and copied out again after every save.
(function () {
  var PROFILE_ROOT = "/libsdl";
  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    FS.mkdir(PROFILE_ROOT);
    FS.mount(IDBFS, {}, PROFILE_ROOT);
    addRunDependency("profile");
    FS.syncfs(true, function (err) {
      if (err) console.warn("profile: the saved profile cannot be read (" + err + "); starting afresh");
      removeRunDependency("profile");
    });
  });

  // Saves may come faster than IndexedDB takes them: one copy at a time, and one more
  // after it when a save came in between. profileSyncs counts finished copies.
  var busy = false, again = false;
  Module["profileSyncs"] = 0;
  Module["syncProfile"] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn("profile: cannot store the profile (" + err + ")");
      else Module["profileSyncs"]++;
      if (again) {
        again = false;
        Module["syncProfile"]();
      }
    });
  };
})();
