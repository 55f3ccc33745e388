#include "engine/core/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

#include "engine/core/log.h"
#include "engine/core/storage_sync.h"

namespace fs = std::filesystem;

namespace vr {

std::optional<std::string> read_file(const std::string& path) {
  std::string out;
  if (read_file_limited(path, std::numeric_limits<size_t>::max(), out) != ReadStatus::Ok) return std::nullopt;
  return out;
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

namespace {

// The folder holding `path`, for flushing a rename to disk.
std::string parent_dir(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  return dir.empty() ? std::string(".") : dir;
}

// A rename is only durable once the folder's own entry list reaches the disk. Some file
// systems cannot flush a folder (EINVAL); the rename stands there anyway.
void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
    log_warn("cannot flush the folder " + dir + ": " + std::strerror(errno));
  ::close(fd);
}

// A name no other writer uses at the same moment: this process's id and a counter of
// its own, plus a few random bits in case ids repeat across containers.
std::string unique_suffix() {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t salt = std::random_device{}();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld-%llu-%04llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(counter.fetch_add(1)),
                static_cast<unsigned long long>((salt ^ static_cast<uint64_t>(::getpid())) & 0xffff));
  return buf;
}

bool write_all(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Whether `path` (already resolved) lies inside the resolved folder `folder`.
bool resolved_inside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  return path.compare(0, prefix.size(), prefix) == 0;
}

std::string resolved(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string out = real;
  std::free(real);
  return out;
}

ReadStatus status_of_errno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ReadStatus::Missing;
    case ENXIO:  // a socket, or a device with nothing behind it
    case EISDIR:
      return ReadStatus::NotRegular;
    default:
      return ReadStatus::Failed;
  }
}

// A descriptor of the regular file at `path`, or -1 with the reason. The type is looked at
// before opening, so a device is never even opened, and again on the descriptor, in case
// the path changed in between; O_NONBLOCK keeps a pipe that appears there from blocking.
int open_regular(const std::string& path, const std::string& inside, ReadStatus& status) {
  std::string target = path;
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!inside.empty()) {
    target = resolved(path);
    if (target.empty()) {
      status = status_of_errno(errno);
      return -1;
    }
    if (!resolved_inside(target, resolved(inside))) {
      status = ReadStatus::Outside;
      return -1;
    }
    flags |= O_NOFOLLOW;  // resolved already: a link now is one swapped in since
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    status = status_of_errno(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    status = ReadStatus::NotRegular;
    return -1;
  }
  int fd = ::open(target.c_str(), flags);
  if (fd < 0) {
    status = errno == ELOOP ? ReadStatus::Outside : status_of_errno(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    status = ReadStatus::NotRegular;
    return -1;
  }
  status = ReadStatus::Ok;
  return fd;
}

}  // namespace

const char* read_status_text(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok:
      return "read";
    case ReadStatus::Missing:
      return "missing";
    case ReadStatus::TooLarge:
      return "too large";
    case ReadStatus::NotRegular:
      return "not a regular file";
    case ReadStatus::Outside:
      return "outside its folder";
    case ReadStatus::Failed:
      break;
  }
  return "cannot be read";
}

ReadStatus read_file_limited(const std::string& path, size_t max_bytes, std::string& out, const std::string& inside) {
  out.clear();
  ReadStatus status = ReadStatus::Failed;
  const int fd = open_regular(path, inside, status);
  if (fd < 0) return status;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return ReadStatus::Failed;
  }
  if (static_cast<uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    return ReadStatus::TooLarge;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  // The file may have grown since it was measured: read on, never past the limit.
  char more[4096];
  for (;;) {
    ssize_t n = ::read(fd, more, sizeof more);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      out.clear();
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > max_bytes - out.size()) {
      ::close(fd);
      out.clear();
      return ReadStatus::TooLarge;
    }
    out.append(more, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadStatus::Ok;
}

AtomicWriter::AtomicWriter(std::string path) : path_(std::move(path)), temp_(temp_prefix(path_) + unique_suffix()) {}

AtomicWriter::~AtomicWriter() {
  if (staged_) ::unlink(temp_.c_str());
}

bool AtomicWriter::stage(const std::string& data) {
  // O_EXCL with O_CREAT never follows a link, dangling or not; a name that is taken
  // (a planted link, a leftover) is skipped for a fresh one.
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    if (attempt > 0) temp_ = temp_prefix(path_) + unique_suffix();
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    log_warn("cannot write " + temp_ + ": " + std::strerror(errno));
    return false;
  }
  staged_ = true;
  if (!write_all(fd, data)) {
    log_warn("cannot write " + temp_ + ": " + std::strerror(errno));
    ::close(fd);
    return false;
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
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    log_warn("cannot replace " + path_ + ": " + std::strerror(errno));
    return false;
  }
  staged_ = false;
  sync_dir(parent_dir(path_));
  sync_persistent_storage(path_);
  return true;
}

bool write_file_atomic(const std::string& path, const std::string& data) {
  AtomicWriter w(path);
  return w.stage(data) && w.commit();
}

bool keep_backup(const std::string& path, const std::string& backup) {
  // A link under a fresh name, renamed over the old backup: there is always a whole
  // backup, old or new.
  // After a save that failed, the backup may already be this very file; a rename between
  // two names of one file does nothing, and would leave the fresh name behind.
  struct stat now {}, kept {};
  if (::lstat(path.c_str(), &now) == 0 && ::lstat(backup.c_str(), &kept) == 0 && now.st_dev == kept.st_dev &&
      now.st_ino == kept.st_ino)
    return true;
  const std::string temp = AtomicWriter::temp_prefix(backup) + unique_suffix();
  if (::link(path.c_str(), temp.c_str()) == 0) {
    const bool renamed = ::rename(temp.c_str(), backup.c_str()) == 0;
    if (!renamed) log_warn("cannot replace " + backup + ": " + std::strerror(errno));
    ::unlink(temp.c_str());  // gone already unless the rename did nothing
    return renamed;
  }
  // No hard links here (some removable media): copy instead.
  auto data = read_file(path);
  return data && write_file_atomic(backup, *data);
}

void remove_stale_temps(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = AtomicWriter::temp_prefix(target.filename().string());
  std::error_code ec;
  for (fs::directory_iterator it(parent_dir(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // A link is removed, never followed; a folder of that name is left alone.
    if (it->is_symlink(ec) || it->is_regular_file(ec)) ::unlink(it->path().c_str());
  }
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

static std::string& cache_dir_store() {
  static std::string dir;
  return dir;
}

void set_user_cache_dir(const std::string& dir) { cache_dir_store() = dir; }

std::string user_cache_dir() {
  const std::string dir = cache_dir_store();
  static std::set<std::string> warned;
  if (dir.empty() || !make_dirs(dir)) {
    if (warned.insert(dir).second)
      log_warn("no cache folder" + (dir.empty() ? std::string() : " at " + dir) +
               "; start-up work is not kept between runs");
    return std::string();
  }
  return with_slash(dir);
}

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
