/*
 * Keeps a short list of ghosts, fed by offered runs, and moves it and the daily state to and from
 * JSON. The list runs from oldest to newest, with at most one ghost per track: offer appends at
 * the back and trims at the front, while apply keeps the order of the array it reads. Reading is
 * lenient and falls back on bad values; first_wrong_type walks the same keys strictly and changes
 * nothing.
 */
#include "game/data/challenges.h"

#include <algorithm>

namespace game {

namespace {

bool is_daily(const std::string& track) { return track.rfind("daily:", 0) == 0; }

// The range is tested on the double before the cast, because converting one too large for int64 is
// undefined. Fractions are cut and negatives become 0: 12.9 reads as 12, -3 as 0.
int64_t whole_in(const vr::Json& o, const char* key, int64_t fallback) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return fallback;
  const double d = it->get<double>();
  return d > 9.0e15 ? static_cast<int64_t>(9.0e15) : d < 0.0 ? 0 : static_cast<int64_t>(d);
}

std::string text_in(const vr::Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

const StoredGhost* Challenges::ghost(const std::string& track) const {
  for (const StoredGhost& g : ghosts)
    if (g.track == track) return &g;
  return nullptr;
}

bool Challenges::offer(const std::string& track, int64_t score, const std::string& code, const std::string& today) {
  if (track.empty() || code.empty() || code.size() > MAX_GHOST_CHARS) return false;
  // Yesterday's track is gone for good: its ghost races nobody.
  const std::string today_track = daily_track(today);
  // Runs before the score test, so a refused offer can still shorten the list.
  std::erase_if(ghosts, [&](const StoredGhost& g) { return is_daily(g.track) && g.track != today_track; });
  auto it = std::find_if(ghosts.begin(), ghosts.end(), [&](const StoredGhost& g) { return g.track == track; });
  if (it != ghosts.end()) {
    if (score <= it->score) return false;
    // The better run joins at the back instead of taking this place, so its track counts as newest
    // when the list is trimmed.
    ghosts.erase(it);
  }
  ghosts.push_back(StoredGhost{track, score, code});
  while (ghosts.size() > MAX_GHOSTS) ghosts.erase(ghosts.begin());  // the oldest first
  return true;
}

vr::Json Challenges::daily_json() const {
  return vr::Json{{"best", daily.best}, {"day", daily.last_day}, {"days", daily.days}, {"streak", daily.streak}};
}

vr::Json Challenges::ghosts_json() const {
  vr::Json a = vr::Json::array();
  for (const StoredGhost& g : ghosts) a.push_back(vr::Json{{"run", g.code}, {"score", g.score}, {"track", g.track}});
  return a;
}

void Challenges::apply(const vr::Json* d, const vr::Json* g) {
  if (d && d->is_object()) {
    daily.best = whole_in(*d, "best", daily.best);
    daily.days = whole_in(*d, "days", daily.days);
    daily.streak = whole_in(*d, "streak", daily.streak);
    const std::string day = text_in(*d, "day");
    // A missing day clears last_day, whereas missing numbers keep their current value. A text that
    // is no valid date changes nothing.
    if (day.empty() || daily::day_number(day)) daily.last_day = day;
  }
  if (g && g->is_array()) {
    ghosts.clear();
    for (const vr::Json& e : *g) {
      if (!e.is_object()) continue;
      StoredGhost s{text_in(e, "track"), whole_in(e, "score", 0), text_in(e, "run")};
      // ghost() searches the list being built, so the first of two entries for one track wins.
      if (s.track.empty() || s.code.empty() || s.code.size() > MAX_GHOST_CHARS || ghost(s.track)) continue;
      ghosts.push_back(std::move(s));
      if (ghosts.size() == MAX_GHOSTS) break;
    }
  }
}

// Absent keys and null pointers pass; only a present value of the wrong type is reported.
std::string Challenges::first_wrong_type(const vr::Json* d, const vr::Json* g) {
  if (d) {
    if (!d->is_object()) return "daily";
    for (const char* key : {"best", "days", "streak"})
      if (auto it = d->find(key); it != d->end() && !it->is_number()) return std::string("daily.") + key;
    if (auto it = d->find("day"); it != d->end() && !it->is_string()) return "daily.day";
  }
  if (g) {
    if (!g->is_array()) return "ghosts";
    for (size_t i = 0; i < g->size(); ++i) {
      const vr::Json& e = (*g)[i];
      const std::string at = "ghosts." + std::to_string(i);
      if (!e.is_object()) return at;
      if (auto it = e.find("score"); it != e.end() && !it->is_number()) return at + ".score";
      for (const char* key : {"run", "track"})
        if (auto it = e.find(key); it != e.end() && !it->is_string()) return at + "." + key;
    }
  }
  return "";
}

}  // namespace game
