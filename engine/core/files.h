#pragma once
// Whole-file reading and writing, the per-user data directory, and the game's data
// folders (assets/, fonts/, shaders/) found relative to the executable.

#include <optional>
#include <string>

namespace vr {

// Every read opens regular files only: a folder, pipe, device or socket at the path is
// refused at once, never waited on (a pipe with no writer would hang the game).
std::optional<std::string> read_file(const std::string& path);

// Reads a file of at most `max_bytes` without ever holding more than that in memory.
// With `inside` given, the file, every link on its way resolved, must lie in that folder.
enum class ReadStatus { Ok, Missing, TooLarge, NotRegular, Outside, Failed };
ReadStatus read_file_limited(const std::string& path, size_t max_bytes, std::string& out,
                             const std::string& inside = std::string());
// A few words for a log line: "missing", "not a regular file" ...
const char* read_status_text(ReadStatus status);

bool file_exists(const std::string& path);
bool make_dirs(const std::string& path);

// Writes the file so that a crash, a full disk or a second writer never leaves it
// half-written: the data goes to a temporary file of its own beside the target
// ("<path>.tmp-<pid>-<n>", created exclusively and never through a link), is flushed to
// disk and renamed over the old file, and then the folder is flushed so the rename
// itself survives a power cut.
class AtomicWriter {
 public:
  explicit AtomicWriter(std::string path);
  ~AtomicWriter();  // removes a staged file that was never committed
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Writes and flushes the temporary file. False (with a warning) on failure.
  bool stage(const std::string& data);
  // The prefix every temporary file of `path` starts with.
  static std::string temp_prefix(const std::string& path) { return path + ".tmp-"; }
  // Renames the staged file over the target. False (with a warning) on failure.
  bool commit();

  const std::string& temp_path() const { return temp_; }

 private:
  std::string path_, temp_;
  bool staged_ = false;
};

bool write_file_atomic(const std::string& path, const std::string& data);

// Makes `backup` a copy of `path` as it is now (a hard link where the file system has
// them), replacing an older backup atomically. False (with a warning) on failure.
bool keep_backup(const std::string& path, const std::string& backup);
// Removes temporary files a killed writer left beside `path`.
void remove_stale_temps(const std::string& path);

// The per-user data directory ("vesko"), with a trailing slash; created when missing.
std::string user_data_dir();
// Tests point the data directory elsewhere; an empty string restores the default.
void set_user_data_dir_override(const std::string& dir);
std::string user_data_path(const std::string& file_name);

// The per-user cache directory the program set (its engine switches: "vesko" under
// XDG_CACHE_HOME or ~/.cache, or VZ_CACHE_DIR), with a trailing slash; created when
// missing. Things kept there can be made again. Empty (a warning line) when none was set
// or it cannot be made; a folder that exists but cannot be written is still given
// (writers then fail with their own line).
std::string user_cache_dir();
void set_user_cache_dir(const std::string& dir);

// The folder holding assets/, fonts/ and shaders/, with a trailing slash: the one the
// program set (VZ_DATA_DIR, for programs that do not sit beside their data), else beside
// the executable in the build tree, or <prefix>/share/vesko_run/ when installed.
std::string data_root();
void set_data_root(const std::string& dir);
// data_root() + relative path.
std::string data_path(const std::string& relative);

}  // namespace vr
