#pragma once
// A run sent to a friend and opened again: on the web a link to the game's page whose
// fragment is "race=CODE", on the desktop the bare code. Whatever comes back (a pasted
// text, a page's fragment, a switch) is untrusted: the code is found, decoded and the run
// played on fresh rules before it is raced.
//
//   const std::string text = race_link(vr::page_address(), host.last_code());
//   RaceOpening o = open_race(pasted);   // o.track to race, or o.refusal to show

#include <optional>
#include <string>
#include <string_view>

#include "game/run/share_code.h"
#include "game/shell/run_tracks.h"

namespace game {

inline constexpr std::string_view RACE_FRAGMENT_KEY = "race=";

// The text to send: the page's address with the run in its fragment, or the bare code
// when there is no page (the desktop).
std::string race_link(const std::string& page_address, const std::string& code);
// The code inside a text: a whole link, a fragment ("race=CODE", with or without its
// '#'), or a bare code, with surrounding blanks ignored; "" when the text holds none.
std::string race_code_in(std::string_view text);

struct RaceOpening {
  std::optional<RunTrack> track;  // the race, when the run checked out
  ShareError error = ShareError::None;
  const char* refusal = nullptr;  // what the player reads when refused
  std::string why;                // one line for the developer when refused
};
// Finds, decodes and plays the run in a text; an empty text is refused as malformed.
RaceOpening open_race(std::string_view text);

}  // namespace game
