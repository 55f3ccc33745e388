// What the browser test reads off the page: screenshots decoded just enough to find the
// splash's title and the gold buttons, the sound the page makes, and the browser's own
// complaints about GL calls.
"use strict";

const zlib = require("zlib");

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

// The splash's title: the white name in the top fifth with the gold line above it (its
// thin letters come out darker on a small screen).
const isWarm = (r, g, b) => r > 140 && g > 100 && r - b > 80;
function showsTitle(img) {
  return share(img, 0.2, 0.06, 0.8, 0.2, isWhite) > 0.04 && share(img, 0.2, 0.05, 0.8, 0.14, isWarm) > 0.005;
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

// What the browser prints when a GL call is refused ("[.WebGL-0x…]GL_INVALID_…",
// "WebGL: INVALID_OPERATION: …", "WebGL: too many errors, …"); the game's own warnings
// open with "WARNING:".
const isWebGlComplaint = (text) => !text.startsWith("WARNING:") && /WebGL|\bGL_[A-Z_]+\b/.test(text);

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

module.exports = { decodePng, share, isGold, isWhite, showsTitle, findGoldButton, isWebGlComplaint, watchSound };
