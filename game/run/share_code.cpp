// Shared runs: packing a replay into a short code, and reading one back from anywhere —
// every length, count and value checked against fixed bounds before anything is kept.

#include "game/run/share_code.h"

#include <array>

namespace game {

namespace {

constexpr char MAGIC0 = 'V', MAGIC1 = 'S';
constexpr const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Three bits leave room for eight kinds. Widening this moves the step bits in each packed command,
// so codes already sent would read wrongly unless SHARE_FORMAT changes too.
constexpr int COMMAND_BITS = 3;
static_assert(COMMAND_KINDS <= (1 << COMMAND_BITS), "every command fits its bits");

// The cast to unsigned char matters: where char is signed, a byte above 127 would sign-extend and
// disturb the upper 24 bits of h, giving another sum for the same bytes. The multiplication is
// meant to wrap at 32 bits.
uint32_t fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// --- writing ---

void put_varint(std::string& out, uint64_t v) {
  // Seven bits go in each byte, lowest first, and the top bit says another byte follows: 300
  // becomes 0xAC 0x02. Zero still takes one byte.
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void put_fixed(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Writes any string as given, but Reader::name takes back only 1 to REPLAY_MAX_NAME characters out
// of a-z, 0-9, '_' and '-'. A name outside that gives a code that decode_share refuses.
void put_name(std::string& out, const std::string& s) {
  put_varint(out, s.size());
  out += s;
}

std::string base64url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : bytes) {
    // acc is never cleared: old bits fall off the top, and only the lowest `bits` of it count, 13
    // at most.
    acc = (acc << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += ALPHABET[(acc >> bits) & 63];
    }
  }
  // Two or four bits can remain; zeros fill them up on the right and no '=' is added. The single
  // byte 0xFF gives "_w".
  if (bits > 0) out += ALPHABET[(acc << (6 - bits)) & 63];
  return out;
}

// --- reading ---

bool unbase64url(std::string_view text, std::string& out) {
  std::array<int8_t, 256> value;
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
  out.clear();
  out.reserve(text.size() * 3 / 4 + 1);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = value[static_cast<unsigned char>(c)];
    // Spaces or line ends inside the text and '=' padding end here too, since decode_share trims
    // only the two ends.
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xff);
    }
  }
  // What is left over must be the zero padding of the last letter.
  return bits < 6 && (acc & ((1u << bits) - 1)) == 0;
}

// A cursor over bytes it does not own, so the buffer must outlive it. A failed read may already
// have moved at_ or changed the output, so callers stop at the first false.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : b_(bytes) {}
  bool byte(uint8_t& v) {
    if (at_ >= b_.size()) return false;
    v = static_cast<uint8_t>(b_[at_++]);
    return true;
  }
  // max_bytes also bounds the value, 7 bits a byte. A number whose last allowed byte still
  // announces another is refused.
  bool varint(uint64_t& v, int max_bytes = 10) {
    v = 0;
    for (int i = 0; i < max_bytes; ++i) {
      uint8_t c;
      if (!byte(c)) return false;
      if (i == 9 && c > 1) return false;  // past 64 bits
      v |= static_cast<uint64_t>(c & 0x7f) << (7 * i);
      if (!(c & 0x80)) return true;
    }
    return false;
  }
  bool fixed(uint64_t& v, int bytes) {
    v = 0;
    for (int i = 0; i < bytes; ++i) {
      uint8_t c;
      if (!byte(c)) return false;
      v |= static_cast<uint64_t>(c) << (8 * i);
    }
    return true;
  }
  bool name(std::string& s) {
    uint64_t n;
    // at_ never passes the end, so the subtraction cannot wrap, and the length is checked before
    // anything is copied.
    if (!varint(n, 2) || n == 0 || n > REPLAY_MAX_NAME || n > b_.size() - at_) return false;
    s.assign(b_.substr(at_, n));
    at_ += n;
    for (char c : s)
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
  }
  size_t left() const { return b_.size() - at_; }

 private:
  std::string_view b_;
  size_t at_ = 0;
};

// Lets each failed check be a single return: the nullopt converts to decode_share's empty result.
// Either pointer may be null.
struct Refusal {
  std::string* why;
  ShareError* error;
  std::nullopt_t operator()(const char* what, ShareError e = ShareError::Malformed) const {
    if (why) *why = std::string("shared run: ") + what;
    if (error) *error = e;
    return std::nullopt;
  }
};

}  // namespace

// decode_share reads the fields in exactly this order, so a change here needs the same change
// there and a new SHARE_FORMAT.
std::string encode_share(const Replay& r, int64_t score) {
  std::string b;
  b.reserve(64 + r.commands.size() * 2);
  b += MAGIC0;
  b += MAGIC1;
  put_varint(b, SHARE_FORMAT);
  put_varint(b, RULES_VERSION);
  put_fixed(b, fnv1a(r.game), 4);
  put_fixed(b, r.seed, 8);
  put_name(b, r.map);
  put_name(b, r.board);
  put_varint(b, static_cast<uint64_t>(r.steps));
  b += static_cast<char>(r.finished ? 1 : 0);
  // A negative score cast to unsigned would become huge and be refused on reading, so it is sent
  // as 0.
  put_varint(b, static_cast<uint64_t>(score < 0 ? 0 : score));
  put_varint(b, r.commands.size());
  int64_t last = 0;
  for (const ReplayCommand& c : r.commands) {
    // Steps must not decrease, or the difference would wrap. Command 2 at step 112 after one at
    // step 100 packs as 12 << 3 | 2 = 98, a single byte.
    put_varint(b, (static_cast<uint64_t>(c.step - last) << COMMAND_BITS) | static_cast<uint64_t>(c.command));
    last = c.step;
  }
  // The sum is worked out before put_fixed appends to b, so it covers everything but itself.
  put_fixed(b, fnv1a(b), 4);
  return base64url(b);
}

std::optional<SharedRun> decode_share(std::string_view code, std::string* why, ShareError* error) {
  const Refusal refuse{why, error};
  if (error) *error = ShareError::None;
  // Links and pastes bring spaces and line ends around the code.
  while (!code.empty() && (code.front() == ' ' || code.front() == '\n' || code.front() == '\r' || code.front() == '\t'))
    code.remove_prefix(1);
  while (!code.empty() && (code.back() == ' ' || code.back() == '\n' || code.back() == '\r' || code.back() == '\t'))
    code.remove_suffix(1);
  if (code.size() > SHARE_MAX_CHARS) return refuse("longer than any shared run");
  std::string bytes;
  if (!unbase64url(code, bytes)) return refuse("not a code");
  // Four bytes of checksum and two of magic; this also keeps the size - 4 below from wrapping.
  if (bytes.size() < 4 + 2) return refuse("too short");
  const std::string_view body(bytes.data(), bytes.size() - 4);
  uint64_t sum = 0;
  Reader tail(std::string_view(bytes).substr(bytes.size() - 4));
  tail.fixed(sum, 4);
  // Tested before any field, so a mistyped or truncated code is reported as damaged and not as
  // some odd field value.
  if (sum != fnv1a(body)) return refuse("damaged or cut short");

  Reader in(body);
  uint8_t m0 = 0, m1 = 0;
  uint64_t format = 0, rules = 0, game = 0, seed = 0, steps = 0, score = 0, count = 0;
  uint8_t finished = 0;
  if (!in.byte(m0) || !in.byte(m1) || m0 != MAGIC0 || m1 != MAGIC1) return refuse("not a shared run");
  // Comes before the remaining fields because another format may lay them out differently.
  if (!in.varint(format, 2) || format != SHARE_FORMAT) return refuse("another format", ShareError::OtherVersion);
  if (!in.varint(rules, 3) || !in.fixed(game, 4)) return refuse("no version");
  // Nothing from the code has been stored yet, so out.replay.game is still Replay's default. The
  // hash is compared with that text, which then stays in the decoded replay.
  SharedRun out;
  if (rules != static_cast<uint64_t>(RULES_VERSION) || game != fnv1a(out.replay.game))
    return refuse("made by another version of the game", ShareError::OtherVersion);
  if (!in.fixed(seed, 8) || !in.name(out.replay.map) || !in.name(out.replay.board)) return refuse("no track");
  // The bound on steps also lets them be cast to int64_t unchanged further down.
  if (!in.varint(steps) || steps > static_cast<uint64_t>(REPLAY_MAX_STEPS) || !in.byte(finished) || finished > 1)
    return refuse("no step count");
  if (!in.varint(score) || score > static_cast<uint64_t>(INT64_MAX / 2)) return refuse("no score");
  // Every command takes at least one byte: a count the code cannot hold is refused
  // before anything is reserved for it.
  if (!in.varint(count) || count > REPLAY_MAX_COMMANDS || count > in.left()) return refuse("no commands");
  out.replay.seed = seed;
  out.replay.steps = static_cast<int64_t>(steps);
  out.replay.finished = finished == 1;
  out.claimed_score = static_cast<int64_t>(score);
  out.replay.commands.reserve(count);
  int64_t step = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t v = 0;
    // Five bytes hold 35 bits; less the command's three, a gap between commands stays below 2^32
    // steps.
    if (!in.varint(v, 5)) return refuse("a command is cut short");
    const uint64_t delta = v >> COMMAND_BITS, kind = v & ((1u << COMMAND_BITS) - 1);
    if (kind >= static_cast<uint64_t>(COMMAND_KINDS)) return refuse("an unknown command");
    // Testing delta alone first keeps the sum from wrapping. A delta of 0 is allowed: several
    // commands may share a step.
    if (delta > steps || static_cast<uint64_t>(step) + delta > steps) return refuse("a command after the last step");
    step += static_cast<int64_t>(delta);
    out.replay.commands.push_back(ReplayCommand{step, static_cast<Command>(kind)});
  }
  if (in.left() != 0) return refuse("bytes after the commands");
  return out;
}

ShareCheck check_shared(const SharedRun& run) {
  ShareCheck c;
  if (!run.replay.finished) {
    c.error = ShareError::Mismatch;
    c.why = "shared run: the run was left unfinished";
    return c;
  }
  std::string why;
  const std::optional<RunSim> played = play_replay(run.replay, &why);
  if (!played) {
    c.error = ShareError::Mismatch;
    c.why = "shared run: " + why;
    return c;
  }
  // Set before the comparison, so a mismatch still carries the score that was really played.
  c.score = played->state().score();
  if (c.score != run.claimed_score) {
    c.error = ShareError::Mismatch;
    c.why = "shared run: claims " + std::to_string(run.claimed_score) + " but scores " + std::to_string(c.score);
    return c;
  }
  c.ok = true;
  return c;
}

ShareCheck check_share(std::string_view code) {
  ShareCheck c;
  // On failure c already holds the reason and its kind, with ok still false. On success c is
  // dropped for the result of playing the run.
  const std::optional<SharedRun> run = decode_share(code, &c.why, &c.error);
  return run ? check_shared(*run) : c;
}

const char* share_refusal_text(ShareError e) {
  switch (e) {
    case ShareError::OtherVersion: return "هذا التحدي من نسخة أخرى من اللعبة";
    case ShareError::Mismatch: return "نتيجة هذا التحدي لا تطابق جولته";
    // Leaves the switch for the general text below. With no default case, compilers can warn when
    // a new ShareError is not handled.
    case ShareError::Malformed:
    case ShareError::None: break;
  }
  return "رمز التحدي غير صالح";
}

}  // namespace game
