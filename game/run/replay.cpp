// The replay file: writing it, and reading one that may come from anywhere — every
// line, number and name checked against fixed bounds before anything is kept.

#include "game/run/replay.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/version.h"

namespace game {

// Compared as a whole string by decode_replay, so raising RULES_VERSION alone is enough to have
// earlier files refused.
std::string game_version() { return std::string(vr::engine_version()) + " rules " + std::to_string(RULES_VERSION); }

namespace {

constexpr std::string_view MAGIC = "vesko-replay";
constexpr int TOKENS_PER_LINE = 20;
// Enough for any permitted step: REPLAY_MAX_STEPS is 1296000, seven digits.
constexpr size_t MAX_DELTA_DIGITS = 7;

// Accepts plain ASCII from space to tilde, which keeps control characters out of the refusal
// message that repeats the file's game version.
bool printable(std::string_view s) {
  for (char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

bool name_ok(std::string_view s) {
  if (s.empty() || s.size() > REPLAY_MAX_NAME) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

// Succeeds only when the entire text is a number that fits T. Twenty characters hold the largest
// 64-bit unsigned value; spaces and a leading plus are refused, as is a minus for unsigned types.
// On failure `out` may already be changed: "12x" stores 12 and returns false.
template <typename T>
bool whole(std::string_view s, T& out) {
  if (s.empty() || s.size() > 20) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Reads the text one line at a time, without the line ends.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    line = text_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the line end. Without one this lands past the end of the text, which next and
    // rest both test for before using substr.
    pos_ = stop + 1;
    return true;
  }
  std::string_view rest() const { return pos_ < text_.size() ? text_.substr(pos_) : std::string_view(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// "key value" with exactly that key; the value in `value`.
bool keyed(Lines& lines, std::string_view key, std::string_view& value) {
  // The line is used up even when the key does not match, so a caller cannot try another key on
  // it. "map " with nothing after the space passes with an empty value; callers check the value
  // themselves.
  std::string_view line;
  if (!lines.next(line) || line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
    return false;
  value = line.substr(key.size() + 1);
  return true;
}

// Returns false so that a caller can set the reason and leave in one statement; a null `why` drops
// the text.
bool fail(std::string* why, const std::string& what) {
  if (why) *why = "replay: " + what;
  return false;
}

std::nullopt_t refuse(std::string* why, const std::string& what) {
  fail(why, what);
  return std::nullopt;
}

bool read_commands(std::string_view text, size_t count, Replay& r, std::string* why) {
  // Each command takes at least two characters and a separator: a claimed count the
  // text cannot hold is refused before anything is reserved for it.
  if (count > REPLAY_MAX_COMMANDS || count > (text.size() + 1) / 3 + 1)
    return fail(why, "more commands claimed than the file holds");
  r.commands.reserve(count);
  int64_t step = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
    if (digits == 0 || digits > MAX_DELTA_DIGITS || i + digits >= text.size())
      return fail(why, "a command is not steps and a letter");
    int64_t delta = 0;
    // Cannot fail: the text is one to seven digits, checked just above.
    whole(text.substr(i, digits), delta);
    Command cmd;
    if (!command_of_letter(text[i + digits], cmd)) return fail(why, "unknown command letter");
    // Deltas are not negative, so steps never go back, and checking the sum each time keeps it
    // from overflowing. A delta of 0 puts several commands on the same step.
    step += delta;
    if (step > r.steps) return fail(why, "a command after the last step");
    if (r.commands.size() == count) return fail(why, "more commands than counted");
    r.commands.push_back(ReplayCommand{step, cmd});
    i += digits + 1;
    // A separator is required: "0J40R" is refused, "0J 40R" is read.
    if (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\r')
      return fail(why, "a command is not steps and a letter");
  }
  if (r.commands.size() != count) return fail(why, "fewer commands than counted");
  return true;
}

}  // namespace

// Writes the lines in the fixed order decode_replay reads them, without checking any value.
// Commands at steps 0, 40 and 75 are stored as the gaps 0, 40 and 35, so they must be in step
// order: a negative gap would not decode.
std::string encode_replay(const Replay& r) {
  std::string out;
  out.reserve(160 + r.commands.size() * 5);
  out += std::string(MAGIC) + " " + std::to_string(REPLAY_FORMAT) + "\n";
  out += "game " + r.game + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "map " + r.map + "\n";
  out += "board " + r.board + "\n";
  out += "steps " + std::to_string(r.steps) + (r.finished ? " finished\n" : " left\n");
  out += "commands " + std::to_string(r.commands.size()) + "\n";
  int64_t last = 0;
  for (size_t i = 0; i < r.commands.size(); ++i) {
    const ReplayCommand& c = r.commands[i];
    out += std::to_string(c.step - last);
    out += command_letter(c.command);
    out += (i + 1) % TOKENS_PER_LINE == 0 || i + 1 == r.commands.size() ? '\n' : ' ';
    last = c.step;
  }
  return out;
}

// Refuses at the first line that fails; a half-filled Replay is never returned. The step count has
// to come before the commands, because read_commands holds each command against it.
std::optional<Replay> decode_replay(std::string_view text, std::string* why) {
  if (text.size() > REPLAY_MAX_BYTES) return refuse(why, "larger than any replay");
  Lines lines(text);
  Replay r;
  std::string_view v;
  if (!keyed(lines, MAGIC, v)) return refuse(why, "not a replay file");
  int format = 0;
  if (!whole(v, format)) return refuse(why, "not a replay file");
  if (format != REPLAY_FORMAT)
    return refuse(why, "format " + std::string(v) + ", this game reads format " + std::to_string(REPLAY_FORMAT));
  if (!keyed(lines, "game", v) || v.size() > REPLAY_MAX_NAME || !printable(v)) return refuse(why, "no game version");
  // r.game still holds its default here, this build's game_version().
  if (v != r.game)
    return refuse(why, "made by game " + std::string(v) + ", this is game " + r.game);
  if (!keyed(lines, "seed", v) || !whole(v, r.seed)) return refuse(why, "no seed");
  if (!keyed(lines, "map", v) || !name_ok(v)) return refuse(why, "no map");
  r.map = std::string(v);
  if (!keyed(lines, "board", v) || !name_ok(v)) return refuse(why, "no board");
  r.board = std::string(v);
  if (!keyed(lines, "steps", v)) return refuse(why, "no step count");
  // Splits "3712 finished" into 3712 and finished; with no space `how` is empty and the check
  // below refuses the line.
  const size_t space = v.find(' ');
  const std::string_view how = space == std::string_view::npos ? std::string_view() : v.substr(space + 1);
  if (!whole(v.substr(0, space), r.steps) || r.steps < 0 || r.steps > REPLAY_MAX_STEPS ||
      (how != "finished" && how != "left"))
    return refuse(why, "no step count");
  r.finished = how == "finished";
  size_t count = 0;
  if (!keyed(lines, "commands", v) || !whole(v, count)) return refuse(why, "no command count");
  if (!read_commands(lines.rest(), count, r, why)) return std::nullopt;
  return r;
}

// Decodes only after an Ok read; either kind of failure logs one warning with the path.
std::optional<Replay> load_replay(const std::string& path) {
  std::string text;
  const vr::ReadStatus st = vr::read_file_limited(path, REPLAY_MAX_BYTES, text);
  if (st != vr::ReadStatus::Ok) {
    vr::log_warn("replay: cannot read " + path + (st == vr::ReadStatus::TooLarge ? " (too large)" : ""));
    return std::nullopt;
  }
  std::string why;
  std::optional<Replay> r = decode_replay(text, &why);
  if (!r) vr::log_warn(why + " (" + path + ")");
  return r;
}

}  // namespace game
