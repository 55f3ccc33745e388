#pragma once
// Shared runs: a finished run packed into a short text a friend can race — in a web link's
// fragment or pasted into the hall on the desktop. The code carries the replay (seed,
// map, board, the commands with their steps) and the score the sender claims; nothing
// else. Whatever arrives is untrusted: decoding is bounded and checked, and a decoded run
// is played on fresh rules before anything it claims is shown.
//
//   const std::string code = encode_share(replay, score);      // letters, digits, '-', '_'
//   std::optional<SharedRun> got = decode_share(code, &why);    // nothing: malformed
//   ShareCheck c = check_shared(*got);                          // plays it; c.ok or c.error
//
// Layout before the base64url letters (all whole numbers little-endian varints):
//   'V' 'S'  format  rules  game-version hash (4 bytes)  seed (8 bytes)
//   map (length + bytes)  board (length + bytes)  steps  finished (1 byte)  score
//   command count, then per command (steps since the previous << 3 | command)
//   FNV-1a of everything before it (4 bytes)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/run/replay.h"

namespace game {

inline constexpr int SHARE_FORMAT = 1;
// A shared run is a race against one run: far shorter than a replay file may be.
inline constexpr size_t SHARE_MAX_CHARS = 16384;

struct SharedRun {
  Replay replay;
  int64_t claimed_score = 0;
};

// Why a shared run is not raced.
enum class ShareError : uint8_t { None, Malformed, OtherVersion, Mismatch };

struct ShareCheck {
  bool ok = false;
  ShareError error = ShareError::None;
  int64_t score = 0;  // what the run really scored when played
  std::string why;    // one line for the developer
};

// The code of a finished run and the score it made.
std::string encode_share(const Replay& replay, int64_t score);
// The run in a code, or nothing with the reason in `why` and its kind in `error` (when
// given). Any text may come in; nothing beyond SHARE_MAX_CHARS is read.
std::optional<SharedRun> decode_share(std::string_view code, std::string* why = nullptr, ShareError* error = nullptr);
// Decodes and plays a code: ok when it came from this game and rules and its run ends
// with the score it claims.
ShareCheck check_share(std::string_view code);
// Plays a decoded run on fresh rules: ok when it ends as recorded with the score claimed.
ShareCheck check_shared(const SharedRun& run);

// What the player reads when a shared run is refused.
const char* share_refusal_text(ShareError e);

}  // namespace game
