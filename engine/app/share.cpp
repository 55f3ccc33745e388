#include "engine/app/share.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vr {

#ifdef __EMSCRIPTEN__

namespace {

// The page keeps what the game copied: a page may write the clipboard on a tap but may
// not read it back without asking the player. Texts come back into a buffer the game
// gives, so nothing depends on the page exporting its allocator.
// clang-format off
EM_JS(int, vr_copy_text, (const char* text), {
  const t = UTF8ToString(text);
  Module.vrCopied = t;
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(t).catch(() => {});
    return 1;
  }
  return 0;
});
EM_JS(int, vr_page_text, (int which, char* out, int cap), {
  const t = which == 0 ? (Module.vrCopied || "")
          : which == 1 ? location.origin + location.pathname + location.search
          : (location.hash.length > 1 ? location.hash.substring(1) : "");
  if (lengthBytesUTF8(t) + 1 > cap) return -1;
  stringToUTF8(t, out, cap);
  return lengthBytesUTF8(t);
});
EM_JS(int, vr_share_text, (const char* title, const char* text), {
  if (!navigator.share) return 0;
  navigator.share({title : UTF8ToString(title), url : UTF8ToString(text)}).catch(() => {});
  return 1;
});
// clang-format on

// Longer than any text the game hands out or takes back (a shared run's link).
constexpr int PAGE_TEXT_MAX = 32768;

std::string page_text(int which) {
  std::string out(PAGE_TEXT_MAX, '\0');
  const int n = vr_page_text(which, out.data(), PAGE_TEXT_MAX);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

bool copy_text(const std::string& text) { return vr_copy_text(text.c_str()) != 0; }
std::string pasted_text() { return page_text(0); }
bool share_text(const std::string& title, const std::string& text) { return vr_share_text(title.c_str(), text.c_str()) != 0; }
std::string page_address() { return page_text(1); }
std::string page_fragment() { return page_text(2); }

#else

bool copy_text(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string pasted_text() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return "";
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

bool share_text(const std::string&, const std::string&) { return false; }
std::string page_address() { return ""; }
std::string page_fragment() { return ""; }

#endif

}  // namespace vr
