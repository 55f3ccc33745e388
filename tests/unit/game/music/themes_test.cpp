// The composition itself: every theme and sting reads without mistakes, lasts about a
// minute, loops without a click, stays in its key, and no two themes are alike.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/song.h"
#include "engine/audio/song_player.h"
#include "game/music/music.h"
#include "game/music/music_themes.h"

using namespace vr::synth;
using game::music_themes;

namespace {

constexpr float RATE = 22050.0f;

double rms_db(const std::vector<float>& l, const std::vector<float>& r, size_t from, size_t n) {
  double sum = 0.0;
  for (size_t i = from; i < from + n; ++i) sum += l[i] * l[i] + r[i] * r[i];
  return 10.0 * std::log10(sum / static_cast<double>(2 * n) + 1e-20);
}

// Each pitch the melody moves by, and when: the tune's shape whatever its key.
std::vector<std::pair<int, uint32_t>> melody_shape(const Score& sc) {
  std::vector<std::pair<int, uint32_t>> shape;
  int last = -1;
  for (const NoteEvent& e : sc.events) {
    if (e.voice != Voice::Lead) continue;
    if (last >= 0) shape.emplace_back(e.note - last, static_cast<uint32_t>(std::lround(e.at / sc.rate * 8.0)));
    last = e.note;
  }
  return shape;
}

void check_in_key(const Song& song, const Score& sc) {
  std::set<int> scale;
  for (int step : song.scale.steps) scale.insert(((song.tonic + step) % 12 + 12) % 12);
  int outside = 0;
  for (const NoteEvent& e : sc.events)
    if (e.voice != Voice::Drums && !scale.count(e.note % 12)) ++outside;
  CHECK(outside == 0);
}

}  // namespace

TEST_CASE("every theme reads cleanly, lasts about a minute and stays in its key") {
  REQUIRE(music_themes().size() == 5);
  for (const Song& song : music_themes()) {
    CAPTURE(song.id);
    const Score sc = expand(song, RATE);
    CHECK(sc.errors.empty());
    CHECK(sc.seconds() > 50.0);
    CHECK(sc.seconds() < 70.0);
    check_in_key(song, sc);
    // Every layer has something to play, so each fade of the mix is heard.
    std::set<Stem> stems;
    for (const NoteEvent& e : sc.events) stems.insert(e.stem);
    CHECK(stems.size() == STEM_COUNT);
    // The stings, moved into the theme's key, stay in it too.
    for (const Song* sting : {&game::crash_sting(), &game::best_sting()}) {
      const Song in_key = game::sting_for(*sting, song);
      const Score ssc = expand(in_key, RATE);
      CHECK(ssc.errors.empty());
      check_in_key(in_key, ssc);
    }
  }
}

TEST_CASE("every theme loops without a click: its last and first 10 ms match in level") {
  for (const Song& song : music_themes()) {
    CAPTURE(song.id);
    const Score sc = expand(song, RATE);
    // The loop's end as it sounds in play: the few seconds before it played through,
    // then straight on into the start.
    SongPlayer player(RATE);
    player.start(song, sc);
    const size_t lead_in = static_cast<size_t>(8.0f * RATE), ten_ms = static_cast<size_t>(RATE / 100.0f);
    player.seek(sc.loop_frames - static_cast<uint32_t>(lead_in));
    std::vector<float> l(lead_in + ten_ms, 0.0f), r(lead_in + ten_ms, 0.0f);
    player.render_add(l.data(), r.data(), l.size(), 1.0f);
    CHECK(player.loops() == 1);
    const double last = rms_db(l, r, lead_in - ten_ms, ten_ms);
    const double first = rms_db(l, r, lead_in, ten_ms);
    INFO("last 10 ms " << last << " dB, first 10 ms " << first << " dB");
    CHECK(last > -45.0);  // the music still sounds across the join
    CHECK(std::fabs(first - last) < 5.0);
    // No jump from one sample to the next at the join beyond what the music does.
    double largest = 0.0;
    for (size_t i = lead_in - ten_ms; i < lead_in + ten_ms - 1; ++i) largest = std::max(largest, static_cast<double>(std::fabs(l[i + 1] - l[i])));
    CHECK(std::fabs(l[lead_in] - l[lead_in - 1]) <= largest);
  }
}

TEST_CASE("no two themes are alike") {
  const auto& themes = music_themes();
  std::set<std::string> ids;
  for (size_t a = 0; a < themes.size(); ++a) {
    ids.insert(themes[a].id);
    const auto shape_a = melody_shape(expand(themes[a], RATE));
    for (size_t b = a + 1; b < themes.size(); ++b) {
      CAPTURE(themes[a].id);
      CAPTURE(themes[b].id);
      const Song& x = themes[a];
      const Song& y = themes[b];
      // Tempo, key and mode together tell every pair apart...
      CHECK(std::make_tuple(x.bpm, x.tonic % 12, x.scale.steps) != std::make_tuple(y.bpm, y.tonic % 12, y.scale.steps));
      // ...and no tune is another's moved to a new key or tempo: most of its steps differ.
      const auto shape_b = melody_shape(expand(y, RATE));
      size_t same = 0;
      for (size_t i = 0; i < std::min(shape_a.size(), shape_b.size()); ++i) same += shape_a[i].first == shape_b[i].first;
      CHECK(same < std::min(shape_a.size(), shape_b.size()) / 2);
    }
  }
  CHECK(ids.size() == themes.size());
  CHECK(game::find_theme("hall") == &themes[0]);
  for (const char* map : {"station_dusk", "daylight", "night", "desert"}) CHECK(game::theme_for_map(map) == map);
  CHECK(game::theme_for_map("nowhere") == "station_dusk");
  CHECK(game::theme_for_map("hall") == "station_dusk");
}
