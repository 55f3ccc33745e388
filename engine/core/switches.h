#pragma once
// Developer switches: `VZ_` environment variables and the arguments given after the
// user-argument separator `--`. Read everywhere through this one API.

#include <optional>
#include <string>
#include <vector>

namespace vr {

class Switches {
 public:
  // Keeps the arguments after the first "--" (all of them when there is none).
  static void init(int argc, char** argv);
  // For tests: replace the user arguments outright.
  static void set_user_args(std::vector<std::string> args);
  static const std::vector<std::string>& user_args();

  // True when the exact argument (e.g. "--autorun") was given.
  static bool has(const std::string& arg);
  // The text after "name=" for an argument "name=value" (name includes the dashes).
  static std::optional<std::string> value(const std::string& name);
  // Numbers are range-checked: a value that is not a finite number within [lo, hi]
  // (e.g. "abc", "nan", "1e30" for a count) gets the fallback, and one warning line the
  // first time it is read.
  static double value_number(const std::string& name, double fallback, double lo = -1e12, double hi = 1e12);
  // A whole number within [lo, hi]; "12", "1e3" and "12.0" are whole, "2.5" is not.
  static int value_int(const std::string& name, int fallback, int lo, int hi);

  // An environment variable, e.g. env("VZ_MAP"). Empty strings count as unset.
  static std::optional<std::string> env(const std::string& name);
  // True when the variable is set at all, even to "".
  static bool env_present(const std::string& name);
  // A set environment switch other than "0", "false", "off" or "no".
  static bool env_flag(const std::string& name);
  static double env_number(const std::string& name, double fallback, double lo = -1e12, double hi = 1e12);
  static int env_int(const std::string& name, int fallback, int lo, int hi);
};

// The whole text as a finite number within [lo, hi] (whole when `whole`); nullopt
// otherwise, never a value outside the range.
std::optional<double> parse_number_in(const std::string& text, double lo, double hi, bool whole = false);

// Monotonic milliseconds since the program started.
int64_t ticks_ms();
// True on phones and tablets.
bool is_mobile();

}  // namespace vr
