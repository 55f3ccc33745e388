#pragma once
// Handing a short text to the world outside the game and taking one back: the system
// clipboard, the browser's share sheet, and the page's own address (a shared run's link
// is built on it). Each is a quiet no-op where the platform has none (a headless run, a
// browser without the API): the caller shows the text instead.

#include <string>

namespace vr {

// Puts the text on the clipboard; false when there is no clipboard to put it on.
bool copy_text(const std::string& text);
// The clipboard's text; "" when it is empty or there is none. The browser build reads
// only what the game itself copied (pages cannot read the clipboard at will).
std::string pasted_text();
// Offers the text (a link) to the system's share sheet: true when one was opened. The
// browser's Web Share needs the tap that asked for it to be the current event.
bool share_text(const std::string& title, const std::string& text);
// The page's address without its fragment in the browser build; "" on the desktop.
std::string page_address();
// The page address's fragment without the '#' in the browser build; "" on the desktop.
std::string page_fragment();

}  // namespace vr
