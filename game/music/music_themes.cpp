// The five themes and the two stings. Each theme has its own tempo, key, progression,
// groove and sounds:
//   hall          96 bpm, F major: a relaxed, lightly swung lounge groove
//   station_dusk  112 bpm, A minor: warm synth-wave under a low sun
//   daylight      128 bpm, D major: bright four-on-the-floor pop
//   night         120 bpm, E minor: a dark broken beat with a pulsing arpeggio
//   desert        108 bpm, D Hijaz: a darbuka's maqsoum under a ney-like lead
// Layers: the pads always play; the bass, the beat (kick and hats), the percussion and
// the lead (with its arpeggio) come in as the music grows.

#include "game/music/music_themes.h"

#include <string>

namespace game {

using vr::synth::Drum;
using vr::synth::DrumLine;
using vr::synth::Envelope;
using vr::synth::Groove;
using vr::synth::Part;
using vr::synth::Patch;
using vr::synth::Section;
using vr::synth::Song;
using vr::synth::Stem;
using vr::synth::Wave;
namespace scales = vr::synth::scales;

namespace {

// --- sounds shared in spirit, tuned per theme -------------------------------------

Patch pad(float cutoff, float gain, Wave wave = Wave::Saw, float attack = 0.35f) {
  // Callers give a base cutoff and gain, and the rest is derived from them: pad(1500, 0.075)
  // sweeps the filter by 600 and ends with a gain of 0.1125. A gain read at a call is therefore
  // two thirds of the one set in the patch.
  Patch p;
  p.wave = wave;
  p.wave2 = Wave::Saw;
  p.mix2 = 0.5f;
  p.detune = 9.0f;
  p.amp = Envelope::Shape{attack, 1.6f, 0.72f, 0.9f};
  p.cutoff = cutoff;
  p.env_cutoff = cutoff * 0.4f;
  p.filter_decay = 1.2f;
  p.resonance = 0.08f;
  p.gain = gain * 1.5f;
  p.spread = 0.65f;
  p.reverb = 0.55f;
  p.gate = 1.0f;
  return p;
}

// Unlike in pad(), the filter sweep is its own argument, because it makes much of a bass's
// character: dusk sweeps by 1300 over a cutoff of 360, the hall by only 500 over 520. The second
// wave is a sine one octave down, which gives weight even when the filter is nearly closed.
Patch bass(float cutoff, float env, float gain, Wave wave = Wave::Saw) {
  Patch p;
  p.wave = wave;
  p.wave2 = Wave::Sine;
  p.mix2 = 0.45f;
  p.octave2 = -1;
  p.amp = Envelope::Shape{0.003f, 0.22f, 0.55f, 0.07f};
  p.cutoff = cutoff;
  p.env_cutoff = env;
  p.filter_decay = 0.13f;
  p.resonance = 0.22f;
  p.key_track = 0.4f;
  p.gain = gain;
  p.gate = 0.85f;
  return p;
}

// The sustain is zero, so a note dies away by itself however long its step is. Release and filter
// decay are fixed shares of the decay, so one number shortens the whole sound in proportion: a
// decay of 0.5 gives 0.3 for both.
Patch pluck(float cutoff, float gain, Wave wave, float decay) {
  Patch p;
  p.wave = wave;
  p.pulse_width = 0.3f;
  p.amp = Envelope::Shape{0.002f, decay, 0.0f, decay * 0.6f};
  p.cutoff = cutoff;
  p.env_cutoff = cutoff * 1.2f;
  p.filter_decay = decay * 0.6f;
  p.resonance = 0.2f;
  p.key_track = 0.3f;
  p.gain = gain;
  p.spread = 0.35f;
  p.reverb = 0.3f;
  p.echo = 0.3f;
  p.gate = 0.7f;
  return p;
}

// The vibrato waits 0.28 seconds so that quick notes stay straight: at 120 bpm a note of two steps
// lasts 0.25 seconds and is over before the vibrato begins. Themes change single fields afterwards
// to turn this into a flute, a ney or brass.
Patch lead(Wave wave, Wave wave2, float cutoff, float gain) {
  Patch p;
  p.wave = wave;
  p.wave2 = wave2;
  p.mix2 = 0.35f;
  p.detune = 6.0f;
  p.amp = Envelope::Shape{0.015f, 0.5f, 0.78f, 0.22f};
  p.cutoff = cutoff;
  p.env_cutoff = cutoff * 0.5f;
  p.filter_decay = 0.3f;
  p.resonance = 0.12f;
  p.key_track = 0.5f;
  p.vibrato_hz = 5.4f;
  p.vibrato_cents = 16.0f;
  p.vibrato_delay = 0.28f;
  p.glide = 0.025f;
  p.gain = gain;
  p.reverb = 0.32f;
  p.echo = 0.28f;
  p.gate = 0.92f;
  return p;
}

// The stem decides which layer the part belongs to, and so at what intensity it is heard.
Part part(Stem stem, Patch patch, int register_note, std::vector<std::string> patterns, int voices) {
  Part p;
  p.stem = stem;
  p.patch = patch;
  p.register_note = register_note;
  p.patterns = std::move(patterns);
  p.voices = voices;
  return p;
}

// A drum has no layer of its own; the choice of beat() or perc() gives it one. The shaker, for
// example, is percussion in the hall but part of the beat in the desert.
DrumLine beat(Drum d, const char* steps, float level, float pan = 0.0f) { return {d, Stem::Beat, steps, level, pan}; }
DrumLine perc(Drum d, const char* steps, float level, float pan = 0.0f) { return {d, Stem::Perc, steps, level, pan}; }

Section section(int bars, const char* chords, const char* melody, int style, int groove, bool fill = false,
                bool crash = false) {
  // Neighbouring arguments share types (chords and melody, style and groove, fill and crash), so
  // swapping two of them still compiles. The bar count must agree with the melody text, which has
  // one group between bars for each bar. No call passes a style or groove above 1, as no part here
  // has more than two patterns and no song more than two grooves.
  Section s;
  s.bars = bars;
  s.chords = chords;
  s.lead = melody;
  s.style = style;
  s.groove = groove;
  s.fill = fill;
  s.crash = crash;
  return s;
}

// --- the hall ------------------------------------------------------------------------

Song hall() {
  Song s;
  s.id = "hall";
  s.bpm = 96.0f;
  // Tonics are MIDI note numbers, with 60 as middle C.
  s.tonic = 53;  // F
  s.scale = scales::MAJOR;
  s.swing = 0.14f;
  s.reverb_size = 0.7f;
  s.level = 1.0f;

  Patch keys = pad(1500.0f, 0.075f, Wave::Triangle, 0.03f);
  // This has to come after pad(), which fills amp itself. The short attack and low sustain turn
  // the held pad into something struck, like an electric piano.
  keys.amp = Envelope::Shape{0.012f, 1.4f, 0.45f, 0.7f};
  keys.mix2 = 0.3f;
  s.pads = part(Stem::Pads, keys, 62, {"x---------x-----", "x-----x-------x-"}, 10);
  s.bass = part(Stem::Bass, bass(520.0f, 500.0f, 0.3f, Wave::Triangle), 41, {"R-----R-5---8-5-", "R-------5-----3-"}, 2);
  Patch bell = pluck(2600.0f, 0.055f, Wave::Sine, 0.5f);
  bell.wave2 = Wave::Sine;
  bell.mix2 = 0.25f;
  bell.octave2 = 1;
  // The arpeggio shares the lead's stem, so the two rise and fall together and no intensity brings
  // in one without the other.
  s.arp = part(Stem::Lead, bell, 74, {"..a...b...c...b.", "a...c...b...d..."}, 4);
  Patch flute = lead(Wave::Triangle, Wave::Sine, 2600.0f, 0.16f);
  flute.amp = Envelope::Shape{0.04f, 0.6f, 0.8f, 0.3f};
  // The pattern list is empty because the lead takes its notes from the melody text of each
  // section.
  s.lead = part(Stem::Lead, flute, 77, {}, 2);

  s.grooves = {
      {beat(Drum::Kick, "x.......x.x.....", 0.47f), beat(Drum::HatClosed, "..x...x...x...xg", 0.5f, 0.3f),
       perc(Drum::Rim, "....x.......x...", 0.6f, -0.1f), perc(Drum::Shaker, "gogogogogogogogo", 0.5f, -0.35f)},
  };
  // The fill writes out the kick and shaker again unchanged, leaves out the hat and adds toms in
  // the second half of the bar. A change to the groove's kick needs the same change here, or the
  // pulse shifts in the fill.
  s.fill = {beat(Drum::Kick, "x.......x.x.....", 0.47f), perc(Drum::Rim, "....x.......x.x.", 0.6f, -0.1f),
            perc(Drum::Tom, "..........x.o.x.", 0.5f, 0.2f), perc(Drum::Shaker, "gogogogogogogogo", 0.5f, -0.35f)};

  // Each note is a scale degree and a length in sixteenths, with a comma for the octave below, an
  // apostrophe for the one above and an underscore for a rest. The lengths in each bar must add up
  // to 16: the first bar is 6 + 2 + 4 + 4. The same holds for all the melodies below.
  const char* a = "3:6 2:2 1:4 5,:4 | 3:4 5:4 7:6 6:2 | 6:8 5:4 4:4 | 5:12 _:4 | "
                  "6:6 5:2 6:4 1':4 | 7:6 6:2 5:8 | 4:4 6:4 5:4 4:4 | 2:8 _:8";
  const char* b = "1':6 7:2 6:8 | 5:6 6:2 7:8 | 7:4 5:4 3:4 5:4 | 6:12 _:4 | "
                  "4:4 6:4 1':4 6:4 | 7:6 1':2 2':8 | 3':8 2':4 1':4 | 5:12 _:4";
  // The first four bars are those of a. The last bar keeps moving in quarter notes where a ends on
  // a rest, which leads back into the start when the theme loops.
  const char* a2 = "3:6 2:2 1:4 5,:4 | 3:4 5:4 7:6 6:2 | 6:8 5:4 4:4 | 5:12 _:4 | "
                   "1':6 7:2 6:4 5:4 | 3:4 5:4 7:4 6:4 | 6:8 4:4 6:4 | 5:4 2:4 3:4 5:4";
  // 24 bars of four beats are 96 beats, which at 96 bpm last 60 seconds. Adding or removing a
  // section changes the length of the loop.
  s.sections = {
      section(8, "17 37 47 5 67 37 47 57", a, 0, 0, false, true),
      section(8, "47 5 37 67 27 5 17 57", b, 1, 0),
      section(8, "17 37 47 5 67 37 47 57", a2, 0, 0, true),
  };
  return s;
}

// --- station at dusk -------------------------------------------------------------------

Song dusk() {
  Song s;
  s.id = "station_dusk";
  s.bpm = 112.0f;
  s.tonic = 57;  // A
  s.scale = scales::MINOR;
  s.reverb_size = 0.85f;
  s.level = 0.95f;

  s.pads = part(Stem::Pads, pad(1250.0f, 0.075f), 62, {"x---------------", "x-------x-------"}, 10);
  s.bass = part(Stem::Bass, bass(360.0f, 1300.0f, 0.3f), 40, {"R.R.R.R.R.R.8.R.", "R-------R---5---"}, 2);
  s.arp = part(Stem::Lead, pluck(1900.0f, 0.06f, Wave::Pulse, 0.2f), 74, {"a.c.b.d.a.c.b.d.", "a.b.c.d.c.b.a.b."}, 4);
  s.lead = part(Stem::Lead, lead(Wave::Saw, Wave::Pulse, 2300.0f, 0.12f), 69, {}, 2);

  // The second groove has only beat lines. In the section that uses it the percussion layer is
  // therefore silent outside the fill, even at full intensity, and the music thins out before the
  // loop starts again.
  s.grooves = {
      {beat(Drum::Kick, "x.......x.x.....", 0.53f), beat(Drum::HatClosed, "x.o.x.o.x.o.x.o.", 0.42f, 0.25f),
       perc(Drum::Snare, "....x.......x...", 0.45f), perc(Drum::Clap, "....x.......x...", 0.25f, -0.15f)},
      {beat(Drum::Kick, "x...............", 0.42f), beat(Drum::HatClosed, "..o...o...o...o.", 0.35f, 0.25f)},
  };
  s.fill = {beat(Drum::Kick, "x.......x.x.....", 0.53f), perc(Drum::Snare, "....x.......xoxx", 0.6f),
            perc(Drum::Tom, "........x.o.x...", 0.5f, -0.2f)};

  const char* a = "5:4 1':4 7:2 1':2 5:4 | 6:6 5:2 3:4 4:4 | 5:8 3:4 1:4 | 2:8 7,:4 2:4 | "
                  "5:4 1':4 2':4 3':4 | 2':6 1':2 7:8 | 1':4 7:4 5:4 3:4 | 5:12 _:4";
  const char* b = "3':8 2':4 1':4 | 7:8 2':8 | 1':12 5:4 | 1':4 2':4 3':8 | "
                  "4':8 3':4 2':4 | 2':8 7:4 5:4 | 3:8 5:8 | 7:8 5:8";
  // The closing section has 4 bars, not 8: 28 bars are 112 beats, one minute at 112 bpm.
  s.sections = {
      section(8, "1 6 3 7", a, 0, 0, false, true),
      section(8, "6 7 1 1 6 7 3 5", b, 0, 0, true),
      section(8, "1 6 3 7", a, 0, 0, true, true),
      section(4, "6 7 1 1", "", 1, 1, true),
  };
  return s;
}

// --- daylight --------------------------------------------------------------------------

Song daylight() {
  Song s;
  s.id = "daylight";
  s.bpm = 128.0f;
  s.tonic = 62;  // D
  s.scale = scales::MAJOR;
  s.reverb_size = 0.6f;
  s.level = 0.9f;

  // Pads that are chopped rather than held: the envelope set below falls to a quarter within 0.35
  // seconds, so the syncopated chord pattern is heard as separate hits. The reverb is cut from
  // 0.55 to 0.35 to keep the gaps between them clear.
  Patch stab = pad(2400.0f, 0.07f, Wave::Pulse, 0.005f);
  stab.amp = Envelope::Shape{0.004f, 0.35f, 0.25f, 0.25f};
  stab.pulse_width = 0.4f;
  stab.reverb = 0.35f;
  s.pads = part(Stem::Pads, stab, 64, {"x..x..x...x..x..", "x-------x-------"}, 12);
  s.bass = part(Stem::Bass, bass(600.0f, 1600.0f, 0.28f, Wave::Square), 38, {"R.R.R.RRR.R.R.5.", "R-R-R-R-8-R-5-R-"}, 2);
  s.arp = part(Stem::Lead, pluck(3200.0f, 0.05f, Wave::Square, 0.14f), 78, {"a.b.c.b.a.b.c.b.", "abcdabcdabcdabcd"}, 4);
  s.lead = part(Stem::Lead, lead(Wave::Square, Wave::Saw, 3000.0f, 0.11f), 74, {}, 2);

  s.grooves = {
      {beat(Drum::Kick, "x...x...x...x...", 0.51f), beat(Drum::HatClosed, "x.g.x.g.x.g.x.g.", 0.35f, 0.2f),
       beat(Drum::HatOpen, "..x...x...x...x.", 0.4f, -0.2f), perc(Drum::Clap, "....x.......x...", 0.6f),
       perc(Drum::Shaker, "gggggggggggggggg", 0.5f, 0.35f)},
      {beat(Drum::Kick, "x.......x.......", 0.47f), beat(Drum::HatClosed, "x.x.x.x.x.x.x.x.", 0.3f, 0.2f),
       perc(Drum::Clap, "....x.......x...", 0.45f)},
  };
  // The hat stops for the last beat, leaving room for the snare's four sixteenths.
  s.fill = {beat(Drum::Kick, "x...x...x...x...", 0.51f), perc(Drum::Snare, "....x...x.x.xxxx", 0.5f),
            beat(Drum::HatClosed, "x.g.x.g.x.g.....", 0.35f, 0.2f)};

  const char* a = "3:4 3:2 2:2 1:4 5,:4 | 2:4 3:2 2:2 7,:8 | 1:4 2:2 3:2 6,:4 1:4 | 2:6 1:2 7,:4 5,:4 | "
                  "5:4 5:2 6:2 5:4 3:4 | 2:4 3:2 4:2 3:8 | 6:4 5:4 3:4 2:4 | 1:8 _:8";
  const char* b = "6:6 5:2 4:8 | 5:6 3:2 2:8 | 3:4 5:4 7:4 5:4 | 6:12 _:4 | "
                  "4':6 3':2 2':4 1':4 | 7:6 1':2 2':8 | 3':8 2':4 1':4 | 7:4 5:4 2:4 3:4";
  // 32 bars are 128 beats, one minute at 128 bpm. The last section keeps a clap in its groove, so
  // here the percussion layer goes on through the quieter part.
  s.sections = {
      section(8, "1 5 6 4", a, 0, 0, false, true),
      section(8, "4 5 3 6 4 5 1 5", b, 0, 0, true),
      section(8, "1 5 6 4", a, 0, 0, false, true),
      section(8, "6 4 1 5 6 4 2 5", "", 1, 1, true),
  };
  return s;
}

// --- night -----------------------------------------------------------------------------

Song night() {
  Song s;
  s.id = "night";
  s.bpm = 120.0f;
  s.tonic = 52;  // E
  s.scale = scales::MINOR;
  s.reverb_size = 0.9f;
  s.level = 1.0f;

  // A bar lasts 2 seconds at 120 bpm, so an attack of 0.6 takes almost a third of it to open. The
  // long release lets one chord blur into the next.
  Patch dark = pad(800.0f, 0.08f, Wave::Saw, 0.6f);
  dark.amp = Envelope::Shape{0.6f, 2.0f, 0.8f, 1.2f};
  s.pads = part(Stem::Pads, dark, 59, {"x---------------"}, 10);
  s.bass = part(Stem::Bass, bass(300.0f, 900.0f, 0.32f), 40, {"R-.RR-.RR-.RR-.R", "R---------------"}, 2);
  Patch arp = pluck(1500.0f, 0.065f, Wave::Saw, 0.18f);
  arp.echo = 0.4f;
  s.arp = part(Stem::Lead, arp, 71, {"abcbabcbabcbabcb", "a.b.c.b.a.b.c.b."}, 4);
  s.lead = part(Stem::Lead, lead(Wave::Pulse, Wave::Saw, 2000.0f, 0.12f), 76, {}, 2);

  // As at dusk, the second groove has no percussion lines.
  s.grooves = {
      {beat(Drum::Kick, "x.....x...x.....", 0.53f), beat(Drum::HatClosed, "xgxgxgxgxgxgxgxg", 0.36f, 0.3f),
       perc(Drum::Snare, "....x.......x...", 0.55f), perc(Drum::Rim, "..g.....g..g....", 0.5f, -0.3f)},
      {beat(Drum::Kick, "x.........x.....", 0.42f), beat(Drum::HatClosed, "..x...x...x...x.", 0.3f, 0.3f)},
  };
  s.fill = {beat(Drum::Kick, "x.....x...x.....", 0.53f), perc(Drum::Tom, "........x.x.o.o.", 0.6f, 0.25f),
            perc(Drum::Snare, "....x.........xx", 0.55f)};

  const char* a = "1:6 5,:2 1:4 2:4 | 3:12 2:2 1:2 | 2:6 7,:2 2:4 4:4 | 2:12 _:4 | "
                  "5:6 4:2 3:4 5:4 | 6:8 5:4 3:4 | 4:6 3:2 2:4 4:4 | 2:12 _:4";
  const char* b = "1':8 7:4 6:4 | 2':8 1':4 7:4 | 5:12 _:4 | 3:4 5:4 1':8 | "
                  "3':8 2':4 1':4 | 2':12 _:4 | 1':6 7:2 6:8 | 7:8 2':8";
  s.sections = {
      section(8, "1 6 7 5", "", 0, 0, false, true),
      section(8, "1 6 7 5", a, 0, 0, true),
      section(8, "4 5 1 1 4 5 6 7", b, 0, 0, false, true),
      section(8, "6 7 1 1", "", 1, 1, true),
  };
  return s;
}

// --- desert ----------------------------------------------------------------------------

Song desert() {
  Song s;
  s.id = "desert";
  s.bpm = 108.0f;
  s.tonic = 50;  // D
  // The second degree lies only a semitone above the tonic and the third is major. That is why the
  // chords keep moving between 1 and 2, here D and E flat.
  s.scale = scales::PHRYGIAN_DOMINANT;
  s.reverb_size = 0.8f;
  s.swing = 0.06f;
  s.level = 1.0f;

  Patch strings = pad(1400.0f, 0.07f, Wave::Saw, 0.5f);
  strings.vibrato_hz = 4.5f;
  strings.vibrato_cents = 6.0f;
  s.pads = part(Stem::Pads, strings, 60, {"x---------------"}, 10);
  s.bass = part(Stem::Bass, bass(420.0f, 800.0f, 0.3f, Wave::Triangle), 38, {"R-----R-R---5---", "R-------R-------"}, 2);
  Patch qanun = pluck(2800.0f, 0.06f, Wave::Triangle, 0.35f);
  qanun.wave2 = Wave::Saw;
  qanun.mix2 = 0.3f;
  s.arp = part(Stem::Lead, qanun, 74, {"a.b.c.b.a.b.c.d.", "abcbabcbabcbabcb"}, 4);
  // The second wave is noise, so the mix must be lowered from the 0.35 that lead() sets; at that
  // level the hiss would cover the tone.
  Patch ney = lead(Wave::Triangle, Wave::Noise, 2200.0f, 0.17f);
  ney.mix2 = 0.08f;  // a little breath
  ney.glide = 0.06f;
  ney.vibrato_hz = 4.8f;
  ney.vibrato_cents = 22.0f;
  ney.amp = Envelope::Shape{0.06f, 0.6f, 0.85f, 0.3f};
  s.lead = part(Stem::Lead, ney, 74, {}, 2);

  // The kick falls on the same steps as the doum but much softer, and the shaker counts as beat.
  // When the beat plays without the percussion, these two still mark the rhythm's pulse.
  s.grooves = {
      {perc(Drum::Doum, "x.......x.......", 0.8f, -0.1f), perc(Drum::Tek, "..x.g.x.g...x.g.", 0.55f, 0.2f),
       beat(Drum::Kick, "x.......x.......", 0.34f), beat(Drum::Shaker, "gogogogogogogogo", 0.55f, -0.3f)},
      {perc(Drum::Doum, "x...............", 0.7f, -0.1f), beat(Drum::Shaker, "g.g.g.g.g.g.g.g.", 0.5f, -0.3f)},
  };
  s.fill = {perc(Drum::Doum, "x.......x...x...", 0.8f, -0.1f), perc(Drum::Tek, "..x.g.x.gxgxgxxx", 0.55f, 0.2f),
            beat(Drum::Kick, "x.......x.......", 0.34f)};

  const char* a = "1:4 2:2 3:2 4:4 3:4 | 2:6 3:2 2:4 1:4 | 5:6 4:2 3:4 2:4 | 1:12 _:4 | "
                  "5:4 6:4 5:2 4:2 3:4 | 4:4 3:4 2:8 | 4:6 3:2 2:4 3:4 | 1:12 _:4";
  const char* b = "1':8 7:4 6:4 | 5:4 6:4 5:4 4:4 | 3:8 5:8 | 1':12 _:4 | "
                  "7:6 6:2 5:4 6:4 | 7:12 _:4 | 6:4 5:4 4:4 3:4 | 2:4 1:12";
  s.sections = {
      section(8, "1 2 1 7 1 2 4 1", a, 0, 0, false, true),
      section(8, "4 4 1 1 7 7 2 1", b, 1, 0, true),
      section(8, "1 2 1 7 1 2 4 1", a, 0, 0, true),
      section(4, "1 2 1 2", "", 1, 1),
  };
  return s;
}

// --- stings ----------------------------------------------------------------------------

// A crash: a struck low chord with a cymbal, then the lead tumbling down the scale.
Song crash() {
  // Two bars at 132 bpm, about 3.6 seconds. Tonic and scale are only a starting point, as the
  // sting is moved into the key of the theme it plays over.
  Song s;
  s.id = "sting_crash";
  s.bpm = 132.0f;
  s.tonic = 57;
  s.scale = scales::MINOR;
  s.reverb_size = 0.8f;
  Patch hit = pad(2200.0f, 0.11f, Wave::Saw, 0.002f);
  hit.amp = Envelope::Shape{0.002f, 0.5f, 0.3f, 0.6f};
  // Replaces the 880 that pad() derives from the cutoff, for a much brighter strike that closes
  // again within a quarter of a second.
  hit.env_cutoff = 3000.0f;
  hit.filter_decay = 0.25f;
  s.pads = part(Stem::Pads, hit, 57, {"x-------........"}, 8);
  s.bass = part(Stem::Bass, bass(500.0f, 1500.0f, 0.4f), 40, {"R-------........"}, 2);
  Patch fall = lead(Wave::Square, Wave::Saw, 2600.0f, 0.14f);
  fall.vibrato_cents = 0.0f;
  fall.glide = 0.05f;
  s.lead = part(Stem::Lead, fall, 69, {}, 2);
  s.grooves = {{perc(Drum::Tom, "x.....x.x.......", 0.8f)}};
  s.sections = {section(2, "1 1", "5:2 4:2 3:2 2:2 1:4 7,:4 | 5,:8 _:8", 0, 0, false, true)};
  return s;
}

// A new best: a quick rising fanfare that lands on a bright, held chord.
Song best() {
  // The parts are aligned by step. The four opening melody notes take 2 steps each, so the fifth
  // begins on the ninth step, exactly where the chord, the bass and the kick enter; the arpeggio
  // fills the eight steps before it. Moving one of them means moving them all.
  Song s;
  s.id = "sting_best";
  s.bpm = 140.0f;
  s.tonic = 60;
  s.scale = scales::MAJOR;
  s.reverb_size = 0.8f;
  Patch brass = pad(2600.0f, 0.09f, Wave::Saw, 0.01f);
  brass.amp = Envelope::Shape{0.01f, 0.8f, 0.6f, 0.7f};
  s.pads = part(Stem::Pads, brass, 64, {"........x-------"}, 8);
  s.bass = part(Stem::Bass, bass(600.0f, 1200.0f, 0.32f), 43, {"........R-------"}, 2);
  Patch bright = lead(Wave::Square, Wave::Saw, 3400.0f, 0.13f);
  // Shorter than in lead(), so the vibrato is heard sooner on the long final notes.
  bright.vibrato_delay = 0.15f;
  s.lead = part(Stem::Lead, bright, 72, {}, 2);
  s.arp = part(Stem::Lead, pluck(3600.0f, 0.06f, Wave::Sine, 0.3f), 84, {"abcdabcd........"}, 4);
  s.grooves = {{perc(Drum::Snare, "gogox...........", 0.5f), beat(Drum::Kick, "........x.......", 0.42f)}};
  s.sections = {section(2, "1/5 1", "1:2 3:2 5:2 1':2 5:8 | 1':12 _:4", 0, 0),
                section(1, "1", "", 0, -1, false, true)};
  return s;
}

}  // namespace

const std::vector<Song>& music_themes() {
  // Built on the first call and never changed afterwards, so pointers and references into it stay
  // valid until the program ends. The order matters: the hall comes first, and theme_for_map()
  // falls back to the second entry.
  static const std::vector<Song> themes = {hall(), dusk(), daylight(), night(), desert()};
  return themes;
}

const Song* find_theme(std::string_view id) {
  // The loop must go by reference, since the address of the match is returned. With a duplicate id
  // the first entry wins.
  for (const Song& s : music_themes())
    if (s.id == id) return &s;
  return nullptr;
}

std::string_view theme_for_map(std::string_view map_id) {
  const Song* s = find_theme(map_id);
  // The hall is no map, so asking for "hall" gives "station_dusk", just like an unknown id. The
  // view returned points into the stored theme, not into map_id, so the caller's text need not
  // outlive the call.
  if (s && s->id != "hall") return s->id;
  return music_themes()[1].id;
}

const Song& crash_sting() {
  // Composed once, on first use; callers share this one unchanging song.
  static const Song s = crash();
  return s;
}

const Song& best_sting() {
  static const Song s = best();
  return s;
}

}  // namespace game
