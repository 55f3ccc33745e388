#pragma once
// The audio backend is chosen once per process, so tests of other backends (none at
// all, the recording one) run this test program again with their own environment.
// Such test cases are marked doctest::skip() and run only through rerun_self.

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace vr_test {

// Runs the test case `test_case` of this program with `env` ("NAME=value ...") added;
// `out` gets its standard output and error. Returns the exit code.
inline int rerun_self(const std::string& env, const std::string& test_case, std::string& out) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string cmd = "env " + env + " '" + exe + "' --no-skip --test-case='" + test_case + "' 2>&1";
  return run_command(cmd, out);
}

// Lines of `text` that contain `needle`.
inline int count_lines_with(const std::string& text, const std::string& needle) {
  int n = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(needle) != std::string::npos) ++n;
    start = end + 1;
  }
  return n;
}

}  // namespace vr_test
