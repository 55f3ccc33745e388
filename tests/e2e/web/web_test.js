#!/usr/bin/env node
// Plays the web build's site in the distribution's headless Chromium (WebGL 2 through
// SwiftShader), as a phone would, in one browser profile:
//   1. a first visit: the loading bar, the splash within its budget, the first
//      download's size and the time to a playable hall (both bounded), sound waiting
//      for the first tap, the hall, the interface clear of a phone's safe area;
//   2. a run: behind its start gate a phone turned on its side (a notice, the run
//      paused), a lost WebGL context (a notice, then the game drawn again), a hidden
//      tab (paused, sound suspended); then a lane change, and frames that keep real
//      time (a CPU-throttled page covers as much game time per second as a fast one);
//   3. the run's end booked while the page's storage never finishes a copy, and the
//      page closed at once: the next page still has the run;
//   4. a second page on the same profile: told the game is open elsewhere, it starts
//      nothing until it takes over; the first is then told and stops; the run is kept;
//      there a replay the desktop build recorded plays to the same events and result,
//      the day's track is the desktop's, and a link carrying a desktop run opens a fresh
//      page into a race against it (an altered one is refused);
//   5. installable, and with the network off a reload reaches the hall and plays a run;
//   6. a new build on the same address replaces the old build's cache once it is ready.
// No page may print a console error or a WebGL complaint; the game's tagged lines reach
// the console only with "?dev". Screenshots of the steps go to the output folder;
// tagged "WEB" lines report the figures. A time budget fails the test only when the
// machine plainly had time to spare; on a busy one it is printed and noted.
//
//   node web_test.js [--build build-web] [--out DIR]
// Exit 0: passed; 1: failed; 77: no web build to test (skipped, except under CI).
"use strict";

const { spawn, execSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { decodePng, showsTitle, findGoldButton, isWebGlComplaint, watchSound } = require("./page_tools");

const ROOT = path.resolve(__dirname, "../../..");
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : dflt;
};
const BUILD = path.resolve(arg("--build", path.join(ROOT, "build-web")));
const SITE = path.join(BUILD, "site");
const OUT = path.resolve(arg("--out", path.join(os.tmpdir(), "vesko-web-test")));
// A phone in portrait: 360×640 points at 2 pixels a point is a 720×1280 canvas. The
// steps that only wait for the game to move on use a small screen, which software
// rendering draws many times faster; the page follows the resize as a phone's would.
const VIEW = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SMALL = { width: 180, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const SIDEWAYS = { width: 320, height: 180, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const SAVE_FILE = "/libsdl/vesko/vesko_save.json";
// Budgets, timed by the page itself (its performance timeline) where it can, so a busy
// test driver does not count: the splash on screen, everything fetched before the first
// frame, and a hall the player can walk in.
const SPLASH_BUDGET_MS = 5000;
const FIRST_LOAD_BUDGET_MB = 6;
const HALL_BUDGET_MS = 8000;
// A throttled page's game clock may trail a fast one's by this share of a second a second.
const REAL_TIME_TOLERANCE = 0.1;
// The longest frame the game steps in full; beyond it the game slows on purpose.
const FRAME_BOUND_S = 0.5;
// A machine has time to spare for a budget when this share of its processor time stayed
// idle meanwhile and its load per core is below SPARE_LOAD.
const SPARE_IDLE_SHARE = 0.5;
const SPARE_LOAD = 0.75;

const say = (line) => console.log("WEB " + line);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (n) => (n / 1048576).toFixed(2);

function startServer(folder = SITE, port = 0) {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(ROOT, "tools/web/serve.py"), folder, "--port", String(port)], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    p.on("error", reject);
    p.stdout.on("data", (d) => {
      const m = /http:\/\/localhost:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, url: m[0] });
    });
    setTimeout(() => reject(new Error("the web server did not start")), 10000);
  });
}

// The machine's processor time so far, all cores (Linux's /proc/stat), or null.
function cpuTimes() {
  try {
    const f = fs.readFileSync("/proc/stat", "utf8").split("\n")[0].trim().split(/\s+/).slice(1).map(Number);
    return { idle: f[3] + (f[4] || 0), total: f.reduce((a, b) => a + b, 0) };
  } catch (e) {
    return null;
  }
}

// The share of the processor time since the reading `from` that went idle, or null.
function idleShare(from) {
  const to = cpuTimes();
  if (!from || !to || to.total <= from.total) return null;
  return (to.idle - from.idle) / (to.total - from.total);
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execSync("command -v " + name, { encoding: "utf8", shell: "/bin/sh" }).trim();
    } catch (e) {}
  }
  return null;
}

// --- one page of the game ------------------------------------------------------------

// A page with its console lines kept, its problems reported, and the steps the test
// takes on it.
async function openPage(browser, name, fail, state) {
  const page = await browser.newPage();
  const lines = [];
  page.on("console", (m) => {
    const text = m.text();
    if (m.type() === "error") fail(`${name}: console error: ${text}`);
    else if (isWebGlComplaint(text)) fail(`${name}: WebGL: ${text}`);
    else lines.push(text);
  });
  page.on("pageerror", (e) => fail(`${name}: page error: ${e.message}`));
  page.on("requestfailed", (r) => !state.offline && !state.closing && fail(`${name}: request failed: ${r.url()}`));
  const cdp = await page.target().createCDPSession();
  const p = { page, name, lines, cdp };

  p.shot = async (file) => decodePng(Buffer.from(await page.screenshot(file ? { path: path.join(OUT, file + ".png") } : {})));
  // Screenshots until `test` passes on one (returned) or time runs out (null).
  p.until = async (test, seconds) => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const img = await p.shot();
      if (test(img)) return img;
      await sleep(300);
    }
    return null;
  };
  p.waitLine = async (test, seconds, from = 0) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const i = lines.findIndex((l, k) => k >= from && test(l));
      if (i >= 0) return lines[i];
      if (Date.now() > end) return null;
      await sleep(50);
    }
  };
  p.waitFor = async (fn, seconds, arg) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await page.evaluate(fn, arg).catch(() => null);
      if (v) return v;
      if (Date.now() > end) return null;
      await sleep(100);
    }
  };
  // page.evaluate counts as a gesture of the player's (sound could then start without
  // a tap): what the test reads before its first tap goes through a plain evaluation.
  p.look = async (fn) => {
    const r = await cdp.send("Runtime.evaluate", { expression: `(${fn})()`, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("evaluation failed: " + r.exceptionDetails.text);
    return r.result.value;
  };
  p.swipe = async (x0, y0, x1, y1) => {
    await page.touchscreen.touchStart(x0, y0);
    for (let k = 1; k <= 6; k++) {
      await page.touchscreen.touchMove(x0 + ((x1 - x0) * k) / 6, y0 + ((y1 - y0) * k) / 6);
      await sleep(16);
    }
    await page.touchscreen.touchEnd();
  };
  p.readRuns = () =>
    page.evaluate((file) => {
      const M = window.Module;
      if (!M || !M.FS || !M.FS.analyzePath(file).exists) return -1;
      return JSON.parse(new TextDecoder().decode(M.FS.readFile(file))).runs;
    }, SAVE_FILE);
  p.notice = (id) => page.evaluate((id) => {
    const n = document.getElementById(id);
    return n.classList.contains("shown") ? n.innerText.replace(/\s+/g, " ").trim() : "";
  }, id);
  p.gameSeconds = () => page.evaluate(() => Module._vesko_game_seconds());
  p.fakeVisibility = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  p.soundStates = () => p.look(() => (window.__sound ? window.__sound.contexts.map((c) => c.state) : []));
  // The share of the last 2.5 s's 100 ms windows of the page's output above -50 dB.
  p.musicShare = async () => {
    await sleep(3000);
    return page.evaluate(() => {
      const now = performance.now();
      const w = window.__sound ? window.__sound.levels.filter((l) => l.t > now - 2500) : [];
      return { n: w.length, share: w.filter((l) => l.db > -50).length / Math.max(1, w.length) };
    });
  };

  // From the splash into the hall: the splash's button once the hall stands behind it,
  // then the lobby's play button when the camera flight ends. Times in ms of the wall.
  p.enterHall = async () => {
    await page.setViewport(SMALL);
    const small = await p.until((img) => img.width === SMALL.width && findGoldButton(img, 1), 60);
    const enter = small && findGoldButton(small, 1);
    if (!enter) throw new Error(`${name}: no button on the splash`);
    const enterSeen = Date.now();
    await page.touchscreen.tap(enter.x, enter.y);
    const tapped = Date.now();
    const flying = await p.until((img) => !findGoldButton(img, 1), 60);
    const lobby = flying && (await p.until((img) => findGoldButton(img, 1), 120));
    if (!lobby) throw new Error(`${name}: the tap did not reach the lobby`);
    return { lobby, enterSeen, tapped, lobbySeen: Date.now() };
  };
  // The lobby's play button starts a run: its tagged lines reach the console ("?dev").
  p.startRun = async (lobby) => {
    const from = lines.length;
    const play = findGoldButton(lobby, 1);
    await page.touchscreen.tap(play.x, play.y);
    const map = await p.waitLine((l) => l.startsWith("MAP "), 60, from);
    const built = await p.waitLine((l) => l === "R9 done", 60, from);
    if (!map || !built) throw new Error(`${name}: the run did not start (MAP / R9 done missing)`);
    return map;
  };
  return p;
}

// The last lane the run reported since line `from`, or -1.
function laneOf(lines, from) {
  for (let k = lines.length - 1; k >= from; k--) {
    const m = /^LANE (\d)$/.exec(lines[k]);
    if (m) return Number(m[1]);
  }
  return -1;
}

// Steers the runner into what comes (each obstacle announced ahead, "AHEAD <kind>
// <lane>", draws a swipe toward its lane) until `done()` says so: the run ends in a
// crash within seconds of game time however slowly the page draws.
async function steerIntoObstacles(p, done, seconds) {
  const W = SMALL.width, H = SMALL.height;
  let current = laneOf(p.lines, 0);
  let seen = p.lines.length;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await done()) return true;
    const upto = p.lines.length;
    let target = -1;
    for (let k = seen; k < upto; k++) {
      const m = /^AHEAD \w+ (\d)$/.exec(p.lines[k]);
      if (m) target = Number(m[1]);
    }
    const moved = laneOf(p.lines, seen);
    if (moved >= 0) current = moved;
    seen = upto;
    if (target >= 0 && current >= 0 && target !== current) {
      const toRight = target > current;
      for (let n = Math.abs(target - current); n > 0; n--) {
        await p.swipe(W * (toRight ? 0.3 : 0.6), H * 0.6, W * (toRight ? 0.6 : 0.3), H * 0.6);
        await sleep(50);
      }
      // One swipe is one lane: wait for the last one before counting from it.
      if (await p.waitLine((l) => l === "LANE " + target, 30, upto)) current = target;
    }
    await sleep(150);
  }
  return false;
}

// Game seconds per wall second over `seconds`, the frames the page drew meanwhile (a
// second, and their median length in ms), and the game time a second that frames
// longer than the game's bound gave up.
function pace(p, seconds) {
  return p.page.evaluate(
    (s, bound) =>
      new Promise((res) => {
        const g0 = Module._vesko_game_seconds(), t0 = performance.now();
        let last = t0, beyond = 0;
        const lengths = [];
        const tick = () => {
          const now = performance.now();
          lengths.push(now - last);
          beyond += Math.max(0, (now - last) / 1000 - bound);
          last = now;
          const wall = (now - t0) / 1000;
          if (wall < s) return requestAnimationFrame(tick);
          lengths.sort((x, y) => x - y);
          res({
            rate: (Module._vesko_game_seconds() - g0) / wall, fps: lengths.length / wall,
            medianMs: lengths[lengths.length >> 1], beyond: beyond / wall,
          });
        };
        requestAnimationFrame(tick);
      }),
    seconds, FRAME_BOUND_S,
  );
}

// The mean difference of two screenshots' pixels (0-255).
function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let sum = 0;
  for (let i = 0; i < a.px.length; i++) sum += Math.abs(a.px[i] - b.px[i]);
  return sum / a.px.length;
}

async function main() {
  const skip = (why) => {
    say("SKIP " + why);
    process.exit(process.env.CI ? 1 : 77);
  };
  if (!fs.existsSync(path.join(SITE, "index.html"))) skip("no web build in " + SITE + " (tools/bootstrap web)");
  const chromium = findChromium();
  if (!chromium) skip("no chromium on PATH");
  let puppeteer;
  try {
    puppeteer = require("puppeteer-core");
  } catch (e) {
    skip("puppeteer-core is not installed (tools/bootstrap web)");
  }
  fs.mkdirSync(OUT, { recursive: true });

  let server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vesko-chromium-"));
  const nextSite = path.join(profile + "-site");
  const args = [
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
    // What Chromium does for its users: no sound before the page has had a gesture.
    "--autoplay-policy=document-user-activation-required",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, userDataDir: profile, defaultViewport: VIEW,
    protocolTimeout: 120000,
  });

  const problems = [];
  const t0 = Date.now();
  const fail = (what) => {
    problems.push(what);
    say("FAIL " + what);
  };
  // A time budget holds on a machine with time to spare: it fails only when at least
  // half the machine's processor time went idle while the budget ran (and the load is
  // low now); on a busy machine the figure is printed and not judged.
  const judged = (what, since) => {
    const idle = idleShare(since);
    const load = os.loadavg()[0] / os.cpus().length;
    if (idle !== null && idle >= SPARE_IDLE_SHARE && load < SPARE_LOAD) fail(what);
    else say(`NOTE not judged, the machine was busy (idle ${idle === null ? "unknown" : (100 * idle).toFixed(0) + " %"}, ` +
             `load ${load.toFixed(2)} a core): ${what}`);
  };
  const state = { offline: false, closing: false };
  const cleanup = async () => {
    state.closing = true;
    await browser.close().catch(() => {});
    if (server) server.proc.kill();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(nextSite, { recursive: true, force: true });
  };

  try {
    // 1. The first visit. The page's timeline says when the downloads ended, when the
    // runtime was ready and when the game's first frame (the splash) was drawn; all it
    // fetched before that frame is the first download.
    const a = await openPage(browser, "first", fail, state);
    await a.page.evaluateOnNewDocument(watchSound);
    // The first visit is timed on the small screen: software rendering at a phone's full
    // resolution would time the rasteriser more than the game.
    await a.page.setViewport(SMALL);
    const navigated = Date.now();
    const cpuAtStart = cpuTimes();
    await a.page.goto(server.url + "index.html?dev", { waitUntil: "load" });
    const splash = await a.until(showsTitle, 60);
    await a.shot("1-splash");
    if (!splash) throw new Error("the splash title never showed");
    const boot = await a.look(() => {
      const at = (e) => (e ? Math.round(e.responseEnd || e.startTime) : -1);
      const first = performance.getEntriesByName("vesko-first-frame")[0];
      const files = performance.getEntriesByType("resource");
      const byName = (part) => at(files.find((e) => e.name.includes(part)));
      let bytes = performance.getEntriesByType("navigation")[0].transferSize;
      for (const e of files) if (first && e.startTime < first.startTime) bytes += e.transferSize;
      return {
        js: byName("/vesko_run."), wasm: byName(".wasm"), core: byName("/core."),
        runtime: at(performance.getEntriesByName("vesko-runtime-ready")[0]), first: at(first), bytes,
      };
    });
    say(`splash_ms=${boot.first} budget=${SPLASH_BUDGET_MS} (loaded js=${boot.js} wasm=${boot.wasm} ` +
        `core=${boot.core}, runtime ready=${boot.runtime})`);
    if (boot.first < 0) fail("the game marked no first frame");
    else if (boot.first > SPLASH_BUDGET_MS) judged(`the splash took ${boot.first} ms, over ${SPLASH_BUDGET_MS} ms`, cpuAtStart);
    say(`first_load_mb=${mb(boot.bytes)} budget=${FIRST_LOAD_BUDGET_MB}`);
    if (boot.bytes > FIRST_LOAD_BUDGET_MB * 1048576) fail(`the first download is ${mb(boot.bytes)} MB`);

    // Browsers keep sound off until the player touches the page: the game's sound waits.
    const before = await a.soundStates();
    say("sound before the first tap: " + (before.join(",") || "none"));
    if (!before.length) fail("the game made no sound output");
    else if (before.some((st) => st !== "suspended")) fail("sound ran before the first tap: " + before.join(","));

    // A tap on the splash's button enters the hall; the first tap starts the sound.
    const hall = await a.enterHall();
    await a.page.setViewport(VIEW);
    await sleep(1500);
    await a.shot("2-lobby");
    await a.page.setViewport(SMALL);
    await sleep(500);
    const after = await a.soundStates();
    say("sound after the first tap: " + (after.join(",") || "none"));
    if (before.length && !after.includes("running")) fail("the first tap did not start the sound");
    // The driver's own delay between seeing the button and tapping it does not count.
    const hallMs = hall.lobbySeen - navigated - (hall.tapped - hall.enterSeen);
    say(`hall_ms=${hallMs} budget=${HALL_BUDGET_MS} (splash button seen at ${hall.enterSeen - navigated}, ` +
        `flight ${hall.lobbySeen - hall.tapped})`);
    if (hallMs > HALL_BUDGET_MS) judged(`the hall was playable after ${hallMs} ms, over ${HALL_BUDGET_MS} ms`, cpuAtStart);
    // The hall has its music: nearly every 100 ms of the page's output carries sound.
    const music = async (label) => {
      const m = await a.musicShare();
      say(`music ${label}: ${(100 * m.share).toFixed(0)} % of ${m.n} windows above -50 dB`);
      if (m.n < 5 || m.share < 0.95) fail(`the ${label} had no steady music (${(100 * m.share).toFixed(0)} % sounding)`);
    };
    await music("hall");
    say("first-start quality: " + (a.lines.find((l) => l.startsWith("QUALITY ")) || "not measured"));
    say("fullscreen after the first tap: " + (await a.page.evaluate(() => !!document.fullscreenElement)));

    // A phone's safe area reaches the game: with a home bar 40 points high the play
    // button, anchored to the bottom, stands 40 points higher.
    const safe = await a.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 30, bottom: 40 } })
      .then(() => true, () => false);
    if (!safe) {
      say("NOTE the safe area not judged: this Chromium cannot pretend to have one");
    } else {
      const raised = await a.until((img) => {
        const b = findGoldButton(img, 1);
        return b && Math.abs(findGoldButton(hall.lobby, 1).y - b.y - 40) < 6;
      }, 15);
      await a.shot("2-safe-area");
      await a.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
      const before = findGoldButton(hall.lobby, 1).y;
      say(`safe area: play button at ${before.toFixed(0)}, with a 40-point home bar at ` +
          (raised ? findGoldButton(raised, 1).y.toFixed(0) : "the same place"));
      if (!raised) fail("the play button did not keep clear of the safe area");
      if (!(await a.until((img) => { const b = findGoldButton(img, 1); return b && Math.abs(b.y - before) < 3; }, 15)))
        fail("the play button did not come back when the safe area went");
    }

    // 2. A run. Behind its start gate, where nothing can end it yet: a phone on its
    // side, a lost context, the frame time, a hidden tab.
    const runFrom = a.lines.length;
    say("run " + (await a.startRun(hall.lobby)));
    say("memory_mb=" + mb(await a.page.evaluate(() => Module.HEAP8.length)));
    await a.shot("3-run");
    // A phone turned on its side: the run pauses under a notice, upright again it goes.
    let from = a.lines.length;
    await a.page.setViewport(SIDEWAYS);
    const rotate = await a.waitFor(() => document.getElementById("rotate-notice").classList.contains("shown"), 10);
    const sidewaysPause = await a.waitLine((l) => l === "PAUSE toggled paused=true", 10, from);
    await a.shot("5-sideways");
    say(`sideways: notice=${!!rotate} ${sidewaysPause || "not paused"}`);
    if (!rotate) fail("a phone on its side got no notice");
    if (!sidewaysPause) fail("a phone on its side did not pause the run");
    await a.page.setViewport(SMALL);
    if (!(await a.waitFor(() => !document.getElementById("rotate-notice").classList.contains("shown"), 10)))
      fail("the notice stayed when the phone was upright again");

    // A lost WebGL context: a notice, and once it is back the paused run is drawn again.
    await sleep(800);
    const drawn = await a.shot("6-paused");
    await a.page.evaluate(() => {
      window.__loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      window.__loseContext.loseContext();
    });
    const lostNotice = await a.waitFor(() => document.getElementById("gpu-notice").classList.contains("shown"), 10);
    await a.page.evaluate(() => window.__loseContext.restoreContext());
    const back = await a.waitFor(() => !document.getElementById("gpu-notice").classList.contains("shown"), 20);
    const clock = await a.gameSeconds();
    await sleep(1500);
    // A busy machine may draw slowly: the clock has a while to go on.
    await a.waitFor((c) => Module._vesko_game_seconds() - c >= 0.5, 15, clock);
    const redrawn = await a.shot("7-restored");
    const moved = (await a.gameSeconds()) - clock;
    const diff = difference(drawn, redrawn);
    say(`lost context: notice=${!!lostNotice} restored=${!!back} picture difference=${diff.toFixed(1)} ` +
        `game ran ${moved.toFixed(2)} s after`);
    if (!lostNotice) fail("a lost context got no notice");
    if (!back) fail("the restored context did not bring the game back");
    if (diff > 12) fail(`the game drew something else after the context came back (difference ${diff.toFixed(1)})`);
    if (moved < 0.5) fail("the game did not go on after the context came back");

    // The frame time of the (paused) run at 720×1280 as the browser paces it.
    await a.page.setViewport(VIEW);
    await sleep(500);
    const big = await pace(a, 6);
    const canvas = await a.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    say(`frame_ms median=${big.medianMs.toFixed(1)} mean=${(1000 / big.fps).toFixed(1)} canvas=${canvas[0]}x${canvas[1]}`);
    await a.page.setViewport(SMALL);
    await sleep(500);

    // Resumed (Esc), then the tab is hidden: the run pauses, the sound is suspended.
    from = a.lines.length;
    await a.page.keyboard.press("Escape");
    if (!(await a.waitLine((l) => l === "PAUSE toggled paused=false", 10, from))) fail("Esc did not resume the run");
    from = a.lines.length;
    await a.fakeVisibility(true);
    const hiddenPause = await a.waitLine((l) => l === "PAUSE toggled paused=true", 10, from);
    const hiddenSound = await a.soundStates();
    say(`hidden: ${hiddenPause || "not paused"}, sound ${hiddenSound.join(",")}`);
    if (!hiddenPause) fail("a hidden tab did not pause the run");
    if (hiddenSound.includes("running")) fail("the sound ran on in a hidden tab");
    await a.fakeVisibility(false);
    let shownSound = [];
    for (let k = 0; k < 30 && !shownSound.includes("running"); k++) {
      await sleep(100);
      shownSound = await a.soundStates();
    }
    if (!shownSound.includes("running")) fail("the sound did not come back with the tab: " + shownSound.join(","));
    // A pause just made holds off a resume for a moment (a stray second press): Esc again
    // until the run goes on.
    let resumed = null;
    for (let k = 0; k < 10 && !resumed; k++) {
      from = a.lines.length;
      await a.page.keyboard.press("Escape");
      resumed = await a.waitLine((l) => l === "PAUSE toggled paused=false", 2, from);
    }
    if (!resumed) fail("Esc did not resume the run after the tab came back");

    // From here on the page's storage takes no copy (as when a tab closes before its
    // copy lands): the run's end below is kept by the profile journal alone.
    await a.page.evaluate(() => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException("held back by the test", "QuotaExceededError");
      };
    });
    // A swipe to the left changes lane and opens the gate.
    const beforeSwipe = a.lines.length;
    await a.swipe(SMALL.width * 0.6, SMALL.height * 0.6, SMALL.width * 0.3, SMALL.height * 0.6);
    const lane = await a.waitLine((l) => l === "LANE 0" || /^FRAME .* lane=0\b/.test(l), 120, beforeSwipe);
    await a.shot("4-lane");
    await music("run");
    if (!lane) {
      fail("the swipe did not change lane");
      say("the run said: " + a.lines.slice(runFrom).filter((l) => /^(PAUSE|LANE|FRAME|GATE|RESULT)/.test(l)).join(" | "));
    }

    // Frames that keep real time: with the CPU throttled until frames come several
    // times slower, the game clock (which the run's distance follows) still keeps up
    // with the wall clock. The run may end meanwhile; the clock goes on.
    // Software rendering takes its time in the GPU process, which the throttle does not
    // slow: the rate goes up until the page's own frames do.
    const cpuAtPace = cpuTimes();
    const fast = await pace(a, 4);
    let slow = null, rate = 8;
    for (; rate <= 64; rate *= 2) {
      await a.cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await sleep(300);
      slow = await pace(a, 5);
      if (slow.fps <= fast.fps * 0.6 || slow.fps < 3) break;
    }
    await a.cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    say(`real_time fast: ${fast.fps.toFixed(1)} fps (median ${fast.medianMs.toFixed(0)} ms), ` +
        `${fast.rate.toFixed(3)} game s/s; throttled ${rate}x: ${slow.fps.toFixed(1)} fps ` +
        `(median ${slow.medianMs.toFixed(0)} ms), ${slow.rate.toFixed(3)} game s/s ` +
        `(${slow.beyond.toFixed(3)} beyond the bound)`);
    // Frames beyond the game's bound slow it on purpose: what they gave up is added back
    // (on a busy machine even the unthrottled page may draw that slowly). The page's
    // frames and the game's own clock part on a machine with no time to spare, so the
    // comparison is judged like a time budget.
    const withBound = (r) => r.rate + r.beyond;
    if (fast.fps < 4) {
      say(`NOTE real time not judged: the unthrottled page drew only ${fast.fps.toFixed(1)} fps`);
    } else if (slow.fps > fast.fps * 0.7) {
      judged(`throttling did not slow the frames (${slow.fps.toFixed(1)} fps)`, cpuAtPace);
    } else if (Math.abs(withBound(slow) - withBound(fast)) > REAL_TIME_TOLERANCE * withBound(fast)) {
      judged(`a slow page's game fell behind the wall clock (${withBound(slow).toFixed(3)} against ` +
             `${withBound(fast).toFixed(3)})`, cpuAtPace);
    }

    // 3. The run is steered into a crash and booked, and the page closed the moment the
    // save is written: the next page has the run all the same.
    const booked = await steerIntoObstacles(a, async () => (await a.readRuns()) >= 1, 600);
    const announced = a.lines.slice(runFrom).filter((l) => l.startsWith("AHEAD ")).length;
    say(`obstacles announced=${announced}`);
    if (!announced) fail("the run announced no obstacle ahead");
    if (!booked) throw new Error("no run was booked");
    const peak = await a.page.evaluate(() => (window.__sound ? window.__sound.peak : 0));
    say(`sound peak=${peak.toFixed(3)}`);
    if (peak < 0.01) fail("no sound reached the output during the run");
    // The journal holds a save that storage has not (else this proves nothing).
    const unstored = await a.page.evaluate(() => {
      const j = JSON.parse(localStorage.getItem("vesko-profile-journal") || "null");
      return !!j && j.seq > Number(localStorage.getItem("vesko-profile-stored") || 0);
    });
    if (!unstored) fail("the run's save reached storage although the test held it back");
    state.closing = true;
    await a.page.close();
    state.closing = false;

    const a2 = await openPage(browser, "again", fail, state);
    await a2.page.goto(server.url + "index.html", { waitUntil: "load" });
    const again = await a2.until(showsTitle, 60);
    await a2.shot("8-again");
    if (!again) fail("the splash did not come back on the next page");
    const kept = await a2.readRuns();
    say("next page: runs=" + kept);
    if (kept !== 1) fail(`the run booked just before the page closed was lost (runs=${kept})`);
    // Without "?dev" the game's tagged lines stay out of the console.
    const tagged = a2.lines.filter((l) => /^[A-Z][A-Z0-9_]+\b/.test(l) && !l.startsWith("WARNING:"));
    if (tagged.length) fail(`ordinary play printed tagged lines: ${tagged.slice(0, 3).join(" | ")}`);

    // 4. A second page on the same profile is told, and starts nothing until it takes
    // over; then the first is told and stops.
    const b = await openPage(browser, "second", fail, state);
    await b.page.goto(server.url + "index.html?dev", { waitUntil: "load" });
    const told = await b.waitFor(() => document.getElementById("tab-notice").classList.contains("shown"), 30);
    await sleep(1000);
    const started = await b.page.evaluate(() => !!(window.Module && Module.calledRun));
    await b.shot("9-second-told");
    const toldText = await b.notice("tab-notice");
    say(`second page: "${toldText}" started=${started}`);
    if (!told || !toldText.includes("مفتوحة في تبويب آخر")) fail("the second page was not told the game is open elsewhere");
    if (started) fail("the second page started the game without taking over");
    await b.page.click("#tab-button");
    const bFirst = await b.waitFor(() => performance.getEntriesByName("vesko-first-frame").length > 0, 60);
    const lostText = await a2.waitFor(() => {
      const n = document.getElementById("tab-notice");
      return n.classList.contains("shown") && n.innerText.includes("انتقلت");
    }, 20);
    const bRuns = await b.readRuns();
    await a2.shot("10-first-told");
    say(`took over: second started=${!!bFirst} runs=${bRuns}; first told=${!!lostText}`);
    if (!bFirst) fail("the second page did not start after taking over");
    if (!lostText) fail("the first page was not told the game moved");
    if (bRuns !== 1) fail(`the page that took over lost the booked run (runs=${bRuns})`);

    // One simulation on both platforms: a replay the desktop build records (a bot's
    // run, no window) plays in the page, rules alone, to the same event log and result.
    await (async () => {
      const desktop = path.join(ROOT, "build", "vesko_run");
      if (!fs.existsSync(desktop)) return fail("no desktop build to record a replay with (" + desktop + ")");
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vesko-replay-"));
      try {
        execSync(`"${desktop}" -- --simulate=1 --bot=casual --seed=7 --record="${dir}"`, { stdio: "ignore" });
        const file = path.join(dir, "run_00001.vrp");
        const logOf = (text) => String(text).split("\n").filter((l) => /^(EV|RESULT|EVENTS) /.test(l));
        const want = logOf(execSync(`"${desktop}" -- --playback="${file}" --events`));
        const from = b.lines.length;
        await b.page.evaluate((text) => {
          Module.FS.writeFile("/replay.vrp", text);
          Module.callMain(["--", "--playback=/replay.vrp", "--events"]);
        }, fs.readFileSync(file, "utf8"));
        await b.waitLine((l) => l.startsWith("EVENTS "), 60, from);
        const got = logOf(b.lines.slice(from).join("\n"));
        const differs = got.findIndex((l, i) => l !== want[i]);
        say(`replay events=${want.length - 2} desktop ${want[want.length - 2] || "none"}`);
        if (!want.length) fail("the desktop build played no replay");
        else if (got.length !== want.length || differs >= 0)
          fail(`the page's replay differs from the desktop's at line ${differs >= 0 ? differs : got.length}: ` +
               `${got[differs] || "(missing)"} / ${want[differs] || "(missing)"}`);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    })();

    // The day's track and a run sent as a link: the page lays the same day's track as the
    // desktop; a link carrying a desktop run opens a fresh page straight into a race
    // against it; the same link altered is refused in words.
    await (async () => {
      const desktop = path.join(ROOT, "build", "vesko_run");
      if (!fs.existsSync(desktop)) return;  // the replay step said so
      const day = "2027-01-03";
      const trackOf = (text) => String(text).split("\n").find((l) => l.startsWith("TRACK ")) || "";
      const wantTrack = trackOf(execSync(`"${desktop}" -- --dailytrack=${day}`));
      const from = b.lines.length;
      await b.page.evaluate((day) => Module.callMain(["--", "--dailytrack=" + day]), day);
      const gotTrack = await b.waitLine((l) => l.startsWith("TRACK "), 30, from);
      say(`daily ${gotTrack || "none"}`);
      if (!wantTrack || gotTrack !== wantTrack) fail(`the page's daily track is not the desktop's: ${gotTrack} / ${wantTrack}`);

      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vesko-race-"));
      try {
        execSync(`"${desktop}" -- --simulate=1 --bot=casual --seed=11 --record="${dir}"`, { stdio: "ignore" });
        const shared = /^SHARE score=(\d+) code=(\S+)$/m.exec(
            String(execSync(`"${desktop}" -- --sharecode="${path.join(dir, "run_00001.vrp")}"`)));
        if (!shared) return fail("the desktop build gave no code for its run");
        const [, score, code] = shared;
        // A fresh visitor: a browser profile of its own.
        const context = await browser.createBrowserContext();
        const c = await openPage(context, "race", fail, state);
        await c.page.goto(server.url + "index.html?dev#race=" + code, { waitUntil: "load" });
        const race = await c.waitLine((l) => l.startsWith("RACE "), 120);
        await sleep(1500);
        await c.shot("9b-race");
        say(`race link (${code.length} letters): ${race || "no race"}`);
        if (!race || !race.endsWith(" ghost_score=" + score)) fail(`the link did not open a race against its run (${race})`);
        const i = Math.floor(code.length / 2);
        const altered = code.slice(0, i) + (code[i] === "A" ? "B" : "A") + code.slice(i + 1);
        // Leaving the page cuts its later downloads short: not a failure of the site.
        state.closing = true;
        await c.page.goto("about:blank");
        await sleep(500);
        state.closing = false;
        const before = c.lines.length;
        await c.page.goto(server.url + "index.html?dev#race=" + altered, { waitUntil: "load" });
        const refused = await c.waitLine((l) => l.includes("a shared run was refused"), 120, before);
        const raced = c.lines.slice(before).some((l) => l.startsWith("RACE "));
        say(`altered link: ${refused || "not refused"}`);
        if (!refused || raced) fail("an altered link was not refused");
        state.closing = true;
        await c.page.close();
        await context.close();
        await sleep(500);
        state.closing = false;
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    })();

    // 5. Installable, and kept by its service worker: offline, a reload reaches the hall
    // and plays a run.
    const installErrors = (await b.cdp.send("Page.getInstallabilityErrors")).installabilityErrors;
    say("installability errors: " + (installErrors.map((e) => e.errorId).join(",") || "none"));
    if (installErrors.length) fail("not installable: " + installErrors.map((e) => e.errorId).join(","));
    const kept2 = await b.waitFor(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller), 120);
    if (!kept2) fail("no service worker keeps the game");
    state.offline = true;
    await b.page.setOfflineMode(true);
    server.proc.kill();
    server = null;
    await b.page.setViewport(VIEW);
    await b.page.reload({ waitUntil: "load" });
    const offlineSplash = await b.until(showsTitle, 60);
    await b.shot("11-offline");
    if (!offlineSplash) throw new Error("offline, the reload did not reach the splash");
    const offlineHall = await b.enterHall();
    const offlineRun = await b.startRun(offlineHall.lobby);
    await b.shot("12-offline-run");
    say("offline: " + offlineRun);

    // 6. A new build on the same address: its worker fills a cache of its own, takes
    // over, and the old build's cache goes.
    fs.mkdirSync(nextSite);
    for (const f of fs.readdirSync(SITE)) fs.copyFileSync(path.join(SITE, f), path.join(nextSite, f));
    const worker = fs.readFileSync(path.join(SITE, "sw.js"), "utf8");
    const oldVersion = /const VERSION = "(\w+)"/.exec(worker)[1];
    fs.writeFileSync(path.join(nextSite, "sw.js"), worker.replace(oldVersion, oldVersion + "next"));
    fs.rmSync(path.join(nextSite, "sw.js.gz"), { force: true });
    server = await startServer(nextSite, Number(new URL(b.page.url()).port));
    await b.page.setOfflineMode(false);
    state.offline = false;
    await b.page.reload({ waitUntil: "load" });
    const cacheNames = await b.waitFor((want) => caches.keys().then((k) => (k.length === 1 && k[0] === want ? k : null)),
                                   120, "vesko-" + oldVersion + "next");
    say("after a new build: caches " + (cacheNames ? cacheNames.join(",") : "not replaced"));
    if (!cacheNames) fail("a new build's worker did not replace the old cache");
  } catch (e) {
    fail(e.message);
  }
  await cleanup();
  say(`time ${((Date.now() - t0) / 1000).toFixed(0)} s; screenshots in ${OUT}`);
  say(problems.length ? `done ok=0 problems=${problems.length}` : "done ok=1");
  process.exit(problems.length ? 1 : 0);
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
