/*
 * Checks the generated sound effects sample by sample in memory, then the ring of six players that
 * plays them, then what reaches the sound output. The ring, its index and the cache of streams
 * belong to the whole program, so tests see what earlier ones left: the test of play before setup
 * has to run first, and later ones count from the current index. The two tests marked skip are
 * meant for a second copy of this program, started with another sound driver by the test that
 * follows each.
 */
#include <doctest/doctest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/scene/scene_tree.h"
#include "game/sfx/sfx.h"
#include "tests/support/test_support.h"
#include "tests/support/wave_file.h"
#include "tests/unit/engine/audio/rerun_self.h"

using namespace vr;
using namespace game;

namespace {

// The 0 keeps a driver that is already set. The reruns below depend on it: their no_such_backend
// or wave setting would otherwise be replaced by null.
const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// Sign changes of the samples in [from, to): twice the number of cycles.
int crossings(const AudioStream& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s.sample(i - 1) < 0) != (s.sample(i) < 0)) ++n;
  return n;
}

}  // namespace

// Kept first: the player ring is program-wide and later tests set it up.
TEST_CASE("play before setup is silent") {
  REQUIRE(null_backend);
  CHECK(Sfx::players().empty());
  Sfx::play("coin");
  CHECK(Sfx::next_index() == 0);
}

TEST_CASE("named effects have the table's lengths") {
  struct Row {
    const char* name;
    size_t samples;
  };
  // Counts are duration times 22050, cut to a whole number: 0.1 s gives 2205, and 0.05 s gives
  // 1102 from 1102.5.
  const Row rows[] = {{"coin", 2205}, {"jump", 3528}, {"land", 2205}, {"hit", 7497},
                      {"chest", 6615}, {"claim", 4851}, {"tap", 1102}};
  size_t total = 0;
  for (const Row& r : rows) {
    CAPTURE(r.name);
    AudioStreamPtr s = Sfx::stream(r.name);
    CHECK(s->frame_count() == r.samples);
    CHECK(s->mix_rate() == Sfx::RATE);
    CHECK(s->channels() == 1);
    CHECK(s->data().size() == r.samples * 2);
    total += s->frame_count();
  }
  CHECK(total == 28003);
  CHECK(Sfx::effects().size() == 7);
}

TEST_CASE("tone generator samples") {
  SUBCASE("the first sample already has one step of phase") {
    // The phase moves before the sample is taken: sin(2π × 440 / 22050) is 0.12505, and times 0.25
    // × 32000 that gives 1000. Starting at phase zero would give 0.
    AudioStreamPtr s = Sfx::_tone(440, 0.08, "sine", 0.25);
    REQUIRE(s->frame_count() == 1764);
    CHECK(s->sample(0) == 1000);
    CHECK(s->data()[0] == 0xe8);  // little-endian
    CHECK(s->data()[1] == 0x03);
  }
  SUBCASE("a quarter cycle per sample shows each wave shape exactly") {
    const double quarter = Sfx::RATE / 4.0;
    // The half sample on top keeps floating-point error from cutting the count to 99.
    const double dur = 100.5 / Sfx::RATE;  // 100 samples
    // The envelope starts at exactly 1 and has already fallen to 0.978 at sample 1, so the
    // expected values have to include it.
    auto env = [](int i) { return std::pow(1.0 - i / 100.0, 2.2); };
    AudioStreamPtr tri = Sfx::_tone(quarter, dur, "tri", 1.0);
    AudioStreamPtr square = Sfx::_tone(quarter, dur, "square", 1.0);
    AudioStreamPtr sine = Sfx::_tone(quarter, dur, "anything else", 1.0);
    REQUIRE(tri->frame_count() == 100);
    // Phase after sample i is (i + 1) quarter turns.
    CHECK(std::abs(tri->sample(0)) <= 1);  // p = 0.25: midway
    CHECK(tri->sample(1) == doctest::Approx(32000 * env(1)).epsilon(0.001));
    CHECK(tri->sample(3) == doctest::Approx(-32000 * env(3)).epsilon(0.001));  // whole p: -1
    CHECK(square->sample(0) == static_cast<int>(0.6 * 32000 * env(0)));
    CHECK(square->sample(2) == -static_cast<int>(0.6 * 32000 * env(2)));
    CHECK(sine->sample(0) == static_cast<int>(32000 * env(0)));
    CHECK(sine->sample(2) == -static_cast<int>(32000 * env(2)));
  }
  SUBCASE("loud tones clip at full scale instead of wrapping") {
    // Volume 5 asks for peaks of 160000, far outside 16 bits; they are held at ±32000, the scale
    // of volume 1.
    AudioStreamPtr s = Sfx::_tone(300, 0.05, "sine", 5.0);
    int lo = 0, hi = 0;
    for (size_t i = 0; i < s->frame_count(); ++i) {
      lo = std::min<int>(lo, s->sample(i));
      hi = std::max<int>(hi, s->sample(i));
    }
    CHECK(hi == 32000);
    CHECK(lo == -32000);
  }
  SUBCASE("the envelope falls to silence") {
    AudioStreamPtr s = Sfx::stream("chest");
    size_t n = s->frame_count();
    int early = 0, late = 0;
    for (size_t i = 0; i < n / 10; ++i) early = std::max(early, std::abs(s->sample(i)));
    // The last twentieth begins where the envelope is 0.05 to the power 2.2, about 0.0014, so even
    // full volume leaves less than 45 there.
    for (size_t i = n - n / 20; i < n; ++i) late = std::max(late, std::abs(s->sample(i)));
    CHECK(early > 10000);
    CHECK(late < 50);
  }
  SUBCASE("glides rise and fall by the table's ratio") {
    // Cycles near the start and the end of the tone, against freq and freq × slide.
    AudioStreamPtr up = Sfx::_tone(1000, 1.0, "sine", 0.5, 2.0);
    AudioStreamPtr down = Sfx::_tone(1000, 1.0, "sine", 0.5, 0.5);
    // Pitch moves in a straight line, so a window holds about the cycles of its middle. At 0.05 s
    // that is 1050 Hz, or 105 cycles in a tenth of a second; the window from 0.8 s has its middle
    // at 0.85 s, giving 1850 Hz upward and 575 Hz downward.
    const size_t w = 2205;  // a tenth of a second
    CHECK(crossings(*up, 0, w) / 2.0 == doctest::Approx(105).epsilon(0.05));    // ~1.05 kHz
    CHECK(crossings(*up, 17640, 17640 + w) / 2.0 == doctest::Approx(185).epsilon(0.05));
    CHECK(crossings(*down, 17640, 17640 + w) / 2.0 == doctest::Approx(57.5).epsilon(0.05));
  }
  SUBCASE("noise is fixed once made") {
    // The cache is what fixes the noise: _tone draws new random values on each call, so two calls
    // after one seed still differ.
    AudioStreamPtr hit = Sfx::stream("hit");
    CHECK(Sfx::stream("hit") == hit);
    seed_random(1);
    AudioStreamPtr a = Sfx::_tone(150, 0.1, "noise", 0.22, 0.7);
    AudioStreamPtr b = Sfx::_tone(150, 0.1, "noise", 0.22, 0.7);
    CHECK(a->data() != b->data());
  }
  SUBCASE("nonsense lengths give an empty sound") {
    // Turning NaN or a negative number of this size into an unsigned count is undefined in C++, so
    // such lengths have to be caught before the conversion.
    CHECK(Sfx::_tone(440, -1.0, "sine", 0.5)->frame_count() == 0);
    CHECK(Sfx::_tone(440, NAN, "sine", 0.5)->frame_count() == 0);
    CHECK(Sfx::_tone(440, 0.0, "tri", 0.5)->frame_count() == 0);
  }
}

TEST_CASE("the interface's, the dog's and the run's sounds are short, distinct and clean") {
  // The order matters: heard keeps it, and heard[6] below must be the coin tick, count.
  const char* wanted[] = {"sheet_open", "sheet_close", "tab", "buy", "equip", "chest_open", "count",
                          "confirm", "deny", "bark", "stumble", "whoosh", "warn"};
  REQUIRE(Sfx::layered_effects().size() == std::size(wanted));
  struct Heard {
    std::string name;
    double seconds, crossing_rate;
  };
  std::vector<Heard> heard;
  for (const char* name : wanted) {
    CAPTURE(name);
    AudioStreamPtr s = Sfx::stream(name);
    REQUIRE(s->frame_count() > 0);
    // Unknown names get the default tone of 1764 samples, so an effect missing from the table
    // shows up by that length.
    CHECK(s->frame_count() != Sfx::stream("no_such_effect_either")->frame_count());  // not the default tone
    CHECK(s->length() <= 0.6);
    int peak = 0;
    for (size_t i = 0; i < s->frame_count(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s->sample(i))));
    CHECK(peak > 2000);   // heard
    CHECK(peak < 30000);  // never clipped by its layers adding up
    // Each ends on silence: no click when it stops.
    CHECK(std::abs(s->sample(s->frame_count() - 1)) < 600);
    heard.push_back({name, s->length(), crossings(*s, 0, s->frame_count()) / s->length()});
  }
  // The coin tick is the shortest: a count plays it many times a second.
  for (const Heard& h : heard) CHECK(heard[6].seconds <= h.seconds);
  // No two alike in both length and pitch.
  for (size_t a = 0; a < heard.size(); ++a)
    for (size_t b = a + 1; b < heard.size(); ++b) {
      CAPTURE(heard[a].name);
      CAPTURE(heard[b].name);
      const bool same_length = std::fabs(heard[a].seconds - heard[b].seconds) < 0.01;
      const bool same_pitch = std::fabs(heard[a].crossing_rate / heard[b].crossing_rate - 1.0) < 0.1;
      CHECK_FALSE((same_length && same_pitch));
    }
}

TEST_CASE("setup makes six players and plays rotate strictly") {
  SceneTree tree;
  Node* host = tree.root()->add<Node>("host");
  Sfx::setup(host);
  REQUIRE(Sfx::players().size() == 6);
  CHECK(host->child_count() == 6);
  for (AudioPlayer* p : Sfx::players()) {
    REQUIRE(p);
    CHECK(p->parent() == host);
    CHECK(p->volume_db() == -6.0f);
  }
  // All named effects must be cached by now. The count can be higher, because unknown names asked
  // for by other tests stay in the cache.
  CHECK(Sfx::cached_count() >= Sfx::effects().size() + Sfx::layered_effects().size());

  // Seven different effects: each player shows which one it got last.
  const char* names[] = {"coin", "jump", "land", "hit", "chest", "claim", "tap"};
  // doctest runs this body again for each subcase while the index keeps counting, so slots are
  // worked out from start instead of from 0.
  uint64_t start = Sfx::next_index();
  for (const char* n : names) Sfx::play(n);
  CHECK(Sfx::next_index() == start + 7);
  const auto& players = Sfx::players();
  for (size_t i = 0; i < 7; ++i) {
    size_t slot = (start + i) % 6;
    // Seven plays share six slots: the seventh, tap, lands on the slot that coin had, so only i =
    // 0 is skipped.
    if (i < 6 && slot == (start + 6) % 6) continue;  // overwritten by the seventh play
    CAPTURE(i);
    CHECK(players[slot]->stream() == Sfx::stream(names[i]));
  }
  CHECK(players[start % 6]->play_count() == 2);
  CHECK(players[start % 6]->stream() == Sfx::stream("tap"));
  CHECK(players[start % 6]->playing());
  for (size_t k = 1; k < 6; ++k) CHECK(players[(start + k) % 6]->play_count() == 1);

  SUBCASE("an unknown name plays the default tone, cached under that name") {
    // The count grows by one only if nothing in the program has asked for this exact name before.
    size_t cached = Sfx::cached_count();
    Sfx::play("no_such_effect");
    CHECK(Sfx::cached_count() == cached + 1);
    AudioStreamPtr s = Sfx::stream("no_such_effect");
    CHECK(Sfx::cached_count() == cached + 1);
    CHECK(s->frame_count() == 1764);
    CHECK(s->sample(0) == 1000);
    CHECK(players[(start + 7) % 6]->stream() == s);
  }
  SUBCASE("setup again replaces the ring and keeps the cache") {
    AudioStreamPtr coin = Sfx::stream("coin");
    Node* other = tree.root()->add<Node>("other");
    Sfx::setup(other);
    CHECK(host->child_count() == 6);  // the old players stay with their host
    REQUIRE(Sfx::players().size() == 6);
    CHECK(Sfx::players()[0]->parent() == other);
    CHECK(Sfx::stream("coin") == coin);
  }
  SUBCASE("a freed host leaves a silent ring, not dangling players") {
    host->queue_free();
    tree.step(0.016f);
    for (AudioPlayer* p : Sfx::players()) CHECK(p == nullptr);
    // Eight plays go round all six slots, so each null entry is met.
    for (int i = 0; i < 8; ++i) Sfx::play("coin");
  }
}

// Runs in a program without any sound backend (see below).
TEST_CASE("sfx without device: child" * doctest::skip()) {
  SceneTree tree;
  Sfx::setup(tree.root());
  CHECK(Sfx::players().size() == 6);
  // Eight plays follow in a fresh program: slot 0 gets the first and the seventh, so its count is
  // 2 even though nothing can sound.
  for (int i = 0; i < 7; ++i) Sfx::play("coin");
  Sfx::play("unknown");
  CHECK(Sfx::players()[0]->play_count() == 2);
  CHECK_FALSE(Sfx::players()[0]->playing());
}

TEST_CASE("setup and play return quietly without a device") {
  std::string out;
  int rc = vr_test::rerun_self("ALSOFT_DRIVERS=no_such_backend", "sfx without device: child", out);
  INFO(out);
  CHECK(rc == 0);
  CHECK(vr_test::count_lines_with(out, "WARNING") == 1);
}

// Plays "coin" into the recording backend (see below).
TEST_CASE("sfx recording: child" * doctest::skip()) {
  REQUIRE(AudioDevice::available());
  SceneTree tree;
  Sfx::setup(tree.root());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Sfx::play("coin");
  // The tone lasts 0.1 s; with the wait before it the recording runs for about half a second, more
  // than the quarter second the parent test asks for.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  AudioDevice::close();  // finishes the file
}


TEST_CASE("coin reaches the output: about 0.1 s at the expected level") {
  std::string dir = vr_test::make_temp_dir("sfx_wave");
  std::string wav = dir + "/out.wav";
  REQUIRE(write_file_atomic(dir + "/alsoft.conf",
                            "[general]\nfrequency=22050\nchannels=mono\nsample-type=int16\n[wave]\nfile=" + wav + "\n"));
  std::string out;
  int rc = vr_test::rerun_self("ALSOFT_DRIVERS=wave ALSOFT_CONF='" + dir + "/alsoft.conf'", "sfx recording: child", out);
  INFO(out);
  REQUIRE(rc == 0);
  auto bytes = read_file(wav);
  REQUIRE(bytes);
  const vr_test::WaveFile wave = vr_test::parse_wave(*bytes);
  const int rate = wave.rate;
  const std::vector<int16_t>& pcm = wave.samples;
  REQUIRE(rate == 22050);
  REQUIRE(wave.channels == 1);
  REQUIRE(pcm.size() > 22050 / 4);

  // With nothing above the threshold, first stays at the end and last at 0, so silence fails the
  // check after the loop.
  size_t first = pcm.size(), last = 0;
  int peak = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    int a = std::abs(static_cast<int>(pcm[i]));
    peak = std::max(peak, a);
    // From a peak near 3272 the envelope takes the tone below 8 at about 93 % of its length, so
    // roughly 0.093 s of the 0.1 s is measured.
    if (a > 8) {
      first = std::min(first, i);
      last = i;
    }
  }
  REQUIRE(first < last);
  double seconds = static_cast<double>(last - first) / rate;
  int cycles = 0;
  for (size_t i = first + 1; i <= last; ++i) cycles += (pcm[i - 1] < 0) != (pcm[i] < 0);
  double hz = cycles / 2.0 / seconds;
  INFO("coin: " << seconds << " s, peak " << peak << ", " << hz << " Hz");
  // The envelope drops under the threshold a little before the tone's 0.1 s end.
  CHECK(seconds > 0.085);
  CHECK(seconds <= 0.101);
  CHECK(hz > 1180);  // the glide from 1180 Hz toward 1829 Hz
  CHECK(hz < 1829);
  // Square wave 0.6 × volume 0.34 × 32000 at -6 dB.
  const double expected = 0.6 * 0.34 * 32000 * std::pow(10.0, -6.0 / 20.0);
  CHECK(peak == doctest::Approx(expected).epsilon(0.15));
}
