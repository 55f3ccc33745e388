// gltfview FILE --out=PNG [--size=WxH] [--clip=N|NAME] [--time=T] [--sheet=K]
//
// Renders a glTF 2.0 model headless, framed by its bounds under a neutral studio light,
// and writes the picture. With --sheet=K it draws K moments evenly through the clip
// side by side. It prints one line describing the file, and on failure the reason,
// with a non-zero exit. It uses the engine alone.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/clip_player.h"
#include "engine/assets/gltf_import.h"
#include "engine/core/engine_switches.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"

namespace {

using namespace vr;

// An empty clip and a sheet of 0 mean the switch was absent. Time needs its own flag, because 0 is
// a moment one can ask for.
struct Options {
  std::string file, out, clip;
  int width = 512, height = 512;
  float time = 0.0f;
  bool time_given = false;
  int sheet = 0;
};

int fail(const std::string& why) {
  std::fprintf(stderr, "gltfview: %s\n", why.c_str());
  return 1;
}

// Writes rest only on a match, so parse can try one prefix after another with the same string.
bool starts(const std::string& s, const char* prefix, std::string& rest) {
  const size_t n = std::char_traits<char>::length(prefix);
  if (s.compare(0, n, prefix) != 0) return false;
  rest = s.substr(n);
  return true;
}

// Fills o from the arguments in any order; a repeated switch overwrites its earlier value. On
// false, error holds the text to print and o may be partly filled.
bool parse(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string v;
    char* end = nullptr;
    if (starts(a, "--out=", v)) {
      o.out = v;
    } else if (starts(a, "--size=", v)) {
      if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 8 || o.height < 8 || o.width > 4096 ||
          o.height > 4096) {
        error = "--size wants WxH between 8 and 4096, not " + v;
        return false;
      }
    } else if (starts(a, "--clip=", v)) {
      o.clip = v;
    } else if (starts(a, "--time=", v)) {
      o.time = std::strtof(v.c_str(), &end);
      o.time_given = true;
      // strtof stops at the first character it cannot use, so *end catches "1.5s". An empty value
      // leaves end on the terminator and needs its own test, and isfinite rejects the "nan" and
      // "inf" that strtof accepts.
      if (v.empty() || *end != '\0' || !std::isfinite(o.time)) {
        error = "--time wants seconds, not " + v;
        return false;
      }
    } else if (starts(a, "--sheet=", v)) {
      const long k = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || k < 1 || k > 64) {
        error = "--sheet wants a count from 1 to 64, not " + v;
        return false;
      }
      o.sheet = static_cast<int>(k);
    } else if (a.rfind("--", 0) == 0) {
      // Searching backwards from position 0 tests the start of the string only. This branch must
      // follow the known switches, or it would refuse them too.
      error = "unknown switch " + a;
      return false;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      error = "one model at a time (" + o.file + ", " + a + ")";
      return false;
    }
  }
  if (o.file.empty() || o.out.empty()) {
    error = "usage: gltfview FILE --out=PNG [--size=WxH] [--clip=N|NAME] [--time=T] [--sheet=K]";
    return false;
  }
  return true;
}

template <class T>
T* first_below(Node* n) {
  // Depth first, with n itself tested before its children, so the first match in tree order wins.
  // n must not be null.
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (const auto& c : n->children())
    if (T* t = first_below<T>(c.get())) return t;
  return nullptr;
}

// The world box of every mesh below n. A skinned mesh is boxed by its vertices as the
// skeleton poses them now.
void add_bounds(const Node* n, Aabb& box) {
  // A hidden mesh adds nothing itself, but its children are still visited below.
  if (const auto* mi = dynamic_cast<const MeshInstance3D*>(n); mi && mi->mesh && mi->is_visible_in_tree()) {
    if (mi->skin && mi->skeleton) {
      const Skeleton3D& sk = *mi->skeleton;
      std::vector<mat4> palette;
      // One matrix per bind, in bind order, because the vertices' bone numbers index this list. A
      // bind without a valid bone still gets an entry, the skeleton's own transform, so that later
      // entries do not shift.
      for (const auto& b : mi->skin->binds)
        palette.push_back(b.bone >= 0 && b.bone < sk.bone_count()
                              ? sk.global_transform() * sk.bone_global_pose(b.bone) * b.inverse_bind
                              : sk.global_transform());
      for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
        const SurfaceArrays& a = mi->mesh->surface_arrays(s);
        for (size_t v = 0; v < a.positions.size(); ++v) {
          mat4 m(0.0f);
          if (v < a.bones.size() && v < a.weights.size()) {
            // Blends up to four bones by weight, leaving out numbers beyond the palette.
            for (int k = 0; k < 4; ++k)
              if (a.bones[v][k] < palette.size()) m += a.weights[v][k] * palette[a.bones[v][k]];
          } else {
            m = sk.global_transform();
          }
          box.expand(transform_point(m, a.positions[v]));
        }
      }
    } else {
      box.merge(mi->mesh->aabb().transformed(mi->global_transform()));
    }
  }
  for (const auto& c : n->children()) add_bounds(c.get(), box);
}

// The clip --clip names: an index into the file's clips or a name.
bool find_clip(const ClipPlayer* player, const std::string& wanted, std::string& name, std::string& error) {
  const std::vector<std::string> clips = player ? player->clip_list() : std::vector<std::string>();
  // With no clip asked for, the first one is taken. A file without clips also succeeds here and
  // leaves name empty, which main has to check.
  if (wanted.empty()) {
    if (!clips.empty()) name = clips.front();
    return true;
  }
  char* end = nullptr;
  const long index = std::strtol(wanted.c_str(), &end, 10);
  // The index is tried before the name: given three clips, "2" means the third even if another is
  // called "2". With only two clips it falls through to the search by name.
  if (*end == '\0' && index >= 0 && static_cast<size_t>(index) < clips.size()) {
    name = clips[static_cast<size_t>(index)];
    return true;
  }
  if (std::find(clips.begin(), clips.end(), wanted) != clips.end()) {
    name = wanted;
    return true;
  }
  std::string list;
  for (const auto& c : clips) list += (list.empty() ? "" : ", ") + c;
  error = "no clip " + wanted + " in the file (" + (list.empty() ? std::string("it has none") : "it has " + list) + ")";
  return false;
}

std::string summary_line(const std::string& file, const GltfSummary& s) {
  std::string ext;
  for (const auto& e : s.extensions) ext += (ext.empty() ? "" : ",") + e;
  return file + ": nodes " + std::to_string(s.nodes) + ", meshes " + std::to_string(s.meshes) + ", skins " +
         std::to_string(s.skins) + ", joints " + std::to_string(s.joints) + ", clips " + std::to_string(s.clips) +
         ", morph targets " + std::to_string(s.morph_targets) + ", extensions " + (ext.empty() ? "none" : ext);
}

// A soft grey studio: a key light from the upper left, a weaker fill from the right and
// an even ambient.
void add_studio(Node* root) {
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::Color;
  env->background_color = Color(0.22f, 0.22f, 0.24f, 1.0f);
  env->ambient_source = AmbientSource::Color;
  env->ambient_color = Color(0.55f, 0.55f, 0.55f, 1.0f);
  env->ambient_energy = 1.0f;
  env->tonemap = ToneMapper::Linear;
  root->add<WorldEnvironment>()->environment = env;
  auto* key = root->add<DirectionalLight3D>("Key");
  key->set_rotation_degrees(vec3(-40.0f, -30.0f, 0.0f));
  key->energy = 1.1f;
  auto* fill = root->add<DirectionalLight3D>("Fill");
  fill->set_rotation_degrees(vec3(-15.0f, 120.0f, 0.0f));
  fill->energy = 0.3f;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parse(argc, argv, o, error)) return fail(error);
  vr::EngineSwitches::read().apply();

  // Headless unless a display is there to use.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);

  GltfSummary summary;
  auto model = import_gltf_file(o.file, &summary);
  // A refusal is said by the importer, in one line.
  if (!model) return summary.error.empty() ? fail(o.file + ": cannot be read") : 1;
  std::printf("%s\n", summary_line(o.file, summary).c_str());
  // Flushed now so that the description comes out ahead of whatever a later step reports, even
  // when stdout is a buffered pipe.
  std::fflush(stdout);

  App app;
  AppConfig cfg;
  cfg.title = "gltfview";
  cfg.width = o.width;
  cfg.height = o.height;
  cfg.hidden = true;
  cfg.resizable = false;
  cfg.vsync = false;
  if (!app.init(cfg)) return fail("no GL context");
  Node* root = app.tree().root();
  add_studio(root);
  // The model is moved into the tree, so from here on it is reached through shown.
  Node3D* shown = root->add_child(std::move(model));

  ClipPlayer* player = first_below<ClipPlayer>(shown);
  std::string clip;
  // --time without --clip poses the first clip at that moment.
  if ((!o.clip.empty() || o.sheet > 0 || o.time_given) && !find_clip(player, o.clip, clip, error)) return fail(error);
  // find_clip accepts an empty request on a file without clips, so that case is caught here,
  // before player is used.
  if (o.sheet > 0 && clip.empty()) return fail("--sheet needs a clip, and the file has none");
  if (o.time_given && clip.empty()) return fail("--time needs a clip, and the file has none");

  // The moments drawn: --time, or K evenly from the clip's start to its end.
  std::vector<float> times{o.time};
  if (!clip.empty()) {
    player->play(clip);
    player->speed_scale = 0.0f;  // held at each moment; frames do not move it
    if (o.sheet > 0) {
      times.clear();
      const float length = player->current_length();
      // Both ends are included: 5 moments of a 2 second clip fall at 0, 0.5, 1, 1.5 and 2. A
      // single moment is the start, as K - 1 would divide by zero.
      for (int i = 0; i < o.sheet; ++i) times.push_back(o.sheet == 1 ? 0.0f : length * static_cast<float>(i) / (o.sheet - 1));
    }
  }
  auto pose = [&](float t) {
    // player may be null when no clip was chosen; a chosen name came from its list, so then it
    // exists.
    if (!clip.empty()) player->seek(t);
    app.step_frames_undrawn(1, 0.0f);  // followers and morphs catch up with the pose
  };

  // One camera for every moment, framed on the box around all of them.
  Aabb box;
  // A first pass that only measures: the camera needs the whole box before the first picture, so
  // each moment is posed again when drawn.
  for (float t : times) {
    pose(t);
    add_bounds(shown, box);
  }
  // With no visible mesh the box is still empty; a point at the origin gives the camera something
  // to aim at.
  if (box.empty) box.expand(vec3(0.0f));
  const vec3 centre = box.center();
  // Half the diagonal is the radius of a sphere around the box. The lower limit keeps the camera
  // off the centre when the box is a single point.
  const float radius = std::max(0.5f * glm::length(box.size()), 1e-3f);
  auto* camera = root->add<Camera3D>();
  camera->fov = 35.0f;
  const float aspect = static_cast<float>(o.width) / static_cast<float>(o.height);
  const float half = deg_to_rad(camera->fov * 0.5f);
  // A sphere touches the edge of the view when radius / distance equals the sine of the half
  // angle. The sideways half angle follows from the aspect, and the tighter of the two decides. In
  // a square picture the sine of 17.5 degrees is about 0.30, so radius 1 gives a distance of about
  // 3.59 with the 8 percent margin.
  const float fit = std::min(std::sin(half), std::sin(std::atan(std::tan(half) * aspect)));
  const float distance = radius / fit * 1.08f;
  camera->set_position(centre + glm::normalize(vec3(0.0f, 0.3f, 1.0f)) * distance);
  camera->look_at(centre);
  // The planes lie 1.5 radii before and behind the centre, so the sphere fits between them with
  // half a radius to spare: about 2.09 and 5.09 for radius 1 in a square picture.
  camera->near = std::max(distance - radius * 1.5f, distance * 0.01f);
  camera->far = distance + radius * 1.5f;
  camera->make_current();

  // As near to a square grid as fits: 5 moments give 3 columns and, rounded up, 2 rows, with one
  // tile left over.
  const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(times.size()))));
  const int rows = (static_cast<int>(times.size()) + cols - 1) / cols;
  Rgba8Image sheet;
  sheet.width = o.width * cols;
  sheet.height = o.height * rows;
  // Widened before multiplying, since 64 tiles of 4096 by 4096 take 2^32 bytes, more than a 32-bit
  // int holds.
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);
  for (size_t i = 0; i < times.size(); ++i) {
    pose(times[i]);
    app.step_frames(1, 0.0f);
    Rgba8Image frame;
    // The row copies below rely on the frame having exactly the requested size.
    if (!app.read_pixels(frame) || frame.width != o.width || frame.height != o.height) return fail("cannot read the frame back");
    // Tiles run left to right, then down: with 3 columns of 512 by 512, moment 4 starts at (512,
    // 512).
    const int cx = static_cast<int>(i) % cols * o.width, cy = static_cast<int>(i) / cols * o.height;
    for (int y = 0; y < o.height; ++y)
      std::copy_n(&frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(o.width) * 4], static_cast<size_t>(o.width) * 4,
                  &sheet.pixels[(static_cast<size_t>(cy + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(cx)) * 4]);
  }
  // Starts at the first alpha byte and makes the whole sheet opaque, so tiles left over come out
  // black instead of transparent.
  for (size_t p = 3; p < sheet.pixels.size(); p += 4) sheet.pixels[p] = 255;
  if (!write_png(o.out, sheet)) return fail("cannot write " + o.out);
  return 0;
}
