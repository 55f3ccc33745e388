/*
 * Writes single lines to the two standard streams, flushing each at once so none waits in a
 * buffer.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace vr {

void out_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void log_warn(const std::string& line) {
  std::fprintf(stderr, "WARNING: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace vr
