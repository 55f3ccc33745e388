#pragma once
// Measuring helpers of the capture modes: frame-time statistics and the process's
// resident memory.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Summary of a series of samples (frame times in milliseconds, draw calls...).
struct SampleStats {
  int count = 0;
  double min = 0.0, median = 0.0, p99 = 0.0, max = 0.0, mean = 0.0;
};

// Nearest-rank statistics; an empty series gives all zeros. Sorts a copy.
SampleStats summarize(std::vector<double> samples);

// "<prefix> n=.. min=.. median=.. p99=.. max=.. mean=.." with two decimals.
std::string stats_line(const std::string& prefix, const SampleStats& s);

// Resident set size of this process in kilobytes (from /proc/self/statm); 0 where the
// platform does not tell.
int64_t resident_kb();

// Hands the allocator's free pages back to the system, so that the resident size
// read next counts live memory rather than the heap's high-water mark.
void release_free_memory();

// Monotonic microseconds, for timing sections of a frame.
int64_t now_us();
// now_us() when the program was loaded (before main), for start-up times.
int64_t process_start_us();

}  // namespace game

namespace vr {
class Node;
}

namespace game {

// Mesh instances under a node: all, those visible in the tree, and the triangles the
// visible ones would submit (a multi-mesh counts its instances).
struct MeshTally {
  int instances = 0;
  int visible = 0;
  int64_t triangles = 0;
};
MeshTally tally_meshes(const vr::Node& root);

}  // namespace game
