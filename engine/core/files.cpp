#include "engine/core/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace vr {

std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

AtomicWriter::AtomicWriter(std::string path) : path_(std::move(path)), temp_(path_ + ".tmp") {}

AtomicWriter::~AtomicWriter() {
  if (staged_) std::remove(temp_.c_str());
}

bool AtomicWriter::stage(const std::string& data) {
  int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    log_warn("cannot write " + temp_ + ": " + std::strerror(errno));
    return false;
  }
  staged_ = true;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log_warn("cannot write " + temp_ + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    log_warn("cannot flush " + temp_ + ": " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    log_warn("cannot close " + temp_ + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

bool AtomicWriter::commit() {
  if (!staged_) return false;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    log_warn("cannot replace " + path_ + ": " + std::strerror(errno));
    return false;
  }
  staged_ = false;
  return true;
}

bool write_file_atomic(const std::string& path, const std::string& data) {
  AtomicWriter w(path);
  return w.stage(data) && w.commit();
}

static std::string& data_dir_override() {
  static std::string dir;
  return dir;
}

void set_user_data_dir_override(const std::string& dir) { data_dir_override() = dir; }

static std::string with_slash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string user_data_dir() {
  if (!data_dir_override().empty()) {
    make_dirs(data_dir_override());
    return with_slash(data_dir_override());
  }
  static std::string cached;
  if (cached.empty()) {
    char* p = SDL_GetPrefPath("", "vesko");
    if (p) {
      cached = p;
      SDL_free(p);
    } else {
      log_warn(std::string("no per-user data directory: ") + SDL_GetError() + "; using the working directory");
      cached = "./";
    }
  }
  return cached;
}

std::string user_data_path(const std::string& file_name) { return user_data_dir() + file_name; }

static std::string& data_root_store() {
  static std::string root;
  return root;
}

void set_data_root(const std::string& dir) { data_root_store() = with_slash(dir); }

static std::string find_data_root() {
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  if (base.empty()) return "./";
  std::error_code ec;
  // Build tree: data folders sit beside the executable.
  if (fs::is_directory(base + "shaders", ec) || fs::is_directory(base + "assets", ec)) return base;
  // Installed: <prefix>/bin/vesko_run with <prefix>/share/vesko_run/.
  std::string share = base + "../share/vesko_run/";
  if (fs::is_directory(share, ec)) return share;
  log_warn("no data folder found beside " + base + "; assets will be missing");
  return base;
}

std::string data_root() {
  if (data_root_store().empty()) data_root_store() = find_data_root();
  return data_root_store();
}

std::string data_path(const std::string& relative) { return data_root() + relative; }

}  // namespace vr
