#pragma once
// GameData: the catalog plus the player's profile — currencies, possessions, equipped
// items, unopened chests, missions, best score and number of runs — with the rules of
// buying, equipping, chests, missions and booking a run, and the save file.
//
// The program makes one instance at start-up, loads it before the main scene and passes
// it by reference to everything that reads or changes the profile. Every change that matters saves the profile at once:
// a successful buy, an equip, an opened chest, a claimed mission, a booked run. Nothing
// is saved at start-up or at exit.
//
// Category ids and their equipped slots: "characters" -> "character", "outfits" ->
// "outfit", "dances" -> "dance", "trains" -> "train", "boards" -> "board"; the slot
// "map" has no category. Chest tiers: "normal", "rare", "legendary".

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>

#include "engine/core/json.h"
#include "game/data/catalog.h"
#include "game/data/challenges.h"
#include "game/data/settings.h"

namespace vr {
class FileLock;
}

namespace game {

using vr::Json;
struct StoredMissions;

// Whole numbers in the profile stay within +-MAX_WHOLE (2^53 - 1, exact in every JSON
// reader), so adding a run's coins or a reward can never overflow.
constexpr int64_t MAX_WHOLE = (int64_t{1} << 53) - 1;
int64_t clamp_whole(int64_t v);
// a + b, held within +-MAX_WHOLE.
int64_t add_whole(int64_t a, int64_t b);

struct MissionState {
  int64_t progress = 0;  // not capped at the goal
  bool done = false;
  bool claimed = false;
  bool operator==(const MissionState&) const = default;
};

class GameData : public Catalog {
 public:
  static constexpr const char* SAVE_FILE = "vesko_save.json";

  // A new player's profile; the equipped character is the first cast member.
  GameData();

  // --- profile ---
  int64_t gold = 0;
  int64_t diamonds = 0;
  int64_t best_score = 0;
  int64_t runs = 0;
  std::unordered_map<std::string, bool> owned;  // "trains:red" -> true
  OrderedMap<int64_t> chests;         // tier -> unopened count
  OrderedMap<std::string> equipped;   // slot -> item id
  OrderedMap<MissionState> missions;  // mission id -> state
  std::string quality = "auto";       // "low", "high" or "auto"; never saved
  Settings settings;                  // the settings sheet's choices
  Challenges challenges;              // the daily track and the ghosts kept to race

  // --- possessions ---
  // Free items are owned; a mission item once enough missions are claimed; anything
  // else when bought.
  bool is_owned(const std::string& cat, const std::string& id) const;
  // Spends the price and saves. True when bought or already owned; false for an unknown
  // id, a mission item or too little money (nothing changes then).
  bool buy(const std::string& cat, const std::string& id);
  // Puts the id in the category's slot (the category id less a final "s") and saves.
  // No ownership test: the shop makes it.
  void equip(const std::string& cat, const std::string& id);
  // The id in the slot of one of the five categories; "" for any other category.
  std::string equipped_id(const std::string& cat) const;
  static std::string slot_of(const std::string& cat);
  // The equipped character wearing the equipped outfit (the lobby hero and the runner).
  Record hero_params() const { return dressed_params(equipped_id("characters"), equipped_id("outfits")); }

  // --- chests ---
  int64_t chest_count(const std::string& tier) const;  // 0 for an unknown tier
  // Opens one chest of the tier: {"gold", "diamonds", "tier"}, added to the profile and
  // saved; an empty record (and no change) when the tier has none.
  Record open_chest(const std::string& tier);

  // --- missions ---
  int claimed_missions() const;
  // Adds to a known mission that is not done yet; marks it done at its goal.
  void add_progress(const std::string& mid, int64_t amount);
  // Pays a done, unclaimed mission's reward in diamonds and saves. False otherwise.
  bool claim_mission(const std::string& mid);

  // Books a finished run, after the shell has added its coins, chests and the run
  // count: mission progress (distance and roof distance cut to whole metres), the best
  // score, then a save.
  void record_run(int64_t score, int64_t coins_got, int64_t chests_got, double distance, int64_t jumps,
                  double roof_distance = 0.0);

  // --- settings ---
  // Takes the settings sheet's choices and saves.
  void change_settings(const Settings& changed);

  // --- map and quality ---
  // forced_map when it names a map, else track_map when it names one, else the "map"
  // slot when it names one, else the first map.
  std::string map_id() const;
  // The map of a run set up on a given track (a daily or a shared one); not saved.
  std::string track_map;
  // A map every run takes whatever is equipped (the developer switch VZ_MAP); not saved.
  std::string forced_map;
  const Record& map_params() const;
  bool low_quality() const;  // "auto": true on mobile devices
  // Real shadows need a device that is not slow and a player who has not switched them off.
  bool shadows_enabled() const { return !low_quality() && settings.shadows; }
  // Figures show their soft contact disc wherever real shadows are off.
  bool soft_shadow_enabled() const { return !shadows_enabled(); }

  // --- save file ---
  // The file lives in the per-user data directory. One game instance at a time owns a
  // profile: the first to take its lock ("<save>.lock", at its first load or save).
  // Another says so once on stderr and never writes the profile while it runs, unless
  // it takes the profile over (take_over_profile), which reads the file again first.
  //
  // Nothing of the player's is destroyed. A save that cannot be read (not JSON, not an
  // object, a known field of the wrong type, larger than MAX_SAVE_BYTES, nested too
  // deep or too costly to read) is moved aside as "<save>.bad-<time>" and the last good
  // save, "<save>.bak" (the previous version, kept at every save), is loaded instead
  // when there is one. A save of a newer format than SAVE_VERSION is read as far as
  // this version understands it and never written over: the game plays without saving.
  // Anything but a regular file at these paths (a folder, pipe, device, a link out of
  // the data folder) is never opened.
  static constexpr size_t MAX_SAVE_BYTES = size_t{16} << 20;
  static constexpr int64_t SAVE_VERSION = 1;  // the "version" every save carries
  static constexpr const char* SAVE_FAILED_TEXT = "تعذّر حفظ التقدم";

  // Writes the profile, replacing the old file atomically. False (with one stderr line)
  // when it cannot be written, or may not be (another instance owns the profile, the
  // file is of a newer version); the next change tries again.
  bool save_game() const;
  // Reads the save file (a missing or unreadable one leaves a new player's profile, or
  // the backup's), then rolls the missions when none are stored. Never fails.
  void load_game();
  std::string save_path() const;
  // Whether this instance writes the profile (it holds the lock and the file is not of
  // a newer version).
  bool owns_profile() const;
  // For an instance that did not get the profile (a second window or browser tab whose
  // player chose to play here): takes the lock if it is free, reads the file again and
  // keeps what never goes down from this instance's own play (runs, best score, owned
  // items); coins, chests, missions and the rest follow the file. False, changing
  // nothing, while another instance holds it.
  bool take_over_profile();
  // True once after a save failed where the one before it had not: the shell shows
  // SAVE_FAILED_TEXT then, so a player is told once, not at every change.
  bool take_save_failed_notice();
  // The save file's object: ten keys, whole numbers only.
  Json save_object() const;
  // Applies a parsed save object by the loading rules; values of the wrong type count
  // as absent.
  void apply_save_object(const Json& save);
  // The same for a save file's whole text, read the way loading reads it (within its
  // depth and memory bounds), with wrong types counting as absent the way a newer
  // version's save is read. False when the text is not a save (not JSON, not an object,
  // beyond the bounds); nothing changes then.
  bool apply_save_text(const std::string& text);

 private:
  void _new_player();
  void _roll_missions();
  void _apply_missions(const StoredMissions& stored);
  // Takes (or keeps) this profile's lock; false when another instance holds it. The
  // answer is given once per save path: a refused instance does not ask again.
  bool _hold_profile() const;
  void _note_save_result(bool ok) const;

  enum class Owner { Undecided, Yes, No };
  mutable Owner owner_ = Owner::Undecided;
  mutable std::string owner_path_;  // the lock the answer is for
  mutable std::shared_ptr<vr::FileLock> lock_;
  // Loaded from a newer version's save, or from beside an unreadable one that could not
  // be moved aside: writing would destroy it.
  bool read_only_ = false;
  mutable bool save_failing_ = false;
  mutable bool save_failed_notice_ = false;
  // The file at save_path() was loaded or written by this instance: only such a file
  // may become the backup (an unreadable one that could not be moved aside may not).
  mutable bool save_known_good_ = false;
};

}  // namespace game
