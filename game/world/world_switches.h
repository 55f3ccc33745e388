#pragma once
// Developer switches of the stage builders, read once at start-up and handed to the
// builders. A default object builds the ordinary stage.

namespace game {

struct WorldSwitches {
  bool id_colours = false;      // VZ_IDCOL=1: flat identification colours on bed, sleepers, slabs, grass
  bool unshaded_bed = false;    // VZ_UNSHADED: the ballast flat and unlit
  bool procedural_bed = false;  // VZ_PROC: the ballast drawn by its procedural shader
  bool no_bed = false;          // VZ_NOBED: the track bed left out

  static WorldSwitches read();
};

}  // namespace game
