// The game's module: where its output goes, its code fetched with the loading bar
// counting, and what happens once it runs (the later packages, then the service worker
// that keeps the whole build for playing offline).

function registerWorker() {
  // Only once every file has been fetched, so the worker's own copies come from the
  // browser's cache instead of a second download.
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register("sw.js").catch(function (err) {
    console.warn("offline: the service worker did not start (" + err.message + ")");
  });
}

function startGame() {
  window.Module = {
    canvas: canvas,
    // The game's tagged lines are for developers ("?dev"); warnings always show.
    print: DEV ? function (text) { console.log(text); } : function () {},
    printErr: function (text) { console.warn(text); },
    // The page's part of the start-up (read by pre.js inside the game's module).
    page: {
      firstData: firstData,
      ownProfile: ownProfile(),
      ownsProfile: ownsProfile,
      installPackage: installPackage,
      dataReady: dataReady,
      setBeforeLettingGo: function (f) { beforeLettingGo = f; },
    },
    // The code, compiled while it downloads, with the bar counting its bytes.
    instantiateWasm: function (imports, done) {
      fetchOk(BUILD.wasm)
        .then(function (r) { return countedBody(r, countFirst); })
        .then(function (r) {
          var wasm = new Response(r.body, { headers: { "Content-Type": "application/wasm" } });
          return WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(wasm, imports)
            : wasm.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
        })
        .then(
          function (out) { done(out.instance, out.module); },
          function (err) { fail("تعذّر تحميل اللعبة: " + err.message); },
        );
      return {};
    },
    onRuntimeInitialized: function () {
      byId("fill").style.width = "100%";
      performance.mark("vesko-runtime-ready");
    },
    postRun: [
      function () {
        gameRunning = true;
        onScreenChange();
        // The first frame the game draws replaces the loading screen; the rest of the
        // data follows behind it.
        requestAnimationFrame(function () {
          loading.style.display = "none";
          fetchLater(Module.FS);
          whenLaterDone(registerWorker);
        });
      },
    ],
    onAbort: function (what) { fail("تعذّر تشغيل اللعبة: " + what); },
  };
  Module.dataReady = dataReady;
  firstData.catch(function (err) { fail("تعذّر تحميل بيانات اللعبة: " + err.message); });
  var s = document.createElement("script");
  s.src = BUILD.js;
  s.async = true;
  document.body.appendChild(s);
}

// The game draws with WebGL 2; without it there is nothing to start.
if (!document.createElement("canvas").getContext("webgl2")) {
  fail("هذا المتصفح لا يدعم WebGL 2، واللعبة تحتاجه. جرّب متصفحًا أحدث.");
} else {
  startGame();
}
