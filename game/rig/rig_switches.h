#pragma once
// Developer switches of the figures, read once at start-up and handed to whatever
// builds them. A default object builds the ordinary figures.

#include <string>

namespace game {

struct RigSwitches {
  std::string pose_groups;   // VZ_POSE: which idle groups an avatar applies ("ua,fa,th,ca"; "" all)
  bool bind_pose = false;    // VZ_BIND: an avatar without clips keeps its bind pose
  bool print_bones = false;  // VZ_BONES: print the bones an avatar found
  bool print_clips = false;  // VZ_CLIPS: print the clips an avatar loaded
  bool no_saddle = false;    // VZ_NOSADDLE: the dog without its saddle
  bool no_collar = false;    // VZ_NOCOLLAR: the dog without its collar

  static RigSwitches read();
};

}  // namespace game
