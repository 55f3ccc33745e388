#pragma once
// LobbyRoam: the hero and the lobby camera in the station hall, as plain data. The
// touch stick and the held keys walk the hero over the hall's floor at up to 3.4 m/s,
// held inside the walkable rectangle and out of the hall's furniture (it slides along a
// bench or a counter instead of walking into it); the camera follows behind and above,
// rising over (or coming in front of) a column or planter that would hide any of the
// hero; the nearest kiosk within 4.2 m is the one in reach, and a hero that stops
// before one has the camera swing round to frame the kiosk with the hero. Standing
// still for a while, or coming home with a new best score, the hero dances.
//
// Before roaming it also stages the splash (the hero idles facing the camera at its
// start pose) and the flight into the hall (the camera eases from the start pose to
// the follow pose while the hero runs in place).
//
// Each step returns what the hero does in that frame; the shell poses the hero node,
// places the camera at cam_pos() looking at cam_look() and shows the kiosk prompt.
//
// Screen to hall: right on the screen is +x, up on the screen is -z (into the hall).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/aabb.h"

namespace game {

class LobbyRoam {
 public:
  static constexpr float HERO_SPEED = 3.4f;      // m/s at full deflection, and the run clip's speed
  static constexpr float FLIGHT_RUN_SPEED = 3.2f;  // the run clip's speed during the flight
  static constexpr float STICK_RADIUS = 70.0f;   // design-canvas pixels for full deflection
  static constexpr float DEAD_ZONE = 0.05f;
  static constexpr float WALK_MIN_X = -1.2f, WALK_MAX_X = 19.0f;
  static constexpr float WALK_MIN_Z = -34.0f, WALK_MAX_Z = 30.0f;
  static constexpr vr::vec3 LOBBY_OFFSET{0.0f, 2.25f, 5.2f};  // the follow camera from the hero
  static constexpr float LOOK_HEIGHT = 1.35f;                 // it looks at the hero raised by this
  // Fraction of the remaining gap closed per second (per frame min(1, rate * dt)).
  static constexpr float FOLLOW_RATE_POS = 5.0f, FOLLOW_RATE_LOOK = 6.0f;
  static constexpr float KIOSK_REACH = 4.2f;
  static constexpr float HERO_RADIUS = 0.3f;   // how close the hero comes to furniture
  static constexpr float FRAME_AFTER = 0.7f;   // seconds stood before a kiosk before the camera frames it
  // The framing swing is gentler than the follow.
  static constexpr float FRAME_RATE_POS = 2.2f, FRAME_RATE_LOOK = 2.6f;
  static constexpr float DANCE_AFTER = 4.0f;         // seconds standing still before the hero dances
  static constexpr float BEST_DANCE_SECONDS = 6.0f;  // the dance that greets a new best
  static constexpr vr::vec3 HERO_START{1.2f, 0.636f, 1.2f};  // the platform's top plus 0.016
  static constexpr vr::vec3 CAM_START_POS{3.5f, 1.72f, 4.5f};
  static constexpr vr::vec3 CAM_START_LOOK{-1.2f, 1.58f, -3.0f};

  // A kiosk of the hall: its place, the way its counter faces (its +z in the hall, as
  // the hall's transform gives it), its id and its sign's title.
  struct Kiosk {
    std::string id, title;
    vr::vec3 position{0.0f};
    vr::vec3 front{0.0f, 0.0f, 1.0f};
  };

  // The hall the hero walks in: its kiosks in table order, the boxes the camera must not
  // stand behind (columns, kiosk pieces, planters) and the ones the hero cannot stand in
  // (furniture).
  void set_hall(std::vector<Kiosk> kiosks, std::vector<vr::Aabb> sight_blockers,
                std::vector<vr::Aabb> furniture = {});
  const std::vector<Kiosk>& kiosks() const { return kiosks_; }
  const std::vector<vr::Aabb>& sight_blockers() const { return blockers_; }
  const std::vector<vr::Aabb>& furniture() const { return furniture_; }
  // The nearest place to `p` on the floor that no furniture covers.
  vr::vec3 off_furniture(vr::vec3 p) const;

  // --- the touch stick ---
  // Any finger going down takes the stick; the deflection waits for a drag. Each
  // returns whether the touch was the stick's.
  bool press(int finger, vr::vec2 at);
  bool release(int finger);
  bool drag(int finger, vr::vec2 at);
  // Lets the stick go (a sheet opened under the finger, a run started); true when it
  // was held or deflected.
  bool let_go();
  // The deflection, length at most 1, and the finger holding it (-1 when none).
  vr::vec2 stick() const { return stick_; }
  int stick_finger() const { return finger_; }
  vr::vec2 stick_anchor() const { return anchor_; }
  // Holds the stick at a deflection with no finger (the capture tours walk with it).
  void hold_stick(vr::vec2 v) { stick_ = v; }

  // --- one frame ---
  enum class Pose { IDLE, RUN, DANCE };
  // What the hero does in a frame.
  struct Hero {
    Pose pose = Pose::IDLE;
    float speed = 0.0f;    // the run clip's speed
    bool moved = false;    // it stands at a new hero_pos()
    bool turn = false;     // its front turns toward `face`
    vr::vec3 face{0.0f};
  };
  // The splash: the hero idles facing the camera; the camera keeps its start pose.
  Hero splash() const;
  // The flight, at eased fraction e: the camera between its start pose and the follow
  // pose; the hero runs in place, facing into the hall.
  Hero fly(float e);
  // A roaming frame: `keys` is the held keys' direction on the screen (each axis -1,
  // 0 or 1, before the stick is added); the hero walks, the camera follows and the
  // kiosk in reach is chosen.
  Hero walk(float dt, vr::vec2 keys);

  // --- the hero ---
  vr::vec3 hero_pos() const { return hero_pos_; }
  // Puts the hero somewhere at once (tests, probes).
  void place_hero(vr::vec3 p) { hero_pos_ = p; }
  // Seconds the hero has stood still, and of the new-best dance left.
  float still_time() const { return still_t_; }
  float best_dance_left() const { return best_dance_; }
  // Back in the hall after a run: with a new best the hero dances at once.
  void come_home(bool new_best);

  // --- the camera ---
  vr::vec3 cam_pos() const { return cam_pos_; }
  vr::vec3 cam_look() const { return cam_look_; }
  // A fixed pose instead of the follow (the capture tours); the camera snaps to it.
  void fix_camera(vr::vec3 pos, vr::vec3 look);
  void free_camera() { fixed_ = false; }
  bool camera_fixed() const { return fixed_; }
  // Where the follow camera heads for the hero at `hero`: its position and look point.
  static vr::vec3 follow_pos(vr::vec3 hero) { return hero + LOBBY_OFFSET; }
  static vr::vec3 follow_look(vr::vec3 hero) { return hero + vr::vec3(0.0f, LOOK_HEIGHT, 0.0f); }

  // The kiosk in reach after the last walk; one with an empty id and title when none
  // is within 4.2 m.
  const Kiosk& kiosk_in_reach() const { return near_ < kiosks_.size() ? kiosks_[near_] : nowhere_; }

 private:
  void _follow(float dt);
  void _choose_kiosk();
  // Where the camera heads now: behind the hero, or framing the kiosk it stopped at.
  void _goal(vr::vec3& pos, vr::vec3& look, float& rate_pos, float& rate_look);

  std::vector<Kiosk> kiosks_;
  std::vector<vr::Aabb> blockers_;
  std::vector<vr::Aabb> furniture_;
  // The framing pose for the kiosk the hero stopped at, worked out once per stop.
  size_t framed_ = SIZE_MAX;
  vr::vec3 frame_pos_{0.0f}, frame_look_{0.0f};
  vr::vec3 hero_pos_ = HERO_START;
  vr::vec3 cam_pos_ = CAM_START_POS;
  vr::vec3 cam_look_ = CAM_START_LOOK;
  vr::vec2 stick_{0.0f};
  int finger_ = -1;
  vr::vec2 anchor_{0.0f};
  float still_t_ = 0.0f;
  float best_dance_ = 0.0f;
  bool fixed_ = false;
  vr::vec3 fixed_pos_{0.0f}, fixed_look_{0.0f};
  size_t near_ = SIZE_MAX;
  Kiosk nowhere_;
};

}  // namespace game
