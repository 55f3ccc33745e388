// What a save and a load cost: a save happens on the game thread after every booked
// run, buy, equip, chest and claim, so it should stay well under a frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_support.h"
#include "engine/core/files.h"
#include "game/data/game_data.h"

namespace {

struct BenchDir {
  std::string dir = (std::filesystem::temp_directory_path() / "vr_bench_data").string();
  BenchDir() {
    std::filesystem::create_directories(dir);
    vr::set_user_data_dir_override(dir);
  }
  ~BenchDir() {
    vr::set_user_data_dir_override("");
    std::filesystem::remove_all(dir);
  }
};

game::GameData busy_profile() {
  game::GameData gd;
  gd.load_game();
  gd.gold = 123456;
  for (const auto& e : gd.CHARACTERS) gd.owned["characters:" + e.id] = true;
  gd.missions.set("run500", game::MissionState{730, true, true});
  return gd;
}

void BM_save_game(benchmark::State& state) {
  BenchDir dir;
  game::GameData gd = busy_profile();
  for (auto _ : state) benchmark::DoNotOptimize(gd.save_game());
}
BENCHMARK(BM_save_game)->Unit(benchmark::kMicrosecond);

void BM_save_text_only(benchmark::State& state) {
  BenchDir dir;
  game::GameData gd = busy_profile();
  for (auto _ : state) benchmark::DoNotOptimize(vr::dump_json(gd.save_object()));
}
BENCHMARK(BM_save_text_only)->Unit(benchmark::kMicrosecond);

void BM_construct_and_load(benchmark::State& state) {
  BenchDir dir;
  busy_profile().save_game();
  for (auto _ : state) {
    game::GameData gd;
    gd.load_game();
    benchmark::DoNotOptimize(gd.gold);
  }
}
BENCHMARK(BM_construct_and_load)->Unit(benchmark::kMicrosecond);

// A save grown without bound (edited by hand, or by a future version): loading stays
// linear in the file's size.
void BM_load_100k_missions(benchmark::State& state) {
  BenchDir dir;
  game::GameData big = busy_profile();
  for (int i = 0; i < 100000; ++i)
    big.missions.set("extra_" + std::to_string(i), game::MissionState{i, i % 3 == 0, i % 7 == 0});
  big.save_game();
  for (auto _ : state) {
    game::GameData gd;
    gd.load_game();
    benchmark::DoNotOptimize(gd.missions.size());
  }
}
BENCHMARK(BM_load_100k_missions)->Unit(benchmark::kMillisecond);

void BM_load_100k_owned(benchmark::State& state) {
  BenchDir dir;
  game::GameData big = busy_profile();
  for (int i = 0; i < 100000; ++i) big.owned["trains:extra_" + std::to_string(i)] = true;
  big.save_game();
  for (auto _ : state) {
    game::GameData gd;
    gd.load_game();
    benchmark::DoNotOptimize(gd.owned.size());
  }
}
BENCHMARK(BM_load_100k_owned)->Unit(benchmark::kMillisecond);

// Files built to cost far more than their size are refused (and kept aside) quickly.
void refuse_each(benchmark::State& state, const std::string& text) {
  BenchDir dir;
  vr_bench::QuietStderr quiet;
  const std::string path = vr::user_data_path(game::GameData::SAVE_FILE);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir.dir);
    std::filesystem::create_directories(dir.dir);
    vr::write_file_atomic(path, text);
    state.ResumeTiming();
    game::GameData gd;
    gd.load_game();
    benchmark::DoNotOptimize(gd.gold);
  }
}

void BM_refuse_16mb_nesting_bomb(benchmark::State& state) {
  refuse_each(state, std::string(game::GameData::MAX_SAVE_BYTES - 1, '['));
}
BENCHMARK(BM_refuse_16mb_nesting_bomb)->Unit(benchmark::kMillisecond);

void BM_refuse_16mb_of_empty_arrays(benchmark::State& state) {
  std::string text = "{\"owned\":[[]";
  while (text.size() + 6 < game::GameData::MAX_SAVE_BYTES) text += ",[]";
  refuse_each(state, text + "]}");
}
BENCHMARK(BM_refuse_16mb_of_empty_arrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
