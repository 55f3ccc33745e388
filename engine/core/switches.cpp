#include "engine/core/switches.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace vr {

static std::vector<std::string>& args_store() {
  static std::vector<std::string> args;
  return args;
}

void Switches::init(int argc, char** argv) {
  std::vector<std::string> all(argv + std::min(argc, 1), argv + argc);
  auto sep = std::find(all.begin(), all.end(), "--");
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
  if (prefix.empty() || prefix.back() != '=') prefix += '=';
  for (const auto& a : args_store())
    if (a.size() >= prefix.size() && a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
  return std::nullopt;
}

static std::optional<double> parse_number(const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return v;
}

double Switches::value_number(const std::string& name, double fallback) {
  auto v = value(name);
  if (!v) return fallback;
  auto n = parse_number(*v);
  if (!n) {
    log_warn("switch " + name + " is not a number: '" + *v + "'");
    return fallback;
  }
  return *n;
}

std::optional<std::string> Switches::env(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

bool Switches::env_flag(const std::string& name) {
  auto v = env(name);
  if (!v) return false;
  std::string s = *v;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return !(s == "0" || s == "false" || s == "off" || s == "no");
}

double Switches::env_number(const std::string& name, double fallback) {
  auto v = env(name);
  if (!v) return fallback;
  auto n = parse_number(*v);
  if (!n) {
    log_warn(name + " is not a number: '" + *v + "'");
    return fallback;
  }
  return *n;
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
