#pragma once
// Whole-file reading and writing, the per-user data directory, and the game's data
// folders (assets/, fonts/, shaders/) found relative to the executable.

#include <optional>
#include <string>

namespace vr {

std::optional<std::string> read_file(const std::string& path);
bool file_exists(const std::string& path);
bool make_dirs(const std::string& path);

// Writes the file so that a crash or a full disk never leaves it half-written: the data
// goes to "<path>.tmp", is flushed to disk, then renamed over the old file.
class AtomicWriter {
 public:
  explicit AtomicWriter(std::string path);
  ~AtomicWriter();  // removes a staged file that was never committed
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Writes and flushes the temporary file. False (with a warning) on failure.
  bool stage(const std::string& data);
  // Renames the staged file over the target. False (with a warning) on failure.
  bool commit();

  const std::string& temp_path() const { return temp_; }

 private:
  std::string path_, temp_;
  bool staged_ = false;
};

bool write_file_atomic(const std::string& path, const std::string& data);

// The per-user data directory ("vesko"), with a trailing slash; created when missing.
std::string user_data_dir();
// Tests point the data directory elsewhere; an empty string restores the default.
void set_user_data_dir_override(const std::string& dir);
std::string user_data_path(const std::string& file_name);

// The folder holding assets/, fonts/ and shaders/, with a trailing slash: beside the
// executable in the build tree, or <prefix>/share/vesko_run/ when installed.
std::string data_root();
void set_data_root(const std::string& dir);
// data_root() + relative path.
std::string data_path(const std::string& relative);

}  // namespace vr
