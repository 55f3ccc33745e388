// The atomic writer and the profile lock against other processes and planted files.

#include <doctest/doctest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/file_lock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "tests/support/test_support.h"

using namespace vr;
namespace fs = std::filesystem;

namespace {

// Files in `dir` whose names start with `prefix`.
int count_starting(const std::string& dir, const std::string& prefix) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

// A JSON document that only parses whole: a torn or mixed write fails to parse or
// fails the check of its own length.
std::string document(int writer, int round) {
  // The length varies with the round and the letter with the writer: writer 1 in round 3 pads with
  // 2000 + 37 * 3 = 2111 times 'b'. A short text written over a longer one would therefore leave a
  // visible tail.
  Json j = {{"writer", writer}, {"round", round}, {"pad", std::string(2000 + 37 * (round % 50), 'a' + writer)}};
  return dump_json(j);
}

// Rebuilds the padding from the document's own writer and round, so the reader needs no knowledge
// of which version it caught.
bool document_ok(const std::string& text) {
  auto j = parse_json(text);
  if (!j || !j->is_object() || !j->contains("pad") || !j->contains("round") || !j->contains("writer")) return false;
  const int writer = (*j)["writer"].get<int>();
  const int round = (*j)["round"].get<int>();
  return (*j)["pad"].get<std::string>() == std::string(2000 + 37 * (round % 50), 'a' + writer);
}

}  // namespace

TEST_CASE("two processes writing one file 200 times each never leave a torn file") {
  const std::string dir = vr_test::make_temp_dir("atomic_race");
  const std::string path = dir + "/save.json";
  // The file must exist before the writers start, since the reader counts a missing file as torn.
  REQUIRE(write_file_atomic(path, document(0, 0)));
  pid_t kids[2];
  for (int w = 0; w < 2; ++w) {
    kids[w] = fork();
    REQUIRE(kids[w] >= 0);
    if (kids[w] == 0) {
      int failed = 0;
      for (int r = 0; r < 200; ++r) failed += write_file_atomic(path, document(w + 1, r)) ? 0 : 1;
      // The parent cannot see checks made in a child, so the exit code carries the result. _exit
      // ends the child without running the test runner's exit handlers or flushing output buffers
      // copied by the fork.
      _exit(failed == 0 ? 0 : 1);
    }
  }
  // Read the file as often as possible while they write: every version seen is whole.
  int reads = 0, torn = 0;
  // A child may be waited for only once, so its flag is cleared when it is reaped. With WNOHANG
  // waitpid returns 0 while the child runs, and the loop goes on reading instead of blocking. The
  // turn that reaps the last child still reads once more.
  bool alive[2] = {true, true};
  while (alive[0] || alive[1]) {
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      if (alive[w] && waitpid(kids[w], &status, WNOHANG) == kids[w]) {
        alive[w] = false;
        CHECK((WIFEXITED(status) && WEXITSTATUS(status) == 0));  // every write succeeded
      }
    }
    auto text = read_file(path);
    ++reads;
    if (!text || !document_ok(*text)) ++torn;
  }
  MESSAGE("reads while writing: " << reads);
  CHECK(torn == 0);
  CHECK(document_ok(read_file(path).value_or("")));
  CHECK(count_starting(dir, "save.json.tmp-") == 0);
  fs::remove_all(dir);
}

TEST_CASE("a link planted at the temporary name is never followed") {
  const std::string dir = vr_test::make_temp_dir("atomic_link");
  const std::string path = dir + "/save.json";
  const std::string victim = dir + "/victim";
  // With an existing target, following the link would overwrite its contents; with a dangling one,
  // it would create the target. Each way of following needs its own check.
  for (bool dangling : {false, true}) {
    CAPTURE(dangling);
    fs::remove(victim);
    if (!dangling) REQUIRE(write_file_atomic(victim, "precious"));
    // The writer has its temporary name from construction on, which lets the test put a link there
    // before stage creates anything.
    AtomicWriter w(path);
    const std::string planted = w.temp_path();
    fs::create_symlink(victim, planted);
    REQUIRE(w.stage("{\"gold\":1}"));
    REQUIRE(w.commit());
    CHECK(read_file(path).value_or("") == "{\"gold\":1}");
    CHECK(fs::is_symlink(planted));  // untouched, and the data went elsewhere
    if (dangling) {
      CHECK_FALSE(fs::exists(victim));
    } else {
      CHECK(read_file(victim).value_or("") == "precious");
    }
    // A later start clears what was planted, without touching the target.
    remove_stale_temps(path);
    // is_symlink looks at the link itself, while exists follows it, so the two checks tell the
    // removal of the link from damage to its target. The target must exist exactly when the link
    // was not dangling.
    CHECK_FALSE(fs::is_symlink(planted));
    CHECK(fs::exists(victim) != dangling);
  }
  fs::remove_all(dir);
}

TEST_CASE("the backup is a whole copy of the file as it was") {
  const std::string dir = vr_test::make_temp_dir("backup");
  const std::string path = dir + "/save.json";
  REQUIRE(write_file_atomic(path, "one"));
  REQUIRE(keep_backup(path, path + ".bak"));
  REQUIRE(write_file_atomic(path, "two"));
  CHECK(read_file(path + ".bak").value_or("") == "one");
  // The second call meets a backup that is already there and must replace it.
  REQUIRE(keep_backup(path, path + ".bak"));
  CHECK(read_file(path + ".bak").value_or("") == "two");
  CHECK(count_starting(dir, "save.json.bak.tmp-") == 0);
  fs::remove_all(dir);
}

TEST_CASE("reading with a limit") {
  const std::string dir = vr_test::make_temp_dir("limited");
  std::string out;
  CHECK(read_file_limited(dir + "/none", 10, out) == ReadStatus::Missing);
  REQUIRE(write_file_atomic(dir + "/ten", "0123456789"));
  CHECK(read_file_limited(dir + "/ten", 10, out) == ReadStatus::Ok);
  CHECK(out == "0123456789");
  // The limit is inclusive: ten bytes pass at 10 and are refused at 9. A refusal also empties
  // `out`, which still held the text of the read before.
  CHECK(read_file_limited(dir + "/ten", 9, out) == ReadStatus::TooLarge);
  CHECK(out.empty());
  CHECK(read_file_limited(dir, 10, out) == ReadStatus::NotRegular);  // a folder
  fs::remove_all(dir);
}

TEST_CASE("one process at a time holds a file lock") {
  const std::string dir = vr_test::make_temp_dir("lock");
  const std::string path = dir + "/profile.lock";
  // One pipe for each direction: the child reports whether it got the lock, then waits for the
  // parent's word before it ends.
  int to_parent[2], to_child[2];
  REQUIRE(pipe(to_parent) == 0);
  REQUIRE(pipe(to_child) == 0);
  pid_t kid = fork();
  REQUIRE(kid >= 0);
  if (kid == 0) {
    // `lock` stays in scope during the blocking read below. _exit runs no destructors, so it is
    // the end of the process that releases the lock.
    auto lock = FileLock::acquire(path);
    char c = lock ? 'y' : 'n';
    (void)!write(to_parent[1], &c, 1);
    (void)!read(to_child[0], &c, 1);  // hold it until told
    _exit(0);
  }
  char c = 0;
  // This read blocks until the child has tried the lock, so the parent's own attempt cannot come
  // first.
  REQUIRE(read(to_parent[0], &c, 1) == 1);
  REQUIRE(c == 'y');
  std::string why;
  CHECK(FileLock::acquire(path, &why) == nullptr);
  CHECK(why == "another instance holds it");
  (void)!write(to_child[1], &c, 1);
  int status = 0;
  // Without waiting for the child's end, the next acquire could still find the lock held.
  waitpid(kid, &status, 0);
  // The lock ends with the process; then this one takes it, once for all its callers.
  auto mine = FileLock::acquire(path);
  REQUIRE(mine != nullptr);
  // Within one process a second acquire is no conflict: it returns the object already held.
  CHECK(FileLock::acquire(path) == mine);
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) close(fd);
  fs::remove_all(dir);
}
