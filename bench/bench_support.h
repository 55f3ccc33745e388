#pragma once
// Small helpers shared by the benchmark programs.

#include <fcntl.h>
#include <unistd.h>

namespace vr_bench {

// Standard error sent nowhere while alive: code that says one line per refusal, run
// thousands of times, would bury the figures.
struct QuietStderr {
  int saved = dup(2), null = open("/dev/null", O_WRONLY);
  QuietStderr() { dup2(null, 2); }
  ~QuietStderr() { dup2(saved, 2), close(saved), close(null); }
};

}  // namespace vr_bench
