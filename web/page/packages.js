// The game's data: the packages marked "first" (the hall, the hero, the fonts) are
// fetched at once, beside the game's code, and written into its file system before it
// starts; the others follow one at a time once the game is on screen, in the build's
// order unless the game asks for one of their files sooner (Module.dataReady).

var packageOf = {};  // game path -> package
BUILD.packages.forEach(function (p) {
  p.state = "waiting";  // waiting, loading, ready, failed
  p.files.forEach(function (f) { packageOf[f[0]] = p; });
});

function fetchPackage(p, onBytes) {
  p.state = "loading";
  return fetchOk(p.url)
    .then(function (r) { return countedBody(r, onBytes); })
    .then(function (r) { return r.arrayBuffer(); })
    .then(function (buf) { return new Uint8Array(buf); });
}

// Writes a package's files into the game's file system.
function installPackage(p, bytes, FS) {
  p.files.forEach(function (f) {
    var path = f[0], at = f[1], length = f[2];
    var dir = path.slice(0, path.lastIndexOf("/"));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(path, bytes.subarray(at, at + length), { canOwn: true });
  });
  p.state = "ready";
}

// [{package, bytes}] of the first packages, as soon as all have arrived.
var firstData = Promise.all(
  BUILD.packages.filter(function (p) { return p.first; }).map(function (p) {
    return fetchPackage(p, countFirst).then(function (bytes) { return { pkg: p, bytes: bytes }; });
  }),
);

// The later packages, one at a time (so one the game asks for can go first), once the
// game runs. `done` runs when the last has landed.
var laterQueue = BUILD.packages.filter(function (p) { return !p.first; });
var laterBusy = false;
var laterStarted = false;
var laterDone = [];

function fetchLater(FS) {
  laterStarted = true;
  if (laterBusy) return;
  var next = laterQueue.shift();
  if (!next) {
    var all = laterDone;
    laterDone = [];
    all.forEach(function (f) { f(); });
    return;
  }
  laterBusy = true;
  fetchPackage(next, function () {}).then(
    function (bytes) {
      installPackage(next, bytes, FS);
      laterBusy = false;
      fetchLater(FS);
    },
    function (err) {
      // Offline or a broken answer: tried again after the others; then its files read
      // as missing and the game plays on without them until the next visit.
      next.tries = (next.tries || 0) + 1;
      console.warn("data: cannot fetch " + next.url + " (" + err.message + ")");
      if (next.tries < 3) {
        next.state = "waiting";
        laterQueue.push(next);
      } else {
        next.state = "failed";
      }
      laterBusy = false;
      setTimeout(function () { fetchLater(FS); }, 1000);
    },
  );
}

function whenLaterDone(f) {
  if (laterStarted && !laterBusy && !laterQueue.length) f();
  else laterDone.push(f);
}

// The game's question: can it read `path` now? A file of a package still to come can
// not, and when the game wants it, its package goes to the front of the queue.
function dataReady(path, want) {
  var p = packageOf[path];
  if (!p || p.state === "ready" || p.state === "failed") return true;
  if (want && p.state === "waiting") {
    var i = laterQueue.indexOf(p);
    if (i > 0) {
      laterQueue.splice(i, 1);
      laterQueue.unshift(p);
    }
  }
  return false;
}
