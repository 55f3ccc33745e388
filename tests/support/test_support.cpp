/*
 * Wraps operating system calls for test programs: temporary folders, shell commands, captured
 * standard error, odd file types and the memory peak kept under /proc. The helpers don't depend on
 * one another, but capturing standard error and resetting the peak act on the whole process, so
 * other threads are affected too.
 */
#include "tests/support/test_support.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace vr_test {

std::string make_temp_dir(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("vr_" + tag + "_XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

static std::string env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

std::string binary_dir() { return env_or("VR_BINARY_DIR", "."); }
std::string source_dir() { return env_or("VR_SOURCE_DIR", ".."); }

int run_command(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int status = pclose(p);
  // A shell ended by a signal has no exit code and gives -1, as a failed popen does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string stderr_of(const std::function<void()>& fn) {
  std::fflush(stderr);
  FILE* tmp = std::tmpfile();
  // Swapping descriptor 2 itself also catches output from libraries and child processes.
  const int saved = dup(2);
  dup2(fileno(tmp), 2);
  fn();
  // Text still buffered must go out before descriptor 2 is restored, or it would miss the capture.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string out;
  std::rewind(tmp);
  for (int c; (c = std::fgetc(tmp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(tmp);
  return out;
}

std::vector<SpecialFile> special_files(const std::string& outside_file) {
  namespace fs = std::filesystem;
  // The pipe sits beside `outside_file` and is reused, which is why EEXIST counts as success
  // below.
  const std::string pipe = fs::path(outside_file).parent_path().string() + "/special_pipe";
  auto link = [](const std::string& target, const std::string& p) {
    std::error_code ec;
    fs::create_symlink(target, p, ec);
    return !ec;
  };
  return {
      {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }},
      {"a link to a pipe", [=](const std::string& p) { return (mkfifo(pipe.c_str(), 0644) == 0 || errno == EEXIST) && link(pipe, p); }},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }},
      {"a device", [](const std::string& p) {
         // Making a device node usually needs privileges, hence the fallback to a pipe.
         return mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0 || mkfifo(p.c_str(), 0644) == 0;
       }},
      {"a link to a device", [=](const std::string& p) { return link("/dev/zero", p); }},
      {"a link out of the folder", [=](const std::string& p) { return link(outside_file, p); }},
  };
}

size_t peak_memory_bytes() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  size_t kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %zu kB", &kb) == 1) break;
  std::fclose(f);
  // The kernel reports kibibytes: 2048 gives 2097152. Without a VmHWM line the result is 0.
  return kb * 1024;
}

void reset_peak_memory() {
  // "5" sets the peak back to what is resident now.
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace vr_test
