#pragma once
// Small helpers shared by the test programs.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vr_test {

// Whether the address sanitizer is built in: its allocator keeps freed memory, so
// memory figures mean nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
inline constexpr bool ADDRESS_SANITIZER = __has_feature(address_sanitizer);
#else
inline constexpr bool ADDRESS_SANITIZER = false;
#endif

// A fresh, empty folder under the system temp directory; removed by the caller or left
// for inspection.
std::string make_temp_dir(const std::string& tag);
// The build tree (where vesko_run and assets/ live) and the source tree.
std::string binary_dir();
std::string source_dir();
// Runs a shell command, captures its standard output and returns the exit code.
int run_command(const std::string& cmd, std::string& out);
// Runs `fn` with standard error caught; returns what it printed.
std::string stderr_of(const std::function<void()>& fn);

// Things at a path that are not regular files, for tests of code that must refuse them:
// a pipe, a link to a pipe, a folder, a device node (a pipe where the system lets no
// device be made), a link to a device and a link to `outside_file`, a file out of the
// folder under test. `make` puts one at a path; false when it could not.
struct SpecialFile {
  std::string name;
  std::function<bool(const std::string& path)> make;
};
std::vector<SpecialFile> special_files(const std::string& outside_file);

// The most memory this process has held resident since it started or since the last
// reset_peak_memory(), in bytes (Linux; 0 elsewhere).
size_t peak_memory_bytes();
void reset_peak_memory();

}  // namespace vr_test
