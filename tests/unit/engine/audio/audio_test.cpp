/*
 * Checks sounds from raw samples through Ogg Vorbis to playback, with no need for audio hardware.
 * sine, le_bytes and short_sound make the input, and players are driven inside a real SceneTree.
 * The backend is read from ALSOFT_DRIVERS once per process, so the silent one is set during static
 * initialization. The case without any device needs a process of its own: a skipped test case
 * holds its checks, and the last test runs it through rerun_self and judges its exit code and
 * output.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "tests/support/test_support.h"
#include "tests/unit/engine/audio/rerun_self.h"

using namespace vr;

namespace {

// Run directly, the program still gets the silent mixer the test suite uses.
const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

std::vector<int16_t> sine(double hz, double seconds, int rate, double amp) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
  // An amplitude of 1 peaks at 32767, so the 0.5 used below stays near 16383 and cannot overflow
  // 16 bits.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(amp * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate));
  return out;
}

std::vector<uint8_t> le_bytes(std::initializer_list<int> samples) {
  std::vector<uint8_t> b;
  for (int s : samples) {
    // Going through uint16_t keeps the bit pattern and makes the shift bring in zeros: -32768
    // becomes 0x8000 and is stored as 00 80.
    auto u = static_cast<uint16_t>(static_cast<int16_t>(s));
    b.push_back(static_cast<uint8_t>(u & 0xff));
    b.push_back(static_cast<uint8_t>(u >> 8));
  }
  return b;
}

AudioStreamPtr short_sound(double seconds = 0.5) {
  auto pcm = sine(440, seconds, 22050, 0.5);
  std::vector<uint8_t> bytes(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    auto u = static_cast<uint16_t>(pcm[i]);
    bytes[2 * i] = static_cast<uint8_t>(u & 0xff);
    bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return std::make_shared<AudioStream>(std::move(bytes), 22050, 1);
}

}  // namespace

TEST_CASE("PCM sounds read little-endian 16-bit samples and know their length") {
  // setenv does not overwrite and still returns 0 when the variable exists. That lets rerun_self
  // choose another backend for its child process.
  REQUIRE(null_backend);
  AudioStream s(le_bytes({1000, -1, -32768, 32767}), 22050);
  CHECK(s.frame_count() == 4);
  CHECK(s.data()[0] == 0xe8);  // 1000 = 0x03e8, low byte first
  CHECK(s.data()[1] == 0x03);
  CHECK(s.sample(0) == 1000);
  CHECK(s.sample(1) == -1);
  CHECK(s.sample(2) == -32768);
  CHECK(s.sample(3) == 32767);
  CHECK(s.sample(4) == 0);  // past the end
  CHECK(s.length() == doctest::Approx(4.0 / 22050));

  SUBCASE("a partial frame is dropped") {
    // Three samples and a stray byte are 7 bytes. A stereo frame takes 4, so one frame remains and
    // the other 3 bytes go.
    auto bytes = le_bytes({5, 6, 7});
    bytes.push_back(0x12);
    AudioStream stereo(std::move(bytes), 44100, 2);
    CHECK(stereo.frame_count() == 1);
    CHECK(stereo.sample(0, 1) == 6);
    CHECK(stereo.sample(0, 2) == 0);
  }
  SUBCASE("an impossible layout falls back to 22050 Hz mono") {
    AudioStream odd(le_bytes({1, 2}), 0, 7);
    CHECK(odd.mix_rate() == 22050);
    CHECK(odd.channels() == 1);
    CHECK(odd.frame_count() == 2);
  }
}

TEST_CASE("Ogg Vorbis round trip keeps length, rate and signal") {
  auto pcm = sine(440, 1.0, 22050, 0.5);
  std::string ogg = encode_ogg_vorbis(pcm, 22050, 0.5f, 7);
  REQUIRE(ogg.size() > 100);
  CHECK(ogg.compare(0, 4, "OggS") == 0);
  CHECK(encode_ogg_vorbis(pcm, 22050, 0.5f, 7) == ogg);  // deterministic

  AudioStreamPtr s = decode_ogg(ogg);
  REQUIRE(s);
  CHECK(s->mix_rate() == 22050);
  CHECK(s->channels() == 1);
  CHECK(s->frame_count() == pcm.size());
  double err = 0, power = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Samples are compared at equal positions, so a shift counts as error too: one sample late at
    // 440 Hz is 0.125 radians, an error ratio near 0.016, already over the limit.
    double d = static_cast<double>(s->sample(i)) - pcm[i];
    err += d * d;
    power += static_cast<double>(pcm[i]) * pcm[i];
  }
  CHECK(err / power < 0.01);  // better than 20 dB signal to noise

  SUBCASE("broken data is refused or cut, never a crash") {
    CHECK_FALSE(decode_ogg("not an ogg file"));
    CHECK_FALSE(decode_ogg(""));
    // Noise fills several pages; a file cut inside its last page keeps the pages before.
    std::vector<int16_t> hiss(22050 * 2);
    uint32_t x = 1;
    // The unsigned product wraps by definition, which makes the noise repeatable. Its upper 16
    // bits, less 32768, span the whole sample range.
    for (auto& v : hiss) v = static_cast<int16_t>(((x = x * 1664525u + 1013904223u) >> 16) - 32768);
    std::string long_ogg = encode_ogg_vorbis(hiss, 22050, 0.5f, 3);
    size_t last_page = long_ogg.rfind("OggS");
    // A page must start at or after byte 4000 and before the last one. If the search finds nothing
    // it returns npos, the largest size_t, and the check fails as well.
    REQUIRE(last_page > long_ogg.find("OggS", 4000));
    AudioStreamPtr partial = decode_ogg(long_ogg.substr(0, last_page + 100));
    REQUIRE(partial);
    CHECK(partial->frame_count() > hiss.size() / 4);
    CHECK(partial->frame_count() < hiss.size());
    std::string flipped = ogg;
    // Every seventh byte of the second half changes; the first half stays intact. The decoder may
    // refuse this or return a stream, but not one longer than the original.
    for (size_t i = ogg.size() / 2; i < ogg.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    AudioStreamPtr damaged = decode_ogg(flipped);
    if (damaged) CHECK(damaged->frame_count() <= pcm.size());
  }
  SUBCASE("files") {
    std::string dir = vr_test::make_temp_dir("ogg");
    CHECK_FALSE(load_ogg(dir + "/missing.ogg"));
    REQUIRE(write_file_atomic(dir + "/tone.ogg", ogg));
    AudioStreamPtr loaded = load_ogg(dir + "/tone.ogg");
    REQUIRE(loaded);
    CHECK(loaded->frame_count() == pcm.size());
  }
}

TEST_CASE("players play, restart, stop and go quiet when they leave the tree") {
  REQUIRE(AudioDevice::available());  // the silent mixer of the test suite
  SceneTree tree;
  auto* p = tree.root()->add<AudioPlayer>("p");
  CHECK_FALSE(p->playing());
  p->play();  // no sound yet: nothing
  CHECK(p->play_count() == 0);

  AudioStreamPtr sound = short_sound();
  p->set_stream(sound);
  p->set_volume_db(-6.0f);
  p->set_pitch_scale(1.5f);
  p->play();
  CHECK(p->playing());
  CHECK(p->play_count() == 1);
  p->play();  // restarting from the beginning keeps it playing
  CHECK(p->playing());
  p->stop();
  CHECK_FALSE(p->playing());

  p->play();
  p->set_stream(short_sound());  // a new sound cuts the old one off
  CHECK_FALSE(p->playing());

  // doctest runs the test from the top for each subcase, so each starts with a stopped player that
  // holds a fresh sound.
  SUBCASE("pitch and volume stay usable") {
    p->set_pitch_scale(0.0f);
    CHECK(p->pitch_scale() > 0.0f);
    // Any comparison with NaN is false, so the next check also fails if NaN was stored.
    p->set_pitch_scale(NAN);
    CHECK(p->pitch_scale() > 0.0f);
    p->set_volume_db(INFINITY);
    CHECK(std::isfinite(p->volume_db()));
    p->play();
    CHECK(p->playing());
  }
  SUBCASE("leaving the tree stops the sound, freeing tells the holders") {
    p->play();
    REQUIRE(p->playing());
    bool told = false;
    p->freed.connect([&] { told = true; });
    // remove_child hands over ownership, so p stays valid until the reset. The sound has to stop
    // on leaving the tree, before the node is destroyed.
    std::unique_ptr<Node> detached = tree.root()->remove_child(p);
    CHECK_FALSE(p->playing());
    detached.reset();
    CHECK(told);
  }
  SUBCASE("an empty sound plays nothing") {
    p->set_stream(std::make_shared<AudioStream>(std::vector<uint8_t>{}, 22050));
    p->play();
    CHECK_FALSE(p->playing());
  }
}

TEST_CASE("decibels") {
  CHECK(db_to_linear(0) == doctest::Approx(1.0));
  CHECK(db_to_linear(-6) == doctest::Approx(0.501).epsilon(0.001));
  CHECK(db_to_linear(-9) == doctest::Approx(0.355).epsilon(0.001));
}

// Runs in a program whose sound backend does not exist (see the next test).
TEST_CASE("without device: child" * doctest::skip()) {
  CHECK_FALSE(AudioDevice::available());
  CHECK_FALSE(AudioDevice::is_open());
  CHECK(AudioDevice::device_name().empty());
  SceneTree tree;
  auto* p = tree.root()->add<AudioPlayer>();
  p->set_stream(short_sound());
  p->set_volume_db(-6);
  p->set_pitch_scale(2);
  p->play();
  // The call is counted because a sound was set, although nothing can be heard; without a sound,
  // play() is not counted.
  CHECK(p->play_count() == 1);
  CHECK_FALSE(p->playing());
  p->stop();
  tree.root()->add<AudioPlayer>()->play();
}

TEST_CASE("without a device every call is a quiet no-op and one warning") {
  std::string out;
  // The name must match the skipped test case exactly. A filter that matches nothing also exits
  // with 0, so the warning counts below are what show that the child ran.
  int rc = vr_test::rerun_self("ALSOFT_DRIVERS=no_such_backend", "without device: child", out);
  INFO(out);
  CHECK(rc == 0);
  CHECK(vr_test::count_lines_with(out, "WARNING") == 1);
  CHECK(vr_test::count_lines_with(out, "audio: no output device") == 1);
}
