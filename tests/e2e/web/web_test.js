#!/usr/bin/env node
// Plays the web build in the distribution's headless Chromium (WebGL 2 through
// SwiftShader), as a phone would: the page loads without a console error, the splash
// title is drawn within the time budget, sound waits for the first tap and then plays,
// a tap enters the hall, the play button starts a run, a swipe changes lane, the run's
// end is saved, a hidden tab pauses the next run, and the profile survives a reload. A
// screenshot of each step goes to the output folder; tagged "WEB" lines report the
// figures.
//
//   node web_test.js [--build build-web] [--out DIR]
// Exit 0: passed; 1: failed; 77: no web build to test (skipped, except under CI).
"use strict";

const { spawn, execSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const ROOT = path.resolve(__dirname, "../../..");
const arg = (name, dflt) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : dflt;
};
const BUILD = path.resolve(arg("--build", path.join(ROOT, "build-web")));
const OUT = path.resolve(arg("--out", path.join(os.tmpdir(), "vesko-web-test")));
// A phone in portrait: 360×640 points at 2 pixels a point is a 720×1280 canvas. The
// steps that only wait for the game to move on use a small screen, which software
// rendering draws many times faster; the page follows the resize as a phone's would.
const VIEW = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SMALL = { width: 180, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const SAVE_FILE = "/libsdl/vesko/vesko_save.json";
// The splash must be drawn this soon after the page starts loading, timed by the page
// itself (its performance timeline), so a busy test driver does not count.
const SPLASH_BUDGET_MS = 5000;

const say = (line) => console.log("WEB " + line);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- PNG screenshots, decoded just enough to read pixels --------------------------

function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("unexpected PNG layout");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("unexpected PNG colour type " + data[9]);
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + p) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) px[(y * width + x) * 3 + k] = cur[x * channels + k];
    cur.copy(prev);
  }
  return { width, height, px };
}

const isGold = (r, g, b) => r > 200 && g > 140 && g < 225 && b < 140 && r - b > 100;
const isWhite = (r, g, b) => r > 200 && g > 200 && b > 200;

// Share of pixels in a box (fractions of the image) that pass a test.
function share(img, x0, y0, x1, y1, test) {
  let hit = 0, all = 0;
  for (let y = Math.floor(y0 * img.height); y < y1 * img.height; y++)
    for (let x = Math.floor(x0 * img.width); x < x1 * img.width; x++) {
      const i = (y * img.width + x) * 3;
      all++;
      if (test(img.px[i], img.px[i + 1], img.px[i + 2])) hit++;
    }
  return all ? hit / all : 0;
}

// The splash's title: the white name in the top fifth with the gold line above it.
function showsTitle(img) {
  return share(img, 0.2, 0.06, 0.8, 0.2, isWhite) > 0.04 && share(img, 0.2, 0.05, 0.8, 0.14, isGold) > 0.005;
}

// The widest band of gold rows in the lower part of the screen: the main button.
// Its centre in page points, or null.
function findGoldButton(img, dpr) {
  let best = null, start = -1;
  for (let y = Math.floor(img.height * 0.45); y <= img.height; y++) {
    const row = y < img.height ? share(img, 0.1, y / img.height, 0.9, (y + 1) / img.height, isGold) : 0;
    if (row > 0.5 && start < 0) start = y;
    if (row <= 0.5 && start >= 0) {
      if (!best || y - start > best.h) best = { y: start, h: y - start };
      start = -1;
    }
  }
  // A button is at least 3 % of the screen high; the splash's loading bar is less.
  if (!best || best.h < img.height * 0.03) return null;
  return { x: img.width / 2 / dpr, y: (best.y + best.h / 2) / dpr, top: best.y, height: best.h };
}

// --- sound -----------------------------------------------------------------------

// Runs in the page before its scripts: every AudioContext the page makes is kept in
// window.__sound.contexts, and what reaches its output passes a meter whose loudest
// sample since the page loaded is window.__sound.peak. The meter's window (0.68 s at
// 48 kHz) is read every 100 ms, so a sound is caught even while a frame holds the page;
// each reading also notes the level of the last 100 ms in window.__sound.levels.
function watchSound() {
  const Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  const out = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(Base.prototype), "destination") ||
    Object.getOwnPropertyDescriptor(Base.prototype, "destination");
  const sound = (window.__sound = { contexts: [], peak: 0, levels: [] });
  class Watched extends Base {
    constructor(...args) {
      super(...args);
      const meter = this.createAnalyser();
      meter.fftSize = 32768;
      meter.connect(out.get.call(this));
      this.__meter = meter;
      sound.contexts.push(this);
      const buf = new Float32Array(meter.fftSize);
      const last = Math.round(this.sampleRate / 10);
      setInterval(() => {
        meter.getFloatTimeDomainData(buf);
        for (let i = 0; i < buf.length; i++) sound.peak = Math.max(sound.peak, Math.abs(buf[i]));
        let sum = 0;
        for (let i = buf.length - last; i < buf.length; i++) sum += buf[i] * buf[i];
        sound.levels.push({ t: performance.now(), db: 10 * Math.log10(sum / last + 1e-20) });
      }, 100);
    }
    get destination() {
      return this.__meter;
    }
  }
  window.AudioContext = Watched;
  if (window.webkitAudioContext) window.webkitAudioContext = Watched;
}

// --- the page ------------------------------------------------------------------

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn("python3", [path.join(ROOT, "tools/web/serve.py"), BUILD, "--port", "0"], {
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

function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execSync("command -v " + name, { encoding: "utf8", shell: "/bin/sh" }).trim();
    } catch (e) {}
  }
  return null;
}

async function main() {
  const skip = (why) => {
    say("SKIP " + why);
    process.exit(process.env.CI ? 1 : 77);
  };
  if (!fs.existsSync(path.join(BUILD, "vesko_run.wasm"))) skip("no web build in " + BUILD + " (tools/bootstrap web)");
  const chromium = findChromium();
  if (!chromium) skip("no chromium on PATH");
  let puppeteer;
  try {
    puppeteer = require("puppeteer-core");
  } catch (e) {
    skip("puppeteer-core is not installed (tools/bootstrap web)");
  }
  fs.mkdirSync(OUT, { recursive: true });

  const server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vesko-chromium-"));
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
  const lines = [];
  const t0 = Date.now();
  const ms = () => Date.now() - t0;
  const fail = (what) => {
    problems.push(what);
    say("FAIL " + what);
  };
  let closing = false;
  const cleanup = async () => {
    closing = true;
    await browser.close().catch(() => {});
    server.proc.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  };

  try {
    const page = await browser.newPage();
    page.on("console", (m) => {
      const text = m.text();
      if (m.type() === "error") fail("console error: " + text);
      else lines.push(text);
    });
    page.on("pageerror", (e) => fail("page error: " + e.message));
    page.on("requestfailed", (r) => !closing && fail("request failed: " + r.url()));
    const sizes = {};
    page.on("response", (r) => {
      const name = r.url().split("/").pop();
      const len = Number(r.headers()["content-length"] || 0);
      if (/\.(wasm|data|js)$/.test(name)) sizes[name] = len;
    });

    const shot = async (name) => {
      const buf = await page.screenshot({ path: path.join(OUT, name + ".png") });
      return decodePng(Buffer.from(buf));
    };
    // Screenshots until `test` passes on one (returned) or time runs out (null).
    const until = async (test, seconds) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        const img = decodePng(Buffer.from(await page.screenshot()));
        if (test(img)) return img;
        await sleep(400);
      }
      return null;
    };
    const waitLine = async (test, seconds, from = 0) => {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const i = lines.findIndex((l, k) => k >= from && test(l));
        if (i >= 0) return lines[i];
        if (Date.now() > end) return null;
        await sleep(50);
      }
    };
    const swipe = async (x0, y0, x1, y1) => {
      await page.touchscreen.touchStart(x0, y0);
      for (let k = 1; k <= 6; k++) {
        await page.touchscreen.touchMove(x0 + ((x1 - x0) * k) / 6, y0 + ((y1 - y0) * k) / 6);
        await sleep(16);
      }
      await page.touchscreen.touchEnd();
    };
    const readRuns = () =>
      page.evaluate((file) => {
        const M = window.Module;
        if (!M || !M.FS || !M.FS.analyzePath(file).exists) return -1;
        return JSON.parse(new TextDecoder().decode(M.FS.readFile(file))).runs;
      }, SAVE_FILE);

    // 1. Load: the loading bar, then the splash with its title, soon enough. The page's
    // timeline says when: the downloads, the runtime ready to start the game, and the
    // game's first frame (the splash; the hall is built behind it).
    await page.evaluateOnNewDocument(watchSound);
    await page.goto(server.url + "index.html", { waitUntil: "load" });
    const splash = await until(showsTitle, 60);
    const seenMs = ms();
    await shot("1-splash");
    if (!splash) throw new Error("the splash title never showed");
    // page.evaluate counts as a gesture of the player's (sound could then start without a
    // tap): what the test reads before its first tap goes through a plain evaluation.
    const cdp = await page.target().createCDPSession();
    const look = async (fn) => {
      const r = await cdp.send("Runtime.evaluate", { expression: `(${fn})()`, returnByValue: true, awaitPromise: true });
      if (r.exceptionDetails) throw new Error("evaluation failed: " + r.exceptionDetails.text);
      return r.result.value;
    };
    const boot = await look(() => {
      const at = (e) => (e ? Math.round(e.responseEnd || e.startTime) : -1);
      const file = (name) => at(performance.getEntriesByType("resource").find((e) => e.name.endsWith("/" + name)));
      return {
        js: file("vesko_run.js"), wasm: file("vesko_run.wasm"), data: file("vesko_run.data"),
        runtime: at(performance.getEntriesByName("vesko-runtime-ready")[0]),
        first: at(performance.getEntriesByName("vesko-first-frame")[0]),
      };
    });
    say(`splash_ms=${boot.first} budget=${SPLASH_BUDGET_MS} (loaded js=${boot.js} wasm=${boot.wasm} ` +
        `data=${boot.data}, runtime ready=${boot.runtime}; the driver saw the title after ${seenMs})`);
    if (boot.first < 0) fail("the game marked no first frame");
    else if (boot.first > SPLASH_BUDGET_MS) fail(`the splash took ${boot.first} ms, over ${SPLASH_BUDGET_MS} ms`);

    // Browsers keep sound off until the player touches the page: the game's sound
    // waits, suspended.
    const soundStates = () => look(() => (window.__sound ? window.__sound.contexts.map((c) => c.state) : []));
    const before = await soundStates();
    say("sound before the first tap: " + (before.join(",") || "none"));
    if (!before.length) fail("the game made no sound output");
    else if (before.some((st) => st !== "suspended")) fail("sound ran before the first tap: " + before.join(","));

    // 2. A tap on the splash's button enters the hall: the button goes with the splash,
    // and when the flight ends the lobby's play button waits at the bottom.
    await page.setViewport(SMALL);
    const small = await until((img) => img.width === SMALL.width && findGoldButton(img, 1), 30);
    const enter = small && findGoldButton(small, 1);
    if (!enter) throw new Error("no button on the splash");
    await page.touchscreen.tap(enter.x, enter.y);
    const soundEnd = Date.now() + 10000;
    let after = await soundStates();
    while (!after.includes("running") && Date.now() < soundEnd) {
      await sleep(100);
      after = await soundStates();
    }
    say("sound after the first tap: " + (after.join(",") || "none"));
    if (before.length && !after.includes("running")) fail("the first tap did not start the sound");
    const flying = await until((img) => !findGoldButton(img, 1), 60);
    const lobby = flying && (await until((img) => findGoldButton(img, 1), 120));
    await shot("2-lobby");
    if (!lobby) throw new Error("the tap did not reach the lobby");
    say("lobby_ms=" + ms());
    // The hall has its music: nearly every 100 ms of the page's output carries sound.
    const musicShare = async (label) => {
      await sleep(3000);
      const m = await page.evaluate(() => {
        const now = performance.now();
        const w = window.__sound ? window.__sound.levels.filter((l) => l.t > now - 2500) : [];
        return { n: w.length, share: w.filter((l) => l.db > -50).length / Math.max(1, w.length) };
      });
      say(`music ${label}: ${(100 * m.share).toFixed(0)} % of ${m.n} windows above -50 dB`);
      if (m.n < 5 || m.share < 0.95) fail(`the ${label} had no steady music (${(100 * m.share).toFixed(0)} % sounding)`);
    };
    await musicShare("hall");
    say("first-start quality: " + (lines.find((l) => l.startsWith("QUALITY ")) || "not measured"));

    // 3. The play button starts a run: its tagged lines reach the console.
    const from = lines.length;
    // The run's end may be stored while its frame time is measured: count from here.
    const syncsBefore = await page.evaluate(() => Module.profileSyncs);
    const play = findGoldButton(lobby, 1);
    await page.touchscreen.tap(play.x, play.y);
    const map = await waitLine((l) => l.startsWith("MAP "), 60, from);
    const built = await waitLine((l) => l === "R9 done", 60, from);
    await shot("3-run");
    if (!map || !built) throw new Error("the run did not start (MAP / R9 done missing)");
    say("run " + map);

    // 4. An upward swipe opens the start, a swipe to the left changes lane.
    const W = SMALL.width, H = SMALL.height;
    await swipe(W / 2, H * 0.6, W / 2, H * 0.45);
    await sleep(300);
    const beforeSwipe = lines.length;
    await swipe(W * 0.6, H * 0.6, W * 0.3, H * 0.6);
    const lane = await waitLine((l) => l === "LANE 0" || /^FRAME .* lane=0\b/.test(l), 120, beforeSwipe);
    await shot("4-lane");
    if (!lane) fail("the swipe did not change lane");
    else say("lane " + lane);
    await musicShare("run");

    // 5. The frame time of the run at 720×1280 as the browser paces it: 60 frames, or 30 s.
    await page.setViewport(VIEW);
    await sleep(500);
    const gaps = await page.evaluate(
      () =>
        new Promise((res) => {
          const t = [];
          let last = performance.now();
          const end = last + 30000;
          const tick = (now) => {
            t.push(now - last);
            last = now;
            if (t.length < 60 && now < end) requestAnimationFrame(tick);
            else res(t);
          };
          requestAnimationFrame(tick);
        }),
    );
    gaps.sort((a, b) => a - b);
    const q = (f) => gaps[Math.min(gaps.length - 1, Math.floor(f * gaps.length))].toFixed(1);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    say(`frame_ms median=${q(0.5)} p95=${q(0.95)} frames=${gaps.length} canvas=${canvas[0]}x${canvas[1]}`);
    await page.setViewport(SMALL);

    // 6. The runner is steered into what comes: each obstacle announced ahead ("AHEAD
    // <kind> <lane>") draws a swipe toward its lane, so the run ends in a crash within
    // seconds of game time however slowly the page draws. The booked run is saved and
    // stored.
    const laneOf = (from) => {
      for (let k = lines.length - 1; k >= from; k--) {
        const m = /^LANE (\d)$/.exec(lines[k]);
        if (m) return Number(m[1]);
      }
      return -1;
    };
    let current = laneOf(0);
    let seen = lines.length;
    const end = Date.now() + 600000;
    let runs = -1, steered = 0, announced = 0;
    while (Date.now() < end) {
      const syncs = await page.evaluate(() => Module.profileSyncs);
      runs = await readRuns();
      if (syncs > syncsBefore && runs >= 1) break;
      const upto = lines.length;
      let target = -1;
      for (let k = seen; k < upto; k++) {
        const m = /^AHEAD \w+ (\d)$/.exec(lines[k]);
        if (m) {
          target = Number(m[1]);
          announced++;
        }
      }
      const moved = laneOf(seen);
      if (moved >= 0) current = moved;
      seen = upto;
      if (target >= 0 && current >= 0 && target !== current) {
        const toRight = target > current;
        for (let n = Math.abs(target - current); n > 0; n--) {
          await swipe(W * (toRight ? 0.3 : 0.6), H * 0.6, W * (toRight ? 0.6 : 0.3), H * 0.6);
          await sleep(50);
          steered++;
        }
        // One swipe is one lane: wait for the last one before counting from it.
        if (await waitLine((l) => l === "LANE " + target, 30, upto)) current = target;
      }
      await sleep(250);
    }
    // The run may have ended while its frame time was measured; its announcements count.
    const aheadLines = lines.slice(from).filter((l) => l.startsWith("AHEAD ")).length;
    say(`obstacles announced=${aheadLines} (${announced} while steering), steered ${steered} lanes toward them`);
    if (!aheadLines) fail("the run announced no obstacle ahead");
    await shot("5-result");
    if (runs < 1) throw new Error("no run was saved");
    say("saved runs=" + runs);
    // The run's sounds (coins, the crash at its end) reached the page's output.
    const peak = await page.evaluate(() => (window.__sound ? window.__sound.peak : 0));
    say(`sound peak=${peak.toFixed(3)}`);
    if (peak < 0.01) fail("no sound reached the output during the run");

    // 7. Retry, then the tab goes to the background: the run pauses as on focus loss.
    const result = decodePng(Buffer.from(await page.screenshot()));
    const retry = findGoldButton(result, 1);
    if (!retry) fail("no retry button on the result");
    else {
      const before = lines.length;
      await page.touchscreen.tap(retry.x, retry.y);
      if (!(await waitLine((l) => l === "R9 done", 60, before))) fail("retry did not start a run");
      const hiddenAt = lines.length;
      await page.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      });
      const paused = await waitLine((l) => l.startsWith("PAUSE ") && l.includes("paused=true"), 30, hiddenAt);
      await shot("6-hidden");
      if (!paused) fail("a hidden tab did not pause the run");
      else say("hidden " + paused);
    }

    // 8. After a reload the profile still counts that run.
    await page.setViewport(VIEW);
    await page.reload({ waitUntil: "load" });
    const again = await until(showsTitle, 60);
    await shot("7-reloaded");
    if (!again) fail("the splash did not come back after the reload");
    const kept = await readRuns();
    say("reloaded runs=" + kept);
    if (kept !== runs) fail(`the profile lost its runs over a reload (${runs} before, ${kept} after)`);

    // 9. One simulation on both platforms: a replay the desktop build records (a bot's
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
        const from = lines.length;
        await page.evaluate((text) => {
          Module.FS.writeFile("/replay.vrp", text);
          Module.callMain(["--", "--playback=/replay.vrp", "--events"]);
        }, fs.readFileSync(file, "utf8"));
        await waitLine((l) => l.startsWith("EVENTS "), 60, from);
        const got = logOf(lines.slice(from).join("\n"));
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

    const wasm = sizes["vesko_run.wasm"] || 0, data = sizes["vesko_run.data"] || 0, js = sizes["vesko_run.js"] || 0;
    const mb = (n) => (n / 1048576).toFixed(2);
    say(`download_mb wasm=${mb(wasm)} data=${mb(data)} js=${mb(js)} total=${mb(wasm + data + js)}`);
    if (wasm + data + js > 20 * 1048576) fail("the download is over 20 MB");
  } catch (e) {
    fail(e.message);
  }
  await cleanup();
  say(`screenshots in ${OUT}`);
  say(problems.length ? `done ok=0 problems=${problems.length}` : "done ok=1");
  process.exit(problems.length ? 1 : 0);
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
module.exports = { decodePng, showsTitle, findGoldButton };
