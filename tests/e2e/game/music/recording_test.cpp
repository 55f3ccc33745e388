// The game's sound as a player hears it: the real binary plays the hall and a run at the
// wall clock's pace while OpenAL Soft's recording backend writes what it mixes to a
// wave file. The game prints "MUSIC theme=" and "MUSIC sting=" with the device's clock,
// which places the hall, the run and the crash in the recording.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/song.h"
#include "engine/audio/song_player.h"
#include "engine/core/files.h"
#include "game/music/music.h"
#include "game/music/music_themes.h"
#include "tests/support/test_support.h"
#include "tests/support/wave_file.h"

using vr::synth::Song;

namespace {

// What "carries sound" means below: a 100 ms window at least this loud (RMS, dB full scale).
constexpr double SOUNDING_DB = -45.0;
constexpr double SILENT_DB = -70.0;

struct Recording {
  vr_test::WaveFile wave;
  std::string out;
  double hall_at = -1.0, run_at = -1.0, crash_at = -1.0;  // device clock, seconds
};

double clock_after(const std::string& out, const std::string& what) {
  const size_t at = out.find("MUSIC " + what + " clock=");
  if (at == std::string::npos) return -1.0;
  return std::atof(out.c_str() + out.find("clock=", at) + 6);
}

// The hall for five seconds, the run's gate for two and a half, then a run to its crash.
constexpr const char* HALL_AND_RUN =
    "frames 5\ntap enter\nuntil LOBBY 300\nrealtime on\nframes 300\ntap play\nuntil RUN 40\nframes 150\n"
    "swipe 360 900 360 700\nuntil_result 3000\nframes 60\n";

Recording record(const std::string& tag, const std::string& settings, const std::string& script = HALL_AND_RUN) {
  Recording r;
  const std::string dir = vr_test::make_temp_dir(tag);
  const std::string wav = dir + "/out.wav";
  REQUIRE(vr::make_dirs(dir + "/profile"));
  REQUIRE(vr::write_file_atomic(dir + "/profile/vesko_save.json", R"({"settings":)" + settings + "}"));
  REQUIRE(vr::write_file_atomic(dir + "/alsoft.conf",
                                "[general]\nfrequency=22050\nchannels=stereo\nsample-type=int16\n[wave]\nfile=" + wav + "\n"));
  REQUIRE(vr::write_file_atomic(dir + "/play.txt", script));
  const int rc = vr_test::run_command("VZ_SEED=3 ALSOFT_DRIVERS=wave ALSOFT_CONF='" + dir + "/alsoft.conf' " +
                                          vr_test::binary_dir() + "/vesko_run -- --script=" + dir +
                                          "/play.txt --profiledir=" + dir + "/profile 2>/dev/null",
                                      r.out);
  CHECK(rc == 0);
  CHECK(r.out.find("SCRIPT FAILED") == std::string::npos);
  auto bytes = vr::read_file(wav);
  REQUIRE(bytes);
  r.wave = vr_test::parse_wave(*bytes);
  REQUIRE(r.wave.rate == 22050);  // the music's own rate: what the game made, sample for sample
  REQUIRE(r.wave.channels == 2);
  r.hall_at = clock_after(r.out, "theme=hall");
  r.run_at = clock_after(r.out, "theme=station_dusk");
  r.crash_at = clock_after(r.out, "sting=crash");
  REQUIRE(r.hall_at >= 0.0);
  REQUIRE(r.run_at > r.hall_at + 1.0);
  if (script == HALL_AND_RUN) {
    REQUIRE(r.run_at > r.hall_at + 4.0);
    REQUIRE(r.crash_at > r.run_at + 3.0);
  }
  return r;
}

// Both channels' mean square over [from, to) seconds, in dB full scale.
double level_db(const vr_test::WaveFile& w, double from, double to) {
  const size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate), b = std::min(w.frames(), static_cast<size_t>(to * w.rate));
  double sum = 0.0;
  for (size_t i = 2 * a; i < 2 * b; ++i) sum += static_cast<double>(w.samples[i]) * w.samples[i];
  return 10.0 * std::log10(sum / std::max<double>(1.0, 2.0 * (b - a)) / (32768.0 * 32768.0) + 1e-20);
}

// The 100 ms windows of [from, to) seconds, loudest last.
std::vector<double> windows(const vr_test::WaveFile& w, double from, double to) {
  std::vector<double> out;
  for (double t = from; t + 0.1 <= to; t += 0.1) out.push_back(level_db(w, t, t + 0.1));
  std::sort(out.begin(), out.end());
  return out;
}

double share_sounding(const std::vector<double>& levels) {
  return static_cast<double>(std::count_if(levels.begin(), levels.end(), [](double db) { return db > SOUNDING_DB; })) /
         static_cast<double>(std::max<size_t>(1, levels.size()));
}

// The share of the power in each of 24 bands from 40 Hz to 10 kHz, equally wide in pitch.
std::vector<double> spectrum(const vr_test::WaveFile& w, double from, double to) {
  constexpr size_t N = 4096;
  constexpr int BANDS = 24;
  std::vector<double> bands(BANDS, 0.0);
  for (size_t at = static_cast<size_t>(from * w.rate); at + N <= static_cast<size_t>(to * w.rate); at += N) {
    std::vector<std::complex<double>> x(N);
    for (size_t i = 0; i < N; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / N);
      x[i] = hann * (w.samples[2 * (at + i)] + w.samples[2 * (at + i) + 1]);
    }
    for (size_t i = 1, j = 0; i < N; ++i) {  // an in-place radix-2 transform
      size_t bit = N >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= N; len <<= 1) {
      const std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
      for (size_t i = 0; i < N; i += len) {
        std::complex<double> t = 1.0;
        for (size_t k = 0; k < len / 2; ++k, t *= turn) {
          const auto u = x[i + k], v = x[i + k + len / 2] * t;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
        }
      }
    }
    for (size_t k = 1; k < N / 2; ++k) {
      const double hz = static_cast<double>(k) * w.rate / N;
      const int band = static_cast<int>(std::floor(std::log(hz / 40.0) / std::log(10000.0 / 40.0) * BANDS));
      if (band >= 0 && band < BANDS) bands[static_cast<size_t>(band)] += std::norm(x[k]);
    }
  }
  double total = 0.0;
  for (double b : bands) total += b;
  for (double& b : bands) b /= std::max(total, 1e-20);
  return bands;
}

// How far apart two spectra are: the mean difference of their bands' shares, in dB.
double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0.0;
  for (size_t i = 0; i < a.size(); ++i) d += std::fabs(10.0 * std::log10((a[i] + 1e-12) / (b[i] + 1e-12)));
  return d / static_cast<double>(a.size());
}

}  // namespace

TEST_CASE("the hall and a run are filled with music, their own, and the crash's sting lands on the crash") {
  const Recording r = record("music_rec", R"({"effects_volume":0})");
  INFO("hall at " << r.hall_at << " s, run at " << r.run_at << " s, crash at " << r.crash_at << " s");
  // The hall: the seconds before the play button, the music at full tilt.
  const double hall_from = r.run_at - 4.5, hall_to = r.run_at - 0.1;
  // The run: once the crossfade is over, up to the crash.
  const double run_from = r.run_at + 3.0, run_to = r.crash_at - 0.05;
  const auto hall = windows(r.wave, hall_from, hall_to), run = windows(r.wave, run_from, run_to);
  REQUIRE(hall.size() >= 40);
  REQUIRE(run.size() >= 10);
  INFO("hall windows: quietest " << hall.front() << " dB, loudest " << hall.back() << " dB");
  INFO("run windows: quietest " << run.front() << " dB, loudest " << run.back() << " dB");
  CHECK(share_sounding(hall) >= 0.95);
  CHECK(share_sounding(run) >= 0.95);

  // The hall's spectrum and the run's differ by far more than the run's two halves do.
  const double mid = (run_from + run_to) / 2.0;
  const double run_to_run = distance(spectrum(r.wave, run_from, mid), spectrum(r.wave, mid, run_to));
  const double hall_to_run = distance(spectrum(r.wave, hall_from, hall_to), spectrum(r.wave, run_from, run_to));
  INFO("spectra apart (mean dB over the bands): run to run " << run_to_run << ", hall to run " << hall_to_run);
  CHECK(hall_to_run > 3.0);
  CHECK(hall_to_run > 2.0 * run_to_run);

  // The sting's onset: where the recording matches the crash sting best, found by
  // correlating with the sting as the synthesizer makes it.
  const Song sting = game::sting_for(game::crash_sting(), *game::find_theme("station_dusk"));
  const std::vector<float> made = vr::synth::render_song(sting, vr::synth::expand(sting, game::Music::RATE), 0.3);
  std::vector<double> mark(made.size() / 2);
  for (size_t i = 0; i < mark.size(); ++i) mark[i] = made[2 * i] + made[2 * i + 1];
  double best = -1.0, onset = -1.0;
  for (double t = r.crash_at - 0.15; t < r.crash_at + 0.25; t += 1.0 / r.wave.rate) {
    const size_t at = static_cast<size_t>(t * r.wave.rate);
    if (at + mark.size() > r.wave.frames()) break;
    double dot = 0.0, heard = 0.0, want = 0.0;
    for (size_t i = 0; i < mark.size(); ++i) {
      const double v = static_cast<double>(r.wave.samples[2 * (at + i)]) + r.wave.samples[2 * (at + i) + 1];
      dot += v * mark[i];
      heard += v * v;
      want += mark[i] * mark[i];
    }
    const double c = dot / std::sqrt(std::max(heard * want, 1e-20));
    if (c > best) {
      best = c;
      onset = t;
    }
  }
  INFO("the sting matches best " << onset - r.crash_at << " s after the crash frame (correlation " << best << ")");
  CHECK(best > 0.5);
  CHECK(std::fabs(onset - r.crash_at) <= 0.05);
}

TEST_CASE("with the music muted only the effects are heard") {
  const Recording r = record("music_mute", R"({"music_volume":0})");
  // The hall has nothing but its music: silence, up to the play button's tap (a frame or
  // a few before the run's theme starts, more on a loaded machine).
  const auto hall = windows(r.wave, r.run_at - 4.5, r.run_at - 1.0);
  REQUIRE_FALSE(hall.empty());
  INFO("hall's loudest window " << hall.back() << " dB");
  CHECK(hall.back() < SILENT_DB);
  // The run has its footsteps and the crash, and silence between the steps.
  const auto run = windows(r.wave, r.run_at + 3.0, r.crash_at + 0.4);
  REQUIRE_FALSE(run.empty());
  INFO("run windows: quietest " << run.front() << " dB, loudest " << run.back() << " dB");
  CHECK(run.back() > SOUNDING_DB);
  CHECK(run.front() < SILENT_DB);
}

TEST_CASE("the sound switch off silences the music and the effects alike") {
  const Recording r = record("music_off", R"({"sound":false})",
                             "frames 5\ntap enter\nuntil LOBBY 300\nrealtime on\nframes 90\ntap play\nuntil RUN 40\n"
                             "frames 30\nswipe 360 900 360 700\nframes 20\nswipe 360 900 360 700\nframes 120\n");
  const auto all = windows(r.wave, 0.0, static_cast<double>(r.wave.frames()) / r.wave.rate);
  REQUIRE(all.size() > 30);
  INFO("loudest window " << all.back() << " dB");
  CHECK(all.back() < SILENT_DB);
}
