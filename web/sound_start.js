// Sound starts on the player's first tap. A browser lets an audio context start only
// from an event that counts as the player's own gesture: the end of a touch, a click,
// a key; not the start of a touch, which is all emscripten's stock handler waits for
// (and only once), so on a phone sound would never start. Every audio context the game
// makes (OpenAL's) is resumed at each such event until it runs. Module.audioContexts
// lists them.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (ctx) {
    if (!Module["audioContexts"]) Module["audioContexts"] = [];
    Module["audioContexts"].push(ctx);
    var events = ["touchend", "pointerup", "mousedown", "keydown", "click"];
    function resume() {
      if (ctx.state !== "suspended") return;
      ctx.resume().then(function () {
        if (ctx.state !== "running") return;
        events.forEach(function (name) {
          document.removeEventListener(name, resume, true);
        });
      }, function () {});
    }
    // On the document and before the page's own handlers: the canvas's may stop the event.
    events.forEach(function (name) {
      document.addEventListener(name, resume, true);
    });
  },
});
