#pragma once
// Every profile test gets its own empty data directory, so a save written by one test
// never reaches another, and no developer switch leaks in from the environment.

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "tests/support/test_support.h"

struct ProfileDir {
  std::string dir = vr_test::make_temp_dir("profile");

  ProfileDir() {
    vr::set_user_data_dir_override(dir);
    unsetenv("VZ_MAP");
  }
  ~ProfileDir() {
    vr::set_user_data_dir_override("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string save_path() const { return dir + "/" + game::GameData::SAVE_FILE; }
  bool saved() const { return vr::file_exists(save_path()); }
  void forget_save() const { std::filesystem::remove(save_path()); }
  void write_save(const std::string& text) const { vr::write_file_atomic(save_path(), text); }
  std::string read_save() const { return vr::read_file(save_path()).value_or(""); }
};

// The files in `dir` whose names start with `prefix`.
inline std::vector<std::string> files_starting(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
  }
  return out;
}

// Writes the bytes as they are, the way anything but the game might.
inline void write_raw(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// A profile as the program makes it at start-up: constructed, then loaded.
inline game::GameData loaded_profile() {
  game::GameData gd;
  gd.load_game();
  return gd;
}

// While alive, no file this process writes may grow past `bytes` (writes fail with
// EFBIG instead of raising SIGXFSZ).
struct FileSizeLimit {
  rlimit old{};
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};
