/*
 * Answers questions about command-line switches and environment variables, and keeps the program's
 * millisecond clock. The arguments sit in one process-wide list that init or set_user_args
 * replaces whole, so lookups made earlier see an empty list. Numbers from either source go through
 * one checker, which falls back with a warning when the text is unusable.
 */
#include "engine/core/switches.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/log.h"

namespace vr {

static std::vector<std::string>& args_store() {
  static std::vector<std::string> args;
  return args;
}

void Switches::init(int argc, char** argv) {
  // The min keeps the range valid when argc is 0; otherwise it skips the program's name.
  std::vector<std::string> all(argv + std::min(argc, 1), argv + argc);
  auto sep = std::find(all.begin(), all.end(), "--");
  // Only what follows the first "--" is kept: "prog a -- b c" leaves b and c. Without a separator
  // all arguments stay.
  if (sep != all.end()) all.erase(all.begin(), sep + 1);
  args_store() = std::move(all);
}

void Switches::set_user_args(std::vector<std::string> args) { args_store() = std::move(args); }

const std::vector<std::string>& Switches::user_args() { return args_store(); }

bool Switches::has(const std::string& arg) {
  const auto& a = args_store();
  return std::find(a.begin(), a.end(), arg) != a.end();
}

std::optional<std::string> Switches::value(const std::string& name) {
  std::string prefix = name;
  // The "=" ends the name, so asking for "--frame" does not match "--frames=3". The first match
  // wins, and "--frames=" gives an empty string, not nullopt.
  if (prefix.empty() || prefix.back() != '=') prefix += '=';
  for (const auto& a : args_store())
    if (a.size() >= prefix.size() && a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
  return std::nullopt;
}

std::optional<double> parse_number_in(const std::string& text, double lo, double hi, bool whole) {
  // strtod would skip leading blanks, so they are refused here; trailing text, as in "12x", is
  // caught by the end check below.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;  // also NaN
  if (whole && v != std::floor(v)) return std::nullopt;
  return v;
}

namespace {

std::string num_text(double d) {
  // Keeps 1000000 from printing as 1e+06; the bound is tested before the cast, so the value fits a
  // long long.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// `what` names the switch in the warning ("switch --frames", "VZ_ORBIT").
double checked(const std::string& what, const std::optional<std::string>& text, double fallback, double lo,
               double hi, bool whole) {
  if (!text) return fallback;
  if (auto n = parse_number_in(*text, lo, hi, whole)) return *n;
  // A switch read again later says nothing new.
  static std::mutex warned_mutex;
  static std::set<std::string> warned;
  {
    std::lock_guard<std::mutex> guard(warned_mutex);
    // The key includes the text, so the same switch with another bad value still warns.
    if (!warned.insert(what + '=' + *text).second) return fallback;
  }
  log_warn(what + "='" + *text + "' is not " + (whole ? "a whole number" : "a number") + " from " + num_text(lo) +
           " to " + num_text(hi) + "; using " + num_text(fallback));
  return fallback;
}

}  // namespace

double Switches::value_number(const std::string& name, double fallback, double lo, double hi) {
  return checked("switch " + name, value(name), fallback, lo, hi, false);
}

int Switches::value_int(const std::string& name, int fallback, int lo, int hi) {
  // The bounds and the fallback are ints and parsed values must be whole, so the cast loses
  // nothing.
  return static_cast<int>(checked("switch " + name, value(name), fallback, lo, hi, true));
}

std::optional<std::string> Switches::env(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  // A variable set to nothing counts as unset here, while env_present reports it as present.
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

bool Switches::env_present(const std::string& name) { return std::getenv(name.c_str()) != nullptr; }

bool Switches::env_flag(const std::string& name) {
  auto v = env(name);
  if (!v) return false;
  std::string s = *v;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  // Any other non-empty text turns the flag on, so "2" is true and "OFF", lowered first, is false.
  return !(s == "0" || s == "false" || s == "off" || s == "no");
}

double Switches::env_number(const std::string& name, double fallback, double lo, double hi) {
  return checked(name, env(name), fallback, lo, hi, false);
}

int Switches::env_int(const std::string& name, int fallback, int lo, int hi) {
  return static_cast<int>(checked(name, env(name), fallback, lo, hi, true));
}

// Taken when the program loads, not at the first call: a clock that starts when it is
// first read would make the first reading 0 (and swallow the first pause press).
static const auto PROGRAM_START = std::chrono::steady_clock::now();

int64_t ticks_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - PROGRAM_START)
      .count();
}

bool is_mobile() {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
  return true;
#else
  return false;
#endif
}

}  // namespace vr
