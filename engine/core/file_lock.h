#pragma once
// An advisory lock on a file (flock), held for as long as someone in this process keeps
// the handle: the way two game instances agree that only one of them writes a profile.
// The system drops the lock when the process ends, however it ends, so a killed game
// never locks the next one out.
//
// The rule built on it (the profile's, in game/data): whoever takes the lock first owns
// the file; one refused never writes it, unless it takes the lock over later, and then
// only after reading the file again. Where a holder can lose the lock to another (a
// browser tab the player moved to), `held()` turns false and the holder stops writing.

#include <memory>
#include <string>

namespace vr {

class FileLock {
 public:
  // This process's lock on `path` (the lock file is created when missing; anything but
  // a regular file there is refused). Every caller in one process shares the same lock;
  // nullptr, with the reason in `why`, when another process holds it or the file cannot
  // be opened.
  static std::shared_ptr<FileLock> acquire(const std::string& path, std::string* why = nullptr);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  const std::string& path() const { return path_; }
  // Whether this process still holds the lock. A flock is held until it is dropped, so
  // on the desktop this stays true for the handle's life.
  bool held() const { return fd_ >= 0; }

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace vr
