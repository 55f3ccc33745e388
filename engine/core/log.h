#pragma once
// Standard output carries the game's tagged lines; warnings go to standard error.

#include <string>

namespace vr {

// One tagged line on standard output, flushed so scripts see it at once.
void out_line(const std::string& line);
// One clear line on standard error for the developer.
void log_warn(const std::string& line);

}  // namespace vr
