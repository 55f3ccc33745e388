#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/song.h"
#include "engine/audio/song_player.h"
#include "engine/audio/synth_dsp.h"

using namespace vr::synth;

namespace {

constexpr float RATE = 22050.0f;

// C major at 120 bpm: a bar is two seconds, a sixteenth 0.125 s.
Song small_song() {
  Song s;
  s.id = "test";
  s.bpm = 120.0f;
  s.tonic = 60;
  s.scale = scales::MAJOR;
  s.pads.stem = Stem::Pads;
  s.pads.register_note = 66;
  s.pads.voices = 8;
  s.pads.patterns = {"x---------------"};
  s.bass.stem = Stem::Bass;
  s.bass.register_note = 42;
  s.bass.patterns = {"R...3...5...8..."};
  s.lead.stem = Stem::Lead;
  s.lead.register_note = 72;
  Section a;
  a.bars = 2;
  a.chords = "1 5";
  a.lead = "1:4 3 5:8 | 1':12 _:4";
  s.sections = {a};
  return s;
}

// When a note starts, counted from the piece's beginning (the loop turns elsewhere).
uint32_t piece_time(const Score& sc, const NoteEvent& e) { return (e.at + sc.loop_frames - sc.start) % sc.loop_frames; }

// The notes one voice plays, in the piece's order.
std::vector<int> notes_of(const Score& sc, Voice v) {
  std::vector<std::pair<uint32_t, int>> timed;
  for (const NoteEvent& e : sc.events)
    if (e.voice == v) timed.emplace_back(piece_time(sc, e), e.note);
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> n;
  for (const auto& t : timed) n.push_back(t.second);
  return n;
}

double rms(const std::vector<float>& st, size_t from_frame, size_t frames) {
  double sum = 0.0;
  for (size_t i = from_frame * 2; i < (from_frame + frames) * 2 && i < st.size(); ++i) sum += st[i] * st[i];
  return std::sqrt(sum / static_cast<double>(frames * 2));
}

}  // namespace

TEST_CASE("a song's texts expand to the notes they name") {
  const Song song = small_song();
  const Score sc = expand(song, RATE);
  INFO((sc.errors.empty() ? std::string() : sc.errors[0]));
  REQUIRE(sc.errors.empty());
  CHECK(sc.loop_frames == 4 * static_cast<uint32_t>(RATE));

  // Pads: C E G placed in the octave around F#4, then G B D.
  CHECK(notes_of(sc, Voice::Pads) == std::vector<int>{60, 64, 67, 62, 67, 71});
  // Bass over C then G: root, third, fifth, root an octave up, placed around F#2.
  CHECK(notes_of(sc, Voice::Bass) == std::vector<int>{36, 40, 43, 48, 43, 47, 50, 55});
  // Melody in degrees from C5: 1 3 5 then 1 an octave up; lengths carry over.
  CHECK(notes_of(sc, Voice::Lead) == std::vector<int>{72, 76, 79, 84});
  const NoteEvent* third = nullptr;
  for (const NoteEvent& e : sc.events)
    if (e.voice == Voice::Lead && e.note == 76) third = &e;
  REQUIRE(third);
  CHECK(piece_time(sc, *third) == static_cast<uint32_t>(4 * RATE / 8));  // after a quarter note
  // Held for four sixteenths at the patch's articulation.
  CHECK(third->length == static_cast<uint32_t>(RATE / 2 * song.lead.patch.gate));

  SUBCASE("swing delays the off-beat sixteenths only") {
    Song swung = song;
    swung.swing = 0.5f;
    swung.bass.patterns = {"RRRR............"};
    const Score s2 = expand(swung, RATE);
    std::vector<uint32_t> at;
    for (const NoteEvent& e : s2.events)
      if (e.voice == Voice::Bass && piece_time(s2, e) < RATE / 2) at.push_back(piece_time(s2, e));
    std::sort(at.begin(), at.end());
    const double step = RATE / 8.0;
    auto sample = [step](double sixteenths) { return static_cast<uint32_t>(std::llround(sixteenths * step)); };
    CHECK(at == std::vector<uint32_t>{0, sample(1.5), sample(2.0), sample(3.5)});
  }
}

TEST_CASE("mistakes in a song's texts are reported, not played") {
  struct Case {
    const char* what;
    void (*spoil)(Song&);
  };
  const Case cases[] = {
      {"a melody bar that does not add up", [](Song& s) { s.sections[0].lead = "1:4 3:4 | 5:16"; }},
      {"a degree out of the scale", [](Song& s) { s.sections[0].lead = "8:16 | 1:16"; }},
      {"a bad chord", [](Song& s) { s.sections[0].chords = "1 9"; }},
      {"a pattern that is not whole bars", [](Song& s) { s.bass.patterns = {"R..."}; }},
      {"an unknown pattern character", [](Song& s) { s.pads.patterns = {"x-------q-------"}; }},
      {"a missing groove", [](Song& s) { s.sections[0].groove = 3; }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Song s = small_song();
    c.spoil(s);
    const Score sc = expand(s, RATE);
    CHECK_FALSE(sc.errors.empty());
    CHECK(sc.loop_frames == 4 * static_cast<uint32_t>(RATE));
  }
}

TEST_CASE("the player loops without a seam and follows its stem gains") {
  Song song = small_song();
  song.grooves = {{DrumLine{Drum::Kick, Stem::Beat, "x...x...x...x...", 0.6f, 0.0f}}};
  const Score sc = expand(song, RATE);
  // The loop turns in a gap between notes, away from the first beat.
  REQUIRE(sc.start > 0);
  for (const NoteEvent& e : sc.events) CHECK((e.at > RATE / 100 && e.at < sc.loop_frames - RATE / 100));
  // Rendered from the piece's beginning, the turn comes this far in.
  const size_t loop = 2 * sc.loop_frames - sc.start;
  const std::vector<float> two = render_song(song, sc, 2.0 * sc.seconds());

  // Deterministic: the same song gives the same samples.
  CHECK(render_song(song, sc, 0.5) == std::vector<float>(two.begin(), two.begin() + static_cast<long>(RATE / 2) * 2));
  // The second loop starts with the first loop's tails still ringing (the pads'
  // release), so it is not a copy of the first: the join is a continuation.
  CHECK(rms(two, loop - 64, 64) > 0.001);
  double jump = 0.0, largest_step = 0.0;
  for (size_t i = 2; i < two.size(); i += 2) {
    const double d = std::fabs(two[i] - two[i - 2]);
    largest_step = std::max(largest_step, d);
    if (i / 2 == loop) jump = d;
  }
  CHECK(jump <= largest_step * 0.5);

  SUBCASE("a muted stem is silent and fades back in over its time") {
    SongPlayer p(RATE);
    p.start(song, sc);
    for (int i = 0; i < STEM_COUNT; ++i) p.set_stem_target(static_cast<Stem>(i), 0.0f, 0.0f);
    std::vector<float> l(loop, 0.0f), r(loop, 0.0f);
    p.render_add(l.data(), r.data(), loop / 2, 1.0f);
    double peak = 0.0;
    for (size_t i = 0; i < loop / 2; ++i) peak = std::max({peak, std::fabs(static_cast<double>(l[i])), std::fabs(static_cast<double>(r[i]))});
    CHECK(peak < 1e-9);  // nothing but the effects' guard against denormals
    CHECK(p.active_voices() == 0);
    p.set_stem_target(Stem::Beat, 1.0f, 0.5f);
    p.render_add(l.data(), r.data(), static_cast<size_t>(RATE / 4), 1.0f);
    CHECK(p.stem_gain(Stem::Beat) == doctest::Approx(0.5f).epsilon(0.02));
    p.render_add(l.data(), r.data(), static_cast<size_t>(RATE / 2), 1.0f);
    CHECK(p.stem_gain(Stem::Beat) == 1.0f);
    CHECK(p.stem_gain(Stem::Pads) == 0.0f);
  }
}

TEST_CASE("building blocks: pitch, filter, envelope") {
  CHECK(note_hz(69) == doctest::Approx(440.0f));
  CHECK(note_hz(81) == doctest::Approx(880.0f));
  CHECK(note_hz(69.5f) == doctest::Approx(452.89f).epsilon(0.001));

  // A 441 Hz saw counted by its falling edges over one second.
  Oscillator osc;
  osc.set_hz(441.0f, RATE);
  int edges = 0;
  float last = osc.next(Wave::Saw);
  for (int i = 1; i < static_cast<int>(RATE); ++i) {
    const float v = osc.next(Wave::Saw);
    if (last >= -0.5f && v < -0.5f) ++edges;
    last = v;
  }
  CHECK(std::abs(edges - 441) <= 1);

  // The low-pass keeps a tone under its cutoff and takes most of one far above it.
  auto through = [](float hz) {
    Svf f;
    f.set(500.0f, 0.0f, RATE);
    Oscillator o;
    o.set_hz(hz, RATE);
    double peak = 0.0;
    for (int i = 0; i < 4000; ++i) {
      const float y = f.low(o.next(Wave::Sine));
      if (i > 2000) peak = std::max(peak, static_cast<double>(std::fabs(y)));
    }
    return peak;
  };
  CHECK(through(100.0f) > 0.9);
  CHECK(through(5000.0f) < 0.05);

  Envelope env;
  env.configure({0.01f, 0.1f, 0.5f, 0.05f}, RATE);
  env.gate_on();
  float top = 0.0f;
  for (int i = 0; i < static_cast<int>(RATE * 0.01f); ++i) top = env.next();
  CHECK(top == doctest::Approx(1.0f).epsilon(0.01));
  for (int i = 0; i < static_cast<int>(RATE * 0.3f); ++i) env.next();
  CHECK(env.level() == doctest::Approx(0.5f).epsilon(0.02));
  env.gate_off();
  for (int i = 0; i < static_cast<int>(RATE * 0.2f) && env.active(); ++i) env.next();
  CHECK_FALSE(env.active());
}
