#include "engine/core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace vr {

namespace {

std::mutex& held_mutex() {
  static std::mutex m;
  return m;
}

// The locks this process holds, by path; weak, so the last handle dropped unlocks.
std::map<std::string, std::weak_ptr<FileLock>>& held_locks() {
  static std::map<std::string, std::weak_ptr<FileLock>> locks;
  return locks;
}

}  // namespace

std::shared_ptr<FileLock> FileLock::acquire(const std::string& path, std::string* why) {
  std::lock_guard<std::mutex> guard(held_mutex());
  if (auto mine = held_locks()[path].lock()) return mine;
  // O_NONBLOCK: a pipe planted at the name must not hang the game.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (why) *why = std::string("cannot open the lock file: ") + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = "the lock file is not a regular file";
    return nullptr;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    const int err = errno;
    ::close(fd);
    if (why) *why = err == EWOULDBLOCK ? "another instance holds it" : std::string("cannot lock: ") + std::strerror(err);
    return nullptr;
  }
  std::shared_ptr<FileLock> lock(new FileLock(path, fd));
  held_locks()[path] = lock;
  return lock;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace vr
