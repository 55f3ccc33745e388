// The page around the game. These scripts are joined into one (tools/web/site.py) and
// run before the game's own: boot (this file: the loading screen, its bar, notices,
// downloads with progress), packages (the game's data, first and later), profile (one
// tab at a time writes the player's profile), screen (fullscreen, the safe area, a
// phone on its side, a hidden tab, a lost GPU context) and start (the game's module).
//
// VESKO_BUILD (written into the page by the build) names every file of this build and
// lists the data packages. "?dev" in the address lets the game's tagged lines through
// to the console; in ordinary play they stay quiet.

var BUILD = window.VESKO_BUILD;
var DEV = new URLSearchParams(location.search).has("dev");
var byId = function (id) { return document.getElementById(id); };
var loading = byId("loading");
var statusLine = byId("status");

function fail(text) {
  byId("bar").style.display = "none";
  statusLine.style.display = "none";
  var m = byId("message");
  m.textContent = text;
  m.style.display = "block";
  loading.style.display = "flex";
}

// One notice over the game at a time is enough; each has its own element.
function showNotice(id, on) {
  byId(id).classList.toggle("shown", on);
}

// --- the loading bar ---------------------------------------------------------------
// It counts the bytes of everything the game needs before it starts: its code and the
// first data packages, as they arrive.
var firstBytes = BUILD.wasmBytes;
BUILD.packages.forEach(function (p) { if (p.first) firstBytes += p.bytes; });
var firstDone = 0;
function countFirst(n) {
  firstDone += n;
  byId("fill").style.width = Math.min(100, (100 * firstDone) / firstBytes).toFixed(1) + "%";
}

// The body of a response, counted into `onBytes` as it arrives.
function countedBody(response, onBytes) {
  if (!response.body || !window.ReadableStream) {
    return response.arrayBuffer().then(function (buf) {
      onBytes(buf.byteLength);
      return new Response(buf, { headers: response.headers });
    });
  }
  var reader = response.body.getReader();
  var stream = new ReadableStream({
    pull: function (out) {
      return reader.read().then(function (r) {
        if (r.done) {
          out.close();
          return;
        }
        onBytes(r.value.byteLength);
        out.enqueue(r.value);
      });
    },
    cancel: function (why) { return reader.cancel(why); },
  });
  return Promise.resolve(new Response(stream, { headers: response.headers }));
}

// A file of this build: a failed answer is an error, not a page of text.
function fetchOk(url) {
  return fetch(url).then(function (r) {
    if (!r.ok) throw new Error(url + ": " + r.status);
    return r;
  });
}
