#pragma once
// Song: a piece of music written as data — tempo, key, a chord progression in sections,
// and patterns for the pads, the bass, an arpeggio, drums and a lead melody — and its
// expansion into a Score, the note events of one whole loop at a sample rate.
//
// Pitches are never written as note names: chords are scale degrees of the song's key,
// the pads, bass and arpeggio play tones of the current chord, and the melody is
// written in scale degrees, so everything a song plays stays in its key.
//
// Pattern text (pads, bass, arpeggio): one character per sixteenth, 16 to a bar,
// spaces ignored, repeated over the section:
//   .  silence (the held note ends)      -  hold the note before
//   x  the whole chord (pads)            R 3 5 7  root, third, fifth, seventh
//   8  the root an octave up             r  the root an octave down
//   a b c d  the chord's tones from the bottom of its voicing up (arpeggios)
// Drum steps: x full, o softer, g a ghost note, . rest; 16 to a bar, one or more bars.
// Melody text: tokens separated by spaces, '|' between bars (each bar must add up to
// 16 sixteenths): a degree 1-7 with ' (octave up) or , (octave down) marks, then an
// optional :N length in sixteenths (else the last length, 4 at first); _ is a rest,
// ~ holds the note before. Example: "1:4 3 5:8 | 6:2 5 3:12".
// Chord text: one token per bar, a degree 1-7 with an optional 7 for a seventh chord;
// "4/5" splits a bar between two chords.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/synth_dsp.h"

namespace vr::synth {

// The layers a mix fades in and out; a song's parts and drums each feed one.
enum class Stem : uint8_t { Pads, Bass, Beat, Perc, Lead };
inline constexpr int STEM_COUNT = 5;
const char* stem_name(Stem s);

enum class Drum : uint8_t { Kick, Snare, Clap, HatClosed, HatOpen, Shaker, Rim, Tom, Doum, Tek, Crash };
inline constexpr int DRUM_COUNT = 11;

// The seven tones of a mode, in semitones above its tonic.
struct Scale {
  std::array<int, 7> steps;
};
namespace scales {
inline constexpr Scale MAJOR{{0, 2, 4, 5, 7, 9, 11}};
inline constexpr Scale MINOR{{0, 2, 3, 5, 7, 8, 10}};
inline constexpr Scale DORIAN{{0, 2, 3, 5, 7, 9, 10}};
inline constexpr Scale MIXOLYDIAN{{0, 2, 4, 5, 7, 9, 10}};
inline constexpr Scale HARMONIC_MINOR{{0, 2, 3, 5, 7, 8, 11}};
// The Hijaz colour: a minor second and a major third over the tonic.
inline constexpr Scale PHRYGIAN_DOMINANT{{0, 1, 4, 5, 7, 8, 10}};
}  // namespace scales

// How a melodic part sounds: up to two oscillators into a low-pass filter, with its
// own envelopes, vibrato, glide, stereo place and effect sends.
struct Patch {
  Wave wave = Wave::Saw;
  Wave wave2 = Wave::Saw;
  float mix2 = 0.0f;        // 0 only the first oscillator, 1 only the second
  float detune = 0.0f;      // second oscillator, in cents
  int octave2 = 0;          // second oscillator, in octaves
  float pulse_width = 0.5f;
  Envelope::Shape amp{0.005f, 0.25f, 0.7f, 0.2f};
  float cutoff = 2400.0f;     // Hz
  float env_cutoff = 0.0f;    // Hz added at the note's start, falling away
  float filter_decay = 0.2f;  // seconds
  float resonance = 0.15f;
  float key_track = 0.0f;     // share of the note's pitch the cutoff follows (0 ... 1)
  float vibrato_hz = 0.0f;
  float vibrato_cents = 0.0f;
  float vibrato_delay = 0.25f;  // seconds into a note before the vibrato starts
  float glide = 0.0f;           // seconds a new note slides from the last one's pitch
  float gain = 0.25f;
  float pan = 0.0f;     // -1 left ... 1 right
  float spread = 0.0f;  // chord tones fan out over ± this much pan
  float reverb = 0.0f;  // sends
  float echo = 0.0f;
  float gate = 0.9f;  // share of a melody note's length it is held (articulation)
};

struct Part {
  Stem stem = Stem::Pads;
  Patch patch;
  // The register: the pads, bass and arpeggio place their notes in the octave around
  // this note; for the lead it is the pitch of degree 1.
  int register_note = 60;
  // Pattern texts; a section plays the one its style names (the last one if fewer).
  std::vector<std::string> patterns;
  int voices = 4;
};

struct DrumLine {
  Drum drum = Drum::Kick;
  Stem stem = Stem::Beat;
  std::string steps;
  float level = 1.0f;
  float pan = 0.0f;
};
using Groove = std::vector<DrumLine>;

struct Section {
  int bars = 8;
  std::string chords;  // one token per bar, repeated if shorter
  std::string lead;    // melody over the section, "" when the lead rests
  int style = 0;       // which of each part's patterns plays
  int groove = -1;     // which groove the drums play, -1 for none
  bool fill = false;   // the last bar plays the fill instead
  bool crash = false;  // a cymbal on the section's first beat
};

struct Song {
  std::string id;
  float bpm = 120.0f;
  int tonic = 57;  // MIDI note of the key's tonic; only its pitch class matters to chords
  Scale scale = scales::MAJOR;
  float swing = 0.0f;  // off-beat sixteenths come this share of a sixteenth late
  std::vector<Section> sections;
  Part pads, bass, arp, lead;
  std::vector<Groove> grooves;
  Groove fill;
  float reverb_size = 0.75f;
  float echo_sixteenths = 3.0f;  // the lead's echo, a dotted eighth by default
  float level = 1.0f;            // the whole mix
};

// Which of a song's players an event drives.
enum class Voice : uint8_t { Pads, Bass, Arp, Lead, Drums };

struct NoteEvent {
  uint32_t at = 0;      // the loop's sample where it starts
  uint32_t length = 0;  // samples held (drums ring out on their own)
  Voice voice = Voice::Pads;
  Stem stem = Stem::Pads;
  uint8_t note = 0;      // MIDI note, or the Drum for drums
  uint8_t chord_id = 0;  // notes struck together share one (a chord's tones fan out)
  float velocity = 1.0f;
  float pan = 0.0f;  // drums only
};

struct Score {
  std::vector<NoteEvent> events;  // sorted by start
  uint32_t loop_frames = 0;
  // The loop turns round in the widest gap between notes near the piece's beginning,
  // not on its first beat: there the sound runs smoothly through the turn (and a loop
  // written to a file splices without a click). `start` is where the piece begins.
  uint32_t start = 0;
  float rate = 22050.0f;
  double seconds() const { return loop_frames / static_cast<double>(rate); }
  // Problems in the song's texts, one line each (empty for a well-written song).
  std::vector<std::string> errors;
};

// Every note of one loop of `song` at `rate` samples per second.
Score expand(const Song& song, float rate);

// The MIDI notes of a chord on 0-based scale degree `degree` (three or four tones
// stacked in thirds of the scale), before voicing.
std::vector<int> chord_tones(const Song& song, int degree, bool seventh);

// Seconds of one bar.
double bar_seconds(const Song& song);
// Bars in one loop.
int song_bars(const Song& song);

}  // namespace vr::synth
