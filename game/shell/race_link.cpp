/*
 * Turns a run's code into a text to send, and a received text back into a race: open_race takes
 * the code from race_code_in, and only a run that decodes and passes check_shared becomes a track.
 */
#include "game/shell/race_link.h"

namespace game {

namespace {

bool code_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string race_link(const std::string& page_address, const std::string& code) {
  if (page_address.empty()) return code;
  return page_address + "#" + std::string(RACE_FRAGMENT_KEY) + code;
}

std::string race_code_in(std::string_view text) {
  text = trimmed(text);
  // The last key wins: "race=A race=B" gives "B".
  if (const size_t at = text.rfind(RACE_FRAGMENT_KEY); at != std::string_view::npos)
    text = text.substr(at + RACE_FRAGMENT_KEY.size());
  else if (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  // A code ends at the first letter that cannot be in one (a messenger's trailing text).
  size_t n = 0;
  while (n < text.size() && n <= SHARE_MAX_CHARS && code_letter(text[n])) ++n;
  // The scan may take one letter more than SHARE_MAX_CHARS, so an overlong code stays overlong
  // instead of being cut to a length that fits.
  return std::string(text.substr(0, n));
}

RaceOpening open_race(std::string_view text) {
  RaceOpening o;
  const std::string code = race_code_in(text);
  std::optional<SharedRun> run = decode_share(code, &o.why, &o.error);
  if (run) {
    const ShareCheck c = check_shared(*run);
    if (c.ok) {
      o.track = race_track(*run, c.score);
      return o;
    }
    o.error = c.error;
    o.why = c.why;
  }
  // A refusal must carry an error, even when neither step above set one.
  if (o.error == ShareError::None) o.error = ShareError::Malformed;
  o.refusal = share_refusal_text(o.error);
  return o;
}

}  // namespace game
