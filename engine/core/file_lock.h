#pragma once
// An advisory lock on a file (flock), held for as long as someone in this process keeps
// the handle: the way two game instances agree that only one of them writes a profile.
// The system drops the lock when the process ends, however it ends, so a killed game
// never locks the next one out.

#include <memory>
#include <string>

namespace vr {

class FileLock {
 public:
  // This process's lock on `path` (the lock file is created when missing). Every caller
  // in one process shares the same lock; nullptr, with the reason in `why`, when
  // another process holds it or the file cannot be opened.
  static std::shared_ptr<FileLock> acquire(const std::string& path, std::string* why = nullptr);

  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  const std::string& path() const { return path_; }

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
};

}  // namespace vr
