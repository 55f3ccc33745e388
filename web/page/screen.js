// The screen the game plays on: the whole of it on a phone, kept upright; what the
// system covers kept clear of the interface; and what happens when the page is hidden
// or the GPU context is taken away.

var canvas = byId("canvas");
var phoneLike = matchMedia("(pointer: coarse)");

// The game's exported calls, once its runtime is up (Module._vesko_…).
function game(name) {
  var M = window.Module;
  return M && M.calledRun && M["_vesko_" + name] ? M["_vesko_" + name] : null;
}

// --- fullscreen and upright, on the first tap ----------------------------------------
// Browsers allow both only from the player's own gesture, and only some of them at all.
function goFullscreen() {
  document.removeEventListener("pointerup", goFullscreen, true);
  if (!phoneLike.matches || document.fullscreenElement) return;
  if (matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) return;
  var root = document.documentElement;
  if (!root.requestFullscreen) return;
  root.requestFullscreen({ navigationUI: "hide" }).then(
    function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
    },
    function () {},
  );
}
document.addEventListener("pointerup", goFullscreen, true);

// --- the safe area -------------------------------------------------------------------
// The page reads env(safe-area-inset-*) through a hidden element and tells the game
// how much of each edge of its canvas the system covers.
var sentInsets = "";
function sendInsets() {
  var set = game("set_safe_insets");
  if (!set) return;
  var pad = getComputedStyle(byId("safe"));
  var r = canvas.getBoundingClientRect();
  var inset = function (side) { return parseFloat(pad["padding" + side]) || 0; };
  var left = Math.max(0, inset("Left") - r.left);
  var top = Math.max(0, inset("Top") - r.top);
  var right = Math.max(0, inset("Right") - (innerWidth - r.right));
  var bottom = Math.max(0, inset("Bottom") - (innerHeight - r.bottom));
  var key = [left, top, right, bottom].join(",");
  if (key === sentInsets) return;
  sentInsets = key;
  set(left, top, right, bottom);
}

// --- a phone on its side -------------------------------------------------------------
// The game is made for an upright screen: on a phone turned sideways the run pauses
// under a notice until the phone is upright again.
var sideways = false;
function checkSideways() {
  var now = phoneLike.matches && innerWidth > innerHeight && innerHeight < 600;
  if (now === sideways) return;
  var obscure = game("set_obscured");
  if (!obscure) return;  // before the game starts nothing needs pausing
  sideways = now;
  showNotice("rotate-notice", now);
  obscure(now ? 1 : 0);
}

function onScreenChange() {
  sendInsets();
  checkSideways();
}
addEventListener("resize", onScreenChange);
if (screen.orientation) screen.orientation.addEventListener("change", onScreenChange);
// The safe area may change without a resize (a browser's bars come and go): the probe's
// content box follows its padding.
if (window.ResizeObserver) new ResizeObserver(sendInsets).observe(byId("safe"));

// --- a hidden tab --------------------------------------------------------------------
// The browser stops drawing a hidden tab (the run pauses, as on a lost focus); its sound
// stops too, and whatever the profile has not stored yet is stored now.
var suspendedSound = [];
function soundContexts() {
  return (window.Module && Module.audioContexts) || [];
}
function onHidden() {
  if (window.Module && Module.flushProfile) Module.flushProfile();
  suspendedSound = soundContexts().filter(function (c) { return c.state === "running"; });
  suspendedSound.forEach(function (c) { c.suspend(); });
}
function onShown() {
  suspendedSound.forEach(function (c) { c.resume(); });
  suspendedSound = [];
}
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") onHidden();
  else onShown();
});
// A page closed or left stores what it has (the last save is kept at once besides: see
// the profile journal in pre.js).
addEventListener("pagehide", function () {
  if (window.Module && Module.flushProfile) Module.flushProfile();
});

// --- a lost GPU context ----------------------------------------------------------------
// The browser may take the GPU away (another app needs it, the driver restarts). The
// game pauses under a notice; when the context comes back the game makes its GPU copies
// anew and carries on. If it never comes back, the notice offers a reload.
var gpuWait = 0;
canvas.addEventListener("webglcontextlost", function (e) {
  e.preventDefault();  // asks the browser for the context back
  var lost = game("gl_context_lost");
  if (lost) lost(1);
  var obscure = game("set_obscured");
  if (obscure) obscure(1);
  byId("gpu-text").textContent = "تعود اللعبة حين يعيد المتصفح الرسم.";
  byId("gpu-button").hidden = true;
  showNotice("gpu-notice", true);
  clearTimeout(gpuWait);
  gpuWait = setTimeout(function () {
    byId("gpu-text").textContent = "لم يعد الرسم. أعد تحميل الصفحة لتكمل، وتقدّمك محفوظ.";
    byId("gpu-button").hidden = false;
  }, 15000);
});
byId("gpu-button").onclick = function () { location.reload(); };
canvas.addEventListener("webglcontextrestored", function () {
  clearTimeout(gpuWait);
  if (window.Module && Module.forgetGlObjects) Module.forgetGlObjects();
  var lost = game("gl_context_lost");
  if (lost) lost(0);
  showNotice("gpu-notice", false);
  var obscure = game("set_obscured");
  if (obscure && !sideways) obscure(0);
});
