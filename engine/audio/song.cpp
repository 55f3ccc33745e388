/*
 * Turns a song written as text patterns into a time-sorted list of note events for one loop.
 * Sections are expanded one after another: chords are parsed first, because the pads, bass and
 * arpeggio patterns are read against them, then melody and drums are added. Positions are counted
 * in sixteenths from the loop's start and become sample positions in one place, which also applies
 * swing. Mistakes in the text are collected as errors while expansion goes on. Finally the events
 * are sorted and rotated so that the loop's seam falls in a gap between note starts.
 */
#include "engine/audio/song.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vr::synth {

namespace {

constexpr int STEPS_PER_BAR = 16;

struct ChordRef {
  int degree = 0;  // 0-based
  bool seventh = false;
};

// A bar's chords: the first half's and the second half's (the same when the bar has one).
struct BarChords {
  ChordRef first, second;
  // Steps 0 to 7 take the first chord, 8 to 15 the second.
  const ChordRef& at(int step) const { return step < STEPS_PER_BAR / 2 ? first : second; }
};

std::string without_spaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') out += c;
  return out;
}

class Expander {
 public:
  // Keeps a reference to the song, which must outlive the expander.
  Expander(const Song& song, float rate) : song_(song) {
    score_.rate = rate;
    // Samples per sixteenth: 48000 Hz at 120 bpm gives 48000 * 60 / 120 / 4 = 6000. The lower
    // bound on bpm prevents a division by zero.
    step_ = rate * 60.0 / std::max(1.0f, song.bpm) / 4.0;
  }

  // Good for one call, since the score is moved out at the end.
  Score run() {
    int section_index = 0;
    for (const Section& sec : song_.sections) {
      where_ = song_.id + " section " + std::to_string(section_index++);
      if (sec.bars <= 0) {
        error("has no bars");
        continue;
      }
      chords_ = parse_chords(sec);
      _part(Voice::Pads, song_.pads, sec);
      _part(Voice::Bass, song_.bass, sec);
      _part(Voice::Arp, song_.arp, sec);
      _lead(sec);
      _drums(sec);
      // Advanced after all parts are done, because sample_at() adds it to every step of the
      // section.
      first_step_ += sec.bars * STEPS_PER_BAR;
    }
    // Rounded once from the total, so rounding errors do not add up over the bars.
    score_.loop_frames = static_cast<uint32_t>(std::llround(first_step_ * step_));
    // _turn() measures gaps between neighbours and needs the events in order.
    _sort();
    _turn();
    return std::move(score_);
  }

 private:
  void error(const std::string& what) { score_.errors.push_back(where_ + ": " + what); }

  void _sort() {
    std::stable_sort(score_.events.begin(), score_.events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.at < b.at; });
  }

  // Moves the loop's turn into the middle of the widest gap between note starts within
  // the piece's first bars, and every note with it.
  void _turn() {
    const uint32_t loop = score_.loop_frames;
    const auto& ev = score_.events;
    if (loop == 0 || ev.empty()) return;
    const double search = std::min<double>(loop, 2.0 * STEPS_PER_BAR * step_);
    uint32_t best = 0;
    double widest = -1.0;
    for (size_t i = 0; i < ev.size() && ev[i].at < search; ++i) {
      const uint32_t from = ev[i].at;
      // The last note's gap runs across the seam to the first note of the next pass.
      const uint32_t to = i + 1 < ev.size() ? ev[i + 1].at : loop + ev.front().at;
      if (to - from > widest) {
        widest = to - from;
        // In a loop of 100 with notes at 0, 10 and 60, the widest gap is 10 to 60 and the turn is
        // 35. The notes move to 65, 75 and 25, and the old beginning is at 65.
        best = from + (to - from) / 2;
      }
    }
    const uint32_t turn = best % loop;
    // The loop length is added before subtracting, so the unsigned value cannot drop below zero.
    for (NoteEvent& e : score_.events) e.at = (e.at + loop - turn) % loop;
    score_.start = (loop - turn) % loop;
    _sort();
  }

  // The loop's sample of sixteenth `step` of the current section; off-beats swing.
  uint32_t sample_at(int64_t step) const {
    const int64_t global = first_step_ + step;
    // With a swing of 0.2 and 6000 samples per step, step 1 lands at 7200 instead of 6000. A bar
    // has an even number of steps, so the same steps swing in every bar.
    const double swung = static_cast<double>(global) + ((global & 1) ? song_.swing : 0.0);
    return static_cast<uint32_t>(std::llround(swung * step_));
  }

  std::vector<BarChords> parse_chords(const Section& sec) {
    std::vector<BarChords> bars;
    std::istringstream in(sec.chords);
    for (std::string token; in >> token;) {
      BarChords bar;
      const size_t slash = token.find('/');
      // Without a slash the whole token is taken. "1/57" is degree 1, then degree 5 with its
      // seventh.
      bool ok = _chord(token.substr(0, slash), bar.first);
      bar.second = bar.first;
      // The second half is parsed before ok is tested, so it is read even when the first half is
      // bad.
      if (slash != std::string::npos) ok = _chord(token.substr(slash + 1), bar.second) && ok;
      if (!ok) error("bad chord '" + token + "'");
      // A bad chord still fills its bar, which keeps the following chords in place.
      bars.push_back(bar);
    }
    if (bars.empty()) {
      error("has no chords");
      // chord_at() divides by the number of bars, so there must be at least one.
      bars.push_back(BarChords{});
    }
    return bars;
  }

  static bool _chord(const std::string& t, ChordRef& out) {
    if (t.empty() || t[0] < '1' || t[0] > '7') return false;
    out.degree = t[0] - '1';
    out.seventh = t.size() > 1 && t[1] == '7';
    return t.size() == 1 || (t.size() == 2 && out.seventh);
  }

  const ChordRef& chord_at(int bar, int step) const {
    // A short chord list repeats: four chords over eight bars are played twice.
    return chords_[static_cast<size_t>(bar) % chords_.size()].at(step);
  }

  // `note`'s pitch class placed in the octave around `centre`.
  static int place(int note, int centre) {
    const int low = centre - 6;
    // The result lies from centre - 6 to centre + 5. Around 48, note 67 becomes 43. The second
    // modulo handles notes below the range: 36 becomes 48.
    return low + (((note - low) % 12) + 12) % 12;
  }

  // The chord's tones placed around `centre`, bottom to top.
  std::vector<int> voicing(const ChordRef& c, int centre) const {
    std::vector<int> notes;
    for (int n : chord_tones(song_, c.degree, c.seventh)) notes.push_back(place(n, centre));
    std::sort(notes.begin(), notes.end());
    return notes;
  }

  // The notes one pattern character strikes over chord `c`; empty for an unknown one.
  std::vector<int> notes_for(char ch, const ChordRef& c, int centre) const {
    const std::vector<int> stack = chord_tones(song_, c.degree, c.seventh);
    const int root = place(stack[0], centre);
    // Keeps the chord's own intervals above the placed root, so the tone may lie above the octave
    // that voicing() stays in.
    auto above_root = [&](size_t i) { return root + stack[i] - stack[0]; };
    switch (ch) {
      case 'x': return voicing(c, centre);
      case 'R': return {root};
      case '3': return {above_root(1)};
      case '5': return {above_root(2)};
      // A chord without a seventh gives the octave instead.
      case '7': return {stack.size() > 3 ? above_root(3) : root + 12};
      case '8': return {root + 12};
      case 'r': return {root - 12};
      case 'a':
      case 'b':
      case 'c':
      case 'd': {
        const std::vector<int> v = voicing(c, centre);
        const size_t i = static_cast<size_t>(ch - 'a');
        // Letters past the last tone start again an octave higher: 'd' over a triad is its lowest
        // tone plus 12.
        return {v[i % v.size()] + 12 * static_cast<int>(i / v.size())};
      }
      default: return {};
    }
  }

  // Beats are loudest, the eighths between them softer, the remaining sixteenths softest.
  static float position_velocity(int step) { return step % 4 == 0 ? 1.0f : step % 2 == 0 ? 0.86f : 0.74f; }

  void emit(Voice voice, Stem stem, int note, int64_t from, int64_t to, float gate, float velocity, uint8_t chord) {
    // Notes outside 0 to 127 and empty spans are dropped without an error.
    if (note < 0 || note > 127 || to <= from) return;
    NoteEvent e;
    e.at = sample_at(from);
    const uint32_t end = sample_at(to);
    // Measured between swung positions, then shortened by the gate: four steps of 6000 samples at
    // a gate of 0.5 sound for 12000. At least one sample remains.
    e.length = std::max<uint32_t>(1, static_cast<uint32_t>(static_cast<float>(end - e.at) * gate));
    e.voice = voice;
    e.stem = stem;
    e.note = static_cast<uint8_t>(note);
    e.chord_id = chord;
    e.velocity = velocity;
    score_.events.push_back(e);
  }

  void _part(Voice voice, const Part& part, const Section& sec) {
    if (part.patterns.empty()) return;
    // The section's style picks the pattern and is held to the list: with three patterns, style 5
    // uses the third and a negative one the first.
    const std::string pattern =
        without_spaces(part.patterns[std::min(part.patterns.size() - 1, static_cast<size_t>(std::max(0, sec.style)))]);
    if (pattern.empty()) return;
    if (pattern.size() % STEPS_PER_BAR != 0) {
      error(std::string("a pattern of ") + stem_name(part.stem) + " is not whole bars");
      return;
    }
    const int64_t total = static_cast<int64_t>(sec.bars) * STEPS_PER_BAR;
    std::vector<int> held;
    int64_t held_from = 0;
    float held_velocity = 1.0f;
    // Notes are emitted when they end, as their length is unknown before. chord_serial_ still has
    // the value from their strike, so notes struck together share it.
    auto release = [&](int64_t now) {
      for (int n : held) emit(voice, part.stem, n, held_from, now, part.patch.gate, held_velocity, chord_serial_);
      held.clear();
    };
    for (int64_t g = 0; g < total; ++g) {
      const char ch = pattern[static_cast<size_t>(g) % pattern.size()];
      // A '-' lets the held notes ring on, while any other character ends them. In "x---R-.." the
      // chord lasts steps 0 to 4 and the root 4 to 6.
      if (ch == '-') continue;
      release(g);
      if (ch == '.') continue;
      const int bar = static_cast<int>(g / STEPS_PER_BAR), step = static_cast<int>(g % STEPS_PER_BAR);
      held = notes_for(ch, chord_at(bar, step), part.register_note);
      // An unknown character is reported and then behaves like a rest.
      if (held.empty()) error(std::string("bad pattern character '") + ch + "'");
      held_from = g;
      held_velocity = position_velocity(step);
      ++chord_serial_;
    }
    // Notes still held end with the section.
    release(total);
  }

  void _lead(const Section& sec) {
    if (sec.lead.empty()) return;
    const Part& part = song_.lead;
    std::istringstream in(sec.lead);
    int64_t at = 0, bar_start = 0;
    // A token without a length takes the one before it; the first falls back to four sixteenths.
    int last_length = 4;
    int note = -1;
    int64_t note_from = 0;
    auto close = [&](int64_t now) {
      if (note >= 0) emit(Voice::Lead, part.stem, note, note_from, now, part.patch.gate, position_velocity(static_cast<int>(note_from % 16)), ++chord_serial_);
      note = -1;
    };
    for (std::string token; in >> token;) {
      if (token == "|") {
        // The bar is only checked; the melody goes on from where its lengths have led.
        if (at - bar_start != STEPS_PER_BAR) error("a melody bar of " + std::to_string(at - bar_start) + " sixteenths");
        bar_start = at;
        continue;
      }
      size_t colon = token.find(':');
      int length = last_length;
      if (colon != std::string::npos) {
        length = std::atoi(token.c_str() + colon + 1);
        if (length <= 0 || length > 64) {
          error("bad note length '" + token + "'");
          length = last_length;
        }
      }
      last_length = length;
      const std::string head = token.substr(0, colon);
      // A tie moves the time on without closing the note, also across a bar line: "3:4 ~:2" sounds
      // for six sixteenths.
      if (head == "~") {
        at += length;
        continue;
      }
      close(at);
      if (head != "_") {
        if (head.empty() || head[0] < '1' || head[0] > '7') {
          error("bad melody note '" + token + "'");
        } else {
          int octave = 0;
          // Each apostrophe raises the note an octave and each comma lowers it; other characters
          // count for nothing.
          for (size_t i = 1; i < head.size(); ++i) octave += head[i] == '\'' ? 1 : head[i] == ',' ? -1 : 0;
          const int d = head[0] - '1';
          // Here register_note is the base that the scale steps are added to, while _part() uses
          // it as the centre of an octave.
          note = part.register_note + song_.scale.steps[static_cast<size_t>(d)] + 12 * octave;
          note_from = at;
        }
      }
      at += length;
    }
    close(at);
    if (at > static_cast<int64_t>(sec.bars) * STEPS_PER_BAR) error("the melody runs past the section");
  }

  void _drums(const Section& sec) {
    const int64_t total = static_cast<int64_t>(sec.bars) * STEPS_PER_BAR;
    if (sec.crash) {
      NoteEvent e;
      e.at = sample_at(0);
      e.voice = Voice::Drums;
      e.stem = Stem::Perc;
      e.note = static_cast<uint8_t>(Drum::Crash);
      e.velocity = 0.8f;
      score_.events.push_back(e);
    }
    // A negative groove means no drum pattern; the crash above is still played.
    if (sec.groove < 0) return;
    if (static_cast<size_t>(sec.groove) >= song_.grooves.size()) {
      error("no groove " + std::to_string(sec.groove));
      return;
    }
    // The fill replaces the last bar: in four bars the groove covers steps 0 to 47 and the fill 48
    // to 63.
    const int64_t fill_from = sec.fill && !song_.fill.empty() ? total - STEPS_PER_BAR : total;
    _groove(song_.grooves[static_cast<size_t>(sec.groove)], 0, fill_from);
    if (fill_from < total) _groove(song_.fill, fill_from, total);
  }

  void _groove(const Groove& groove, int64_t from, int64_t to) {
    for (const DrumLine& line : groove) {
      const std::string steps = without_spaces(line.steps);
      if (steps.empty() || steps.size() % STEPS_PER_BAR != 0) {
        error("a drum line is not whole bars");
        continue;
      }
      for (int64_t g = from; g < to; ++g) {
        // Counted from the section's start for fills too, so a two-bar fill line entered at step
        // 48 begins with its second bar.
        const char ch = steps[static_cast<size_t>(g) % steps.size()];
        const float v = ch == 'x' ? 1.0f : ch == 'o' ? 0.62f : ch == 'g' ? 0.32f : 0.0f;
        // Both rests and unknown characters have no velocity; the latter are reported too.
        if (v == 0.0f) {
          if (ch != '.') error(std::string("bad drum step '") + ch + "'");
          continue;
        }
        NoteEvent e;
        e.at = sample_at(g);
        e.voice = Voice::Drums;
        e.stem = line.stem;
        e.note = static_cast<uint8_t>(line.drum);
        e.velocity = v * line.level;
        e.pan = line.pan;
        score_.events.push_back(e);
      }
    }
  }

  const Song& song_;
  Score score_;
  double step_ = 1.0;
  int64_t first_step_ = 0;  // the current section's first sixteenth in the loop
  std::vector<BarChords> chords_;
  std::string where_;
  uint8_t chord_serial_ = 0;
};

}  // namespace

const char* stem_name(Stem s) {
  switch (s) {
    case Stem::Pads: return "pads";
    case Stem::Bass: return "bass";
    case Stem::Beat: return "beat";
    case Stem::Perc: return "perc";
    case Stem::Lead: return "lead";
  }
  return "?";
}

std::vector<int> chord_tones(const Song& song, int degree, bool seventh) {
  std::vector<int> notes;
  const int count = seventh ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    const int d = degree + 2 * i;
    // Stacks every second scale step and adds an octave past the seventh: degree 5 takes steps 5,
    // 0 and 2, the last two raised by 12.
    notes.push_back(song.tonic + song.scale.steps[static_cast<size_t>(d % 7)] + 12 * (d / 7));
  }
  return notes;
}

// Four beats to the bar: 120 bpm gives 2 seconds.
double bar_seconds(const Song& song) { return 4.0 * 60.0 / std::max(1.0f, song.bpm); }

int song_bars(const Song& song) {
  int bars = 0;
  // Sections without bars add nothing, matching their being skipped in the expansion.
  for (const Section& s : song.sections) bars += std::max(0, s.bars);
  return bars;
}

Score expand(const Song& song, float rate) { return Expander(song, rate).run(); }

}  // namespace vr::synth
