// Runs inside the game's module before it starts; the page (web/page/) hands it its
// part as Module.page. Two things must be in place before the game's main runs: the
// first data packages, written into the file system, and the player's profile.
//
// The per-user data folder (/libsdl, where SDL puts the profile) lives in the page's
// IndexedDB. It is read back once this tab owns the profile (see profile.js) and copied
// out again after every save, one copy at a time. IndexedDB may not finish a copy begun
// just before the tab closes, so every saved file's text is also kept at once in the
// profile journal (localStorage, which a closing page keeps): a journal newer than the
// last finished copy is written back over what IndexedDB had on the next start.
(function () {
  var page = Module["page"];
  var PROFILE_ROOT = "/libsdl";
  var JOURNAL = "vesko-profile-journal";  // {seq, files: {path: text}}
  var STORED = "vesko-profile-stored";  // the journal's seq that IndexedDB holds in full
  var JOURNAL_MAX_FILE = 512 * 1024;

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    addRunDependency("data");
    page.firstData.then(function (list) {
      list.forEach(function (item) { page.installPackage(item.pkg, item.bytes, FS); });
      removeRunDependency("data");
    });

    FS.mkdir(PROFILE_ROOT);
    FS.mount(IDBFS, {}, PROFILE_ROOT);
    addRunDependency("profile");
    page.ownProfile.then(function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn("profile: the saved profile cannot be read (" + err + "); starting afresh");
        restoreJournal();
        removeRunDependency("profile");
      });
    });
  });

  // localStorage may be switched off or full: then the journal is simply not kept.
  function load(key) {
    try {
      return localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }
  function keep(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (e) {}
  }

  function readJournal() {
    try {
      var j = JSON.parse(load(JOURNAL) || "null");
      if (j && typeof j.seq === "number" && j.files && typeof j.files === "object") return j;
    } catch (e) {}
    return { seq: 0, files: {} };
  }

  function storedSeq() {
    return Number(load(STORED)) || 0;
  }

  // Keeps the text of a file just written in the profile folder (a file too big for
  // the journal, or a journal that cannot be kept, leaves IndexedDB alone to hold it).
  function journal(path) {
    if (path.indexOf(PROFILE_ROOT + "/") !== 0) return;
    var text;
    try {
      text = FS.readFile(path, { encoding: "utf8" });
    } catch (e) {
      return;
    }
    if (text.length > JOURNAL_MAX_FILE) return;
    var j = readJournal();
    j.seq = Math.max(j.seq, storedSeq()) + 1;
    j.files[path] = text;
    keep(JOURNAL, JSON.stringify(j));
  }

  function restoreJournal() {
    var j = readJournal();
    if (j.seq <= storedSeq()) return;
    Object.keys(j.files).forEach(function (path) {
      if (path.indexOf(PROFILE_ROOT + "/") !== 0) return;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
        FS.writeFile(path, j.files[path]);
      } catch (e) {
        console.warn("profile: cannot restore " + path + " (" + e + ")");
      }
    });
    console.warn("profile: kept the last save that had not reached storage");
    syncProfile();
  }

  // Saves may come faster than IndexedDB takes them: one copy at a time, and one more
  // after it when a save came in between. profileSyncs counts finished copies. Only
  // the tab that owns the profile copies anything.
  var busy = false, again = false, waiting = [];
  Module["profileSyncs"] = 0;
  function syncProfile(path) {
    if (!page.ownsProfile()) return;
    if (path) journal(path);
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    var seq = readJournal().seq;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        console.warn("profile: cannot store the profile (" + err + ")");
      } else {
        Module["profileSyncs"]++;
        if (seq > storedSeq()) keep(STORED, String(seq));
      }
      if (again) {
        again = false;
        syncProfile();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (f) { f(); });
    });
  }
  Module["syncProfile"] = syncProfile;

  // Stores what is not stored yet; `done` runs when nothing is left to copy.
  function flushProfile(done) {
    if (done) waiting.push(done);
    if (!busy) {
      if (page.ownsProfile()) syncProfile();
      else {
        var all = waiting;
        waiting = [];
        all.forEach(function (f) { f(); });
      }
    }
  }
  Module["flushProfile"] = flushProfile;
  page.setBeforeLettingGo(function (done) { flushProfile(done); });

  // The page stops the game when another tab takes the profile over.
  Module["pauseGame"] = function () {
    Browser.mainLoop.pause();
    (Module["audioContexts"] || []).forEach(function (c) { c.suspend(); });
  };

  // A restored WebGL context has none of the old objects: emscripten's tables forget
  // them, so the game's caches can let them go without the browser complaining, and the
  // extensions are switched on again.
  Module["forgetGlObjects"] = function () {
    ["buffers", "programs", "framebuffers", "renderbuffers", "textures", "shaders", "vaos", "queries",
     "samplers", "transformFeedbacks", "syncs"].forEach(function (table) {
      var t = GL[table];
      if (t) for (var i = 0; i < t.length; i++) t[i] = null;
    });
    if (GL.currentContext) {
      GL.currentContext.initExtensionsDone = false;
      GL.initExtensions(GL.currentContext);
    }
  };
})();
