/*
 * Supplies plain measurements: a summary of a series of samples, the process's resident memory, a
 * steady clock and a count of the meshes under a node. The parts work independently, except that
 * the load time comes from the same clock as now_us(), so the two can be subtracted.
 */
#include "game/diag/measure.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace game {

SampleStats summarize(std::vector<double> samples) {
  SampleStats s;
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  auto rank = [&](double q) {
    // Nearest rank: the smallest sample with at least q of the series at or below it.
    size_t r = static_cast<size_t>(std::ceil(q * static_cast<double>(n)));
    // Keeps r - 1 inside the series. Of 200 samples p99 is the 198th smallest; of 10 it is the
    // 10th, the maximum.
    r = std::clamp<size_t>(r, 1, n);
    return samples[r - 1];
  };
  s.count = static_cast<int>(n);
  s.min = samples.front();
  s.max = samples.back();
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  double sum = 0.0;
  for (double v : samples) sum += v;
  s.mean = sum / static_cast<double>(n);
  return s;
}

std::string stats_line(const std::string& prefix, const SampleStats& s) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s n=%d min=%.2f median=%.2f p99=%.2f max=%.2f mean=%.2f", prefix.c_str(),
                s.count, s.min, s.median, s.p99, s.max, s.mean);
  return buf;
}

int64_t resident_kb() {
  std::ifstream in("/proc/self/statm");
  long long total = 0, resident = 0;
  // Both numbers are in pages: 5000 resident pages of 4096 bytes make 20000 KB. A failed read
  // gives 0.
  if (!(in >> total >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return static_cast<int64_t>(resident) * (page > 0 ? page : 4096) / 1024;
}

void release_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int64_t now_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
// Taken during static initialisation, so slightly after the process really began; a static
// initialiser in another file that ran earlier would read 0.
const int64_t LOADED_AT_US = now_us();
}  // namespace

int64_t process_start_us() { return LOADED_AT_US; }

}  // namespace game

#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace game {

namespace {

int64_t mesh_triangles(const vr::Mesh& m) { return static_cast<int64_t>(m.triangle_count()); }

void tally_into(const vr::Node& n, MeshTally& out) {
  // Starting at the children leaves the root itself out of the count. The walk also goes below
  // hidden nodes, since instances includes them.
  for (const auto& c : n.children()) {
    if (const auto* mi = dynamic_cast<const vr::MeshInstance3D*>(c.get())) {
      ++out.instances;
      if (mi->is_visible_in_tree()) {
        ++out.visible;
        if (mi->mesh) out.triangles += mesh_triangles(*mi->mesh);
      }
    } else if (const auto* mm = dynamic_cast<const vr::MultiMeshInstance3D*>(c.get())) {
      ++out.instances;
      // Multiplied by the copies drawn: a mesh of 12 triangles drawn 50 times adds 600, yet counts
      // as one instance.
      if (mm->is_visible_in_tree() && mm->multimesh && mm->multimesh->mesh)
        out.triangles += mesh_triangles(*mm->multimesh->mesh) * mm->multimesh->drawn_count();
      if (mm->is_visible_in_tree()) ++out.visible;
    }
    tally_into(*c, out);
  }
}

}  // namespace

MeshTally tally_meshes(const vr::Node& root) {
  MeshTally t;
  tally_into(root, t);
  return t;
}

}  // namespace game
