// Hand-made glTF files drawn through the gltfview tool, checked by their pixels.

#include <doctest/doctest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "tests/support/gltf_models.h"
#include "tests/support/test_support.h"

using namespace vr_test::gltf;

namespace {

// The outcome of one run of the viewer. The picture is filled only when the exit code is 0, so
// tests require that code before they sample any pixels.
struct Shot {
  int code = -1;
  std::string said;  // stdout and stderr together
  vr::Rgba8Image image;

  struct Rgb {
    int r, g, b;
  };
  // Takes fractions of the picture and clamps to the last pixel: at 96 pixels wide, 0.5 reads
  // column 48 and 1.0 reads column 95 instead of 96. The picture must not be empty. Alpha is
  // dropped.
  Rgb at(float fx, float fy) const {
    const int x = std::clamp(static_cast<int>(fx * image.width), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(fy * image.height), 0, image.height - 1);
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Where the pixels that pass `is` lie (fractions of the picture, or of one cell of a
  // sheet of `cells` side by side), and how many of them there are.
  struct Spot {
    // With no matching pixel the position stays at -1, which would pass a "left of" check; test
    // the count first.
    float x = -1, y = -1;
    int count = 0;
  };
  // Averages the positions of the matching pixels. In a sheet 192 wide with two cells, cell 1
  // covers columns 96 to 191, and column 144 there counts as 48 / 96 = 0.5. Only the width is
  // divided into cells; y is a fraction of the whole height.
  Spot find(const std::function<bool(Rgb)>& is, int cell = 0, int cells = 1) const {
    Spot s;
    double sx = 0, sy = 0;
    const int w = image.width / cells;
    for (int y = 0; y < image.height; ++y)
      for (int x = cell * w; x < (cell + 1) * w; ++x) {
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
        if (!is({p[0], p[1], p[2]})) continue;
        sx += x - cell * w;
        sy += y;
        ++s.count;
      }
    if (s.count) {
      s.x = static_cast<float>(sx / s.count / w);
      s.y = static_cast<float>(sy / s.count / image.height);
    }
    return s;
  }
};

// The three colour tests exclude each other, and a grey or white pixel passes none of them because
// its channels are too close together.
bool reddish(Shot::Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool greenish(Shot::Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool bluish(Shot::Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }

// The folder is made on the first call and shared by every test in this program, so tests that
// must not overwrite each other's files need different names.
const std::string& folder() {
  static const std::string dir = vr_test::make_temp_dir("gltfview");
  return dir;
}

// Writes the file as `name` and draws it with the given switches.
Shot view_file(const std::string& name, const std::string& contents, const std::string& switches = "") {
  const std::string path = folder() + "/" + name;
  const std::string png = path + ".png";
  // A name can be drawn more than once, so the old picture goes first; otherwise a run that wrote
  // nothing could be judged by an earlier picture.
  std::filesystem::remove(png);
  vr::write_file_atomic(path, contents);
  Shot s;
  // Single quotes keep paths with spaces whole, and the redirection puts error messages into the
  // same text as normal output.
  s.code = vr_test::run_command(vr_test::binary_dir() + "/gltfview '" + path + "' --out='" + png + "' --size=96x96 " +
                                    switches + " 2>&1",
                                s.said);
  if (s.code == 0) vr::read_image(png, s.image);
  return s;
}
// Adds the extension itself, so names passed here go without one.
Shot view(const std::string& name, const Builder& b, const std::string& switches = "") {
  return view_file(name + ".gltf", b.gltf(), switches);
}

}  // namespace

TEST_CASE("the viewer prints the file's structure and writes a framed picture") {
  const Shot s = view("joints", node_under_joint());
  REQUIRE_MESSAGE(s.code == 0, s.said);
  // The whole summary line is matched as text, so a change to its wording or order in the viewer
  // must be made here too.
  CHECK_MESSAGE(s.said.find("nodes 4, meshes 2, skins 1, joints 2, clips 1, morph targets 0, extensions KHR_materials_unlit") !=
                    std::string::npos,
                s.said);
  CHECK(s.image.width == 96);
  // The backdrop fills the middle of the frame and the corners show the studio.
  const auto mid = s.at(0.5f, 0.5f), corner = s.at(0.02f, 0.02f);
  // The backdrop is close to neutral grey, so red and green nearly agree; the corner only has to
  // differ from it.
  CHECK(std::abs(mid.r - mid.g) < 4);
  CHECK(mid.r != corner.r);
  const Shot sheet = view("joints_sheet", node_under_joint(), "--sheet=3");
  REQUIRE_MESSAGE(sheet.code == 0, sheet.said);
  CHECK(sheet.image.width == 96 * 2);  // three cells on a 2 x 2 grid
  CHECK(sheet.image.height == 96 * 2);
}

TEST_CASE("the viewer fails with the reason for files it cannot show") {
  // Each case starts from its own fresh square, so that a file carries one reason to fail and the
  // reported message can be tied to it.
  Builder required = quantized_square();
  required.uses("EXT_made_up_thing", true);
  Builder draco = quantized_square();
  draco.uses("KHR_draco_mesh_compression", true);
  Builder version = quantized_square();
  version.doc["asset"]["version"] = "3.0";
  struct Case {
    const char* name;
    std::string file;
    std::string switches;
    const char* reason;
  } cases[] = {
      {"required.gltf", required.gltf(), "", "requires the extension EXT_made_up_thing"},
      {"draco.gltf", draco.gltf(), "", "KHR_draco_mesh_compression is not supported"},
      {"version.gltf", version.gltf(), "", "glTF version 3.0 is not supported"},
      {"outside.gltf", quantized_square().gltf("../elsewhere/data.bin"), "", "outside the model's folder"},
      {"noclip.gltf", quantized_square().gltf(), "--clip=walk", "no clip walk"},
      {"notime.gltf", quantized_square().gltf(), "--time=0.5", "--time needs a clip"},
      {"missing.gltf", "", "", "cannot read"},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    Shot s;
    // An empty text marks the case with no file at all: the viewer is pointed at absent.gltf,
    // which no test here writes.
    if (c.file.empty())
      s.code = vr_test::run_command(vr_test::binary_dir() + "/gltfview " + folder() + "/absent.gltf --out=" + folder() +
                                        "/absent.png 2>&1",
                                    s.said);
    else
      s = view_file(c.name, c.file, c.switches);
    // Both are needed: a failing exit code alone could come from another cause, and the reason
    // alone could be a mere warning.
    CHECK(s.code != 0);
    CHECK_MESSAGE(s.said.find(c.reason) != std::string::npos, s.said);
  }
}

TEST_CASE("warnings name what is left out; the rest loads") {
  Builder b = quantized_square();
  b.uses("EXT_optional_one");
  b.uses("EXT_optional_two");
  // The inner push runs first and gives the image's index, which the texture then names as its
  // source; the outer one gives the texture's index for the material.
  const int tex = b.push("textures", {{"source", b.push("images", {{"uri", "missing.png"}})}});
  b.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", tex}};
  // Textures on one coordinate set can share only one transform.
  b.uses("KHR_texture_transform");
  // The base colour uses this texture without a transform and the occlusion shifts it by half,
  // both on the default coordinate set, so the two cannot both be honoured.
  b.doc["materials"][0]["occlusionTexture"] = {{"index", tex}, {"extensions", {{"KHR_texture_transform", {{"offset", {0.5, 0}}}}}}};
  const Shot s = view("warned", b);
  REQUIRE_MESSAGE(s.code == 0, s.said);
  CHECK_MESSAGE(s.said.find("ignores the optional extensions EXT_optional_one, EXT_optional_two") != std::string::npos, s.said);
  CHECK(s.said.find("texture missing.png is missing") != std::string::npos);
  CHECK(s.said.find("transforms its textures differently on one coordinate set") != std::string::npos);
  // 500 of the 9216 pixels, about a twentieth of the picture, is enough to show that the square
  // kept its red base colour.
  CHECK(s.find(reddish).count > 500);  // drawn without the picture
}

TEST_CASE("texture transforms move, scale and turn the picture") {
  struct Case {
    const char* name;
    Json transform;
    // The colours of the square's top left, top right, bottom left, bottom right.
    std::function<bool(Shot::Rgb)> tl, tr, bl, br;
  };
  auto white = [](Shot::Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  // Untransformed, the picture reads red, green over blue, white. An offset of 0.5 makes the left
  // half read the right column, and the right half wraps round to the left one. A scale of 0.5
  // keeps all coordinates below 0.5, inside the red texel. A quarter turn maps (u, v) to (v, -u),
  // so the top left (0.25, 0.25) reads (0.25, 0.75), which is blue.
  const Case cases[] = {
      {"none", Json::object(), reddish, greenish, bluish, white},
      {"offset", {{"offset", {0.5, 0}}}, greenish, reddish, white, bluish},
      {"scale", {{"scale", {0.5, 0.5}}}, reddish, reddish, reddish, reddish},
      {"rotation", {{"rotation", M_PI / 2}}, bluish, reddish, white, greenish},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    const Shot s = view(std::string("transform_") + c.name, textured_square(c.transform));
    REQUIRE_MESSAGE(s.code == 0, s.said);
    // Points on either side of the centre, far enough from it to stay clear of the borders between
    // texels.
    const float lo = 0.38f, hi = 0.62f;
    const Shot::Rgb px[4] = {s.at(lo, lo), s.at(hi, lo), s.at(lo, hi), s.at(hi, hi)};
    // Same order as the sampled pixels: top left, top right, bottom left, bottom right.
    const std::function<bool(Shot::Rgb)>* want[4] = {&c.tl, &c.tr, &c.bl, &c.br};
    for (int q = 0; q < 4; ++q) CHECK_MESSAGE((*want[q])(px[q]), q, ": ", px[q].r, ",", px[q].g, ",", px[q].b);
  }
}

TEST_CASE("a quantized mesh is drawn at its real size") {
  const Shot s = view("quantized", quantized_square());
  REQUIRE_MESSAGE(s.code == 0, s.said);
  const auto red = s.find(reddish);
  // More than a fifth of the picture, 1843 pixels, must be red.
  CHECK(red.count > 96 * 96 / 5);
  // Doctest scales the tolerance by one plus the larger value, so near 0.5 it is about 0.05 * 1.5
  // = 0.075.
  CHECK(red.x == doctest::Approx(0.5f).epsilon(0.05));
}

TEST_CASE("a node under a joint follows the joint through the clip") {
  const Shot s = view("follow", node_under_joint(), "--sheet=2");
  REQUIRE_MESSAGE(s.code == 0, s.said);
  // The first cell shows the start of the clip and the second its end; each position is a fraction
  // of its own cell, so the two compare directly.
  const auto start = s.find(reddish, 0, 2), end = s.find(reddish, 1, 2);
  // Without this, a square that was not drawn would have x = -1 and pass the "left" check below.
  REQUIRE(start.count > 20);
  REQUIRE(end.count > 20);
  CHECK(start.x < 0.4f);
  CHECK(end.x > 0.6f);
  // --time alone poses the file's first clip at that moment.
  const Shot later = view("follow_time", node_under_joint(), "--time=1");
  REQUIRE_MESSAGE(later.code == 0, later.said);
  CHECK(later.find(reddish).x > 0.6f);
}

TEST_CASE("a skin of 160 joints moves every vertex by its own joint") {
  const Shot s = view("joints160", many_joints(160));
  REQUIRE_MESSAGE(s.code == 0, s.said);
  CHECK(s.said.find("joints 160") != std::string::npos);
  const auto red = s.find(reddish), green = s.find(greenish);
  REQUIRE(red.count > 20);
  REQUIRE(green.count > 20);
  // The two colours must end up at least 0.3 of the width apart, which fails if their vertices
  // follow the wrong joints.
  CHECK(red.x < 0.35f);
  CHECK(green.x > 0.65f);
}

TEST_CASE("morph targets follow their weights: the default, then the clip's") {
  const Shot half = view("morph_default", morph_square(0.5f));
  REQUIRE_MESSAGE(half.code == 0, half.said);
  CHECK(half.said.find("morph targets 1") != std::string::npos);
  const Shot s = view("morph", morph_square(), "--sheet=2");
  REQUIRE_MESSAGE(s.code == 0, s.said);
  // Weight 0: the blue square touches the red marker's right; weight 1: 2 further on.
  const auto marker = s.find(reddish, 0, 2), at0 = s.find(bluish, 0, 2), at1 = s.find(bluish, 1, 2);
  REQUIRE(at0.count > 20);
  REQUIRE(at1.count > 20);
  // The distance from marker to blue square serves as a ruler, so the check does not depend on how
  // large the viewer draws the model. Three units make one step, so a move of two units must
  // measure two thirds of it.
  const float step = at0.x - marker.x;  // 3 units
  CHECK(at1.x - at0.x == doctest::Approx(step * 2.0f / 3.0f).epsilon(0.15));
  const auto half_marker = half.find(reddish), half_blue = half.find(bluish);
  // A blue square that was not found has x = -1 and fails here as well.
  CHECK((half_blue.x - half_marker.x) > 0.0f);
}

TEST_CASE("a mirrored node shows its front faces") {
  const Shot s = view("mirrored", mirrored_pair());
  REQUIRE_MESSAGE(s.code == 0, s.said);
  // A point near the top edge, above both shapes, gives the backdrop to compare with.
  const auto bg = s.at(0.5f, 0.05f);
  const auto plain = s.at(0.25f, 0.5f), mirrored = s.at(0.75f, 0.5f);
  CHECK(plain.r > bg.r + 40);
  // A negative scale reverses the winding of the triangles. If the viewer did not allow for that,
  // the front would be culled and this point would show the backdrop.
  CHECK_MESSAGE(mirrored.r > bg.r + 40, mirrored.r, " vs ", bg.r);
  CHECK(std::abs(plain.r - mirrored.r) < 30);
}

namespace {

// The box around the pixels that are not the studio's background.
struct Box {
  // Starts inside out, with the minimum at 1 and the maximum at 0, so the first model pixel sets
  // all four sides.
  float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  // Turns a fraction of the model into a fraction of the picture: for a box from 0.2 to 0.8,
  // x(0.25) is 0.35. Tests can then aim at a part of the model wherever the viewer framed it.
  float x(float f) const { return x0 + f * (x1 - x0); }
  float y(float f) const { return y0 + f * (y1 - y0); }
};
// The corner pixel stands for the background, so the model must not reach it.
Box model_box(const Shot& s) {
  const Shot::Rgb bg = s.at(0.01f, 0.01f);
  Box b;
  for (int y = 0; y < s.image.height; ++y)
    for (int x = 0; x < s.image.width; ++x) {
      // Half a pixel is added to aim at the pixel's centre; without it, rounding in the division
      // could land on the neighbour.
      const Shot::Rgb c = s.at((x + 0.5f) / s.image.width, (y + 0.5f) / s.image.height);
      // Channel differences are summed, and a total under 12 still counts as background, which
      // absorbs slight shading.
      if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 12) continue;
      b.x0 = std::min(b.x0, static_cast<float>(x) / s.image.width);
      // The far side is the pixel's outer edge: a model only in column 10 of 96 spans 10/96 to
      // 11/96 and not zero width.
      b.x1 = std::max(b.x1, static_cast<float>(x + 1) / s.image.width);
      b.y0 = std::min(b.y0, static_cast<float>(y) / s.image.height);
      b.y1 = std::max(b.y1, static_cast<float>(y + 1) / s.image.height);
    }
  return b;
}

// A plain sum of the channels from 0 to 765, not a weighted brightness. The limits in the tests
// below are on this scale: 60 means 20 per channel on a grey.
int luma(Shot::Rgb c) { return c.r + c.g + c.b; }

// The brightest and the mean luma of the model's pixels.
std::pair<int, int> brightness(const Shot& s) {
  const Shot::Rgb bg = s.at(0.01f, 0.01f);
  int most = 0;
  long sum = 0, n = 0;
  for (int y = 0; y < s.image.height; ++y)
    for (int x = 0; x < s.image.width; ++x) {
      const Shot::Rgb c = s.at((x + 0.5f) / s.image.width, (y + 0.5f) / s.image.height);
      // Unlike the box search, this compares brightness alone, so a model pixel as bright as the
      // background is left out of the mean.
      if (std::abs(luma(c) - luma(bg)) < 6) continue;
      most = std::max(most, luma(c));
      sum += luma(c);
      ++n;
    }
  // With no model pixel found, both values are 0 and nothing is divided by zero.
  return {most, n ? static_cast<int>(sum / n) : 0};
}

}  // namespace

TEST_CASE("each axis wraps as its sampler says: clamp, repeat or mirror") {
  // Coordinates run 0-2 across the square. Along s at the top row (red | green), and
  // along t down the left column (red over blue), at 1.25 and 1.75.
  using Is = bool (*)(Shot::Rgb);
  // Gives the colours expected at 1.25 and 1.75. Repeat reads 0.25 and 0.75, red then green. Clamp
  // holds both at the edge, green. Mirror runs backwards and reads 0.75 and 0.25, green then red.
  auto s_colours = [](int wrap) -> std::pair<Is, Is> {
    return wrap == REPEAT ? std::pair<Is, Is>{reddish, greenish}
           : wrap == CLAMP ? std::pair<Is, Is>{greenish, greenish}
                           : std::pair<Is, Is>{greenish, reddish};
  };
  // The same rule down the left column, where blue takes the place of green.
  auto t_colours = [](int wrap) -> std::pair<Is, Is> {
    return wrap == REPEAT ? std::pair<Is, Is>{reddish, bluish}
           : wrap == CLAMP ? std::pair<Is, Is>{bluish, bluish}
                           : std::pair<Is, Is>{bluish, reddish};
  };
  // Each mode appears once on each axis and never on both at once, so swapping the axes would be
  // noticed.
  const std::pair<int, int> cases[] = {{REPEAT, CLAMP}, {CLAMP, MIRROR}, {MIRROR, REPEAT}};
  for (const auto& [ws, wt] : cases) {
    CAPTURE(ws);
    CAPTURE(wt);
    const Shot s = view("wrap_" + std::to_string(ws) + "_" + std::to_string(wt), textured_square(Json::object(), ws, wt, 2.0f));
    REQUIRE_MESSAGE(s.code == 0, s.said);
    const Box box = model_box(s);
    const auto [s1, s2] = s_colours(ws);
    const auto [t1, t2] = t_colours(wt);
    // Coordinates span 2 across the box, so 0.625 and 0.875 give 1.25 and 1.75. The other axis
    // stays at 0.125, coordinate 0.25, where every wrap mode reads the first texel.
    const Shot::Rgb a = s.at(box.x(0.625f), box.y(0.125f)), b = s.at(box.x(0.875f), box.y(0.125f));
    const Shot::Rgb c = s.at(box.x(0.125f), box.y(0.625f)), d = s.at(box.x(0.125f), box.y(0.875f));
    CHECK_MESSAGE(s1(a), a.r, ",", a.g, ",", a.b);
    CHECK_MESSAGE(s2(b), b.r, ",", b.g, ",", b.b);
    CHECK_MESSAGE(t1(c), c.r, ",", c.g, ",", c.b);
    CHECK_MESSAGE(t2(d), d.r, ",", d.g, ",", d.b);
  }
}

TEST_CASE("a nearest filter keeps texels square; a linear one blends them") {
  auto blended = [](const Shot& s) {
    // Counts pixels that mix red and green with little blue; these arise where the red and the
    // green texel meet. A pure texel of either colour lacks the other channel.
    return s.find([](Shot::Rgb c) { return c.r > 70 && c.g > 70 && c.b < 60; }).count;
  };
  Builder nearest = textured_square(Json::object());
  Builder linear = textured_square(Json::object());
  // Only magnification is switched, as each texel of the small picture covers many pixels on
  // screen.
  linear.doc["samplers"][0]["magFilter"] = LINEAR;
  const Shot n = view("filter_nearest", nearest), l = view("filter_linear", linear);
  REQUIRE(n.code == 0);
  REQUIRE(l.code == 0);
  CHECK(blended(n) < 8);
  CHECK(blended(l) > 40);
}

TEST_CASE("emission takes its colour from the emissive texture") {
  const Shot s = view("emissive", emissive_square());
  REQUIRE_MESSAGE(s.code == 0, s.said);
  const Box box = model_box(s);
  // The quarter points sit in the middle of each half, away from the border between the two
  // texels.
  const Shot::Rgb left = s.at(box.x(0.25f), box.y(0.5f)), right = s.at(box.x(0.75f), box.y(0.5f));
  CHECK_MESSAGE(reddish(left), left.r, ",", left.g, ",", left.b);
  CHECK_MESSAGE(greenish(right), right.r, ",", right.g, ",", right.b);
}

TEST_CASE("the metallic-roughness texture: green is roughness, blue is metalness") {
  // The argument is 0xRRGGBB, the single colour of the texture, and it also names the file so that
  // the four looks stay apart.
  auto look = [](uint32_t rgb) {
    const Shot s = view("mr_" + std::to_string(rgb), metal_rough_sphere(rgb));
    REQUIRE_MESSAGE(s.code == 0, s.said);
    return brightness(s);
  };
  // Full green is rough and not metal, black is smooth and not metal, green with blue is rough
  // metal. The last adds red to the rough one, which must change nothing.
  const auto rough = look(0x00ff00), smooth = look(0x000000), metal = look(0x00ffff), red_ignored = look(0xffff00);
  // The peak is compared here because a smooth surface gathers its highlight into few pixels; the
  // metal check below uses the mean, since losing diffuse light darkens the whole sphere.
  CHECK_MESSAGE(smooth.first > rough.first + 45, smooth.first, " vs ", rough.first);  // a sharp highlight
  CHECK_MESSAGE(metal.second < rough.second - 40, metal.second, " vs ", rough.second);  // no diffuse light
  CHECK(std::abs(red_ignored.second - rough.second) < 8);
}

TEST_CASE("occlusion darkens by its strength") {
  auto sides = [](float strength) {
    const Shot s = view("occlusion_" + std::to_string(strength), occluded_square(strength));
    REQUIRE_MESSAGE(s.code == 0, s.said);
    const Box box = model_box(s);
    // Left half first, then right; the texture occludes the left one.
    return std::pair{luma(s.at(box.x(0.25f), box.y(0.5f))), luma(s.at(box.x(0.75f), box.y(0.5f)))};
  };
  const auto full = sides(1.0f), none = sides(0.0f);
  CHECK_MESSAGE(full.first < full.second - 60, full.first, " vs ", full.second);
  // Strength 0 switches the occlusion off, so the halves match; the right half must look the same
  // at either strength.
  CHECK(std::abs(none.first - none.second) < 10);
  CHECK(std::abs(full.second - none.second) < 10);
}

TEST_CASE("alpha modes: opaque ignores alpha, a mask cuts, a blend fades; double-sided shows the back") {
  // Samples at mid height, so only the horizontal position differs between the cases.
  auto at = [](const std::string& name, const Builder& b, float fx) {
    const Shot s = view(name, b);
    REQUIRE_MESSAGE(s.code == 0, s.said);
    return s.at(fx, 0.5f);
  };
  // Drawing the culled back of the same square gives the bare backdrop under the same framing.
  const Shot::Rgb bg = at("alpha_bg", alpha_square("MASK", false, true), 0.5f);  // its back: not drawn
  const Shot::Rgb opaque = at("alpha_opaque", alpha_square("OPAQUE"), 0.36f);
  // The two points lie on either side of the mask's cutoff: alpha is low on the left and high on
  // the right.
  const Shot::Rgb mask_low = at("alpha_mask", alpha_square("MASK"), 0.36f), mask_high = at("alpha_mask", alpha_square("MASK"), 0.64f);
  const Shot::Rgb blend = at("alpha_blend", alpha_square("BLEND"), 0.45f);
  const Shot::Rgb back = at("alpha_back", alpha_square("OPAQUE", true, true), 0.5f);
  CHECK(opaque.r > 240);
  // Exact equality holds because a cut pixel writes nothing, so the backdrop shows through
  // unchanged.
  CHECK(mask_low.r == bg.r);
  CHECK(mask_high.r > 240);
  // A blended pixel must lie strictly between the two: clearly above the backdrop, yet below the
  // level of the opaque square.
  CHECK(blend.r > bg.r + 30);
  CHECK(blend.r < 230);
  CHECK(back.r > 240);
}

TEST_CASE("a normal map on mirrored halves lights both alike, with no seam where they meet") {
  // The mirrored square's tangents are made on import; the plain square brings its own.
  // The map leans the surface up on both halves, so all of it lights as the plain one.
  const Shot mirrored = view("normals_mirrored", normal_mapped_square(true));
  const Shot plain = view("normals_plain", normal_mapped_square(false));
  REQUIRE_MESSAGE(mirrored.code == 0, mirrored.said);
  REQUIRE_MESSAGE(plain.code == 0, plain.said);
  // The same square without its normal map is the reference for showing, further down, that the
  // map has an effect.
  Builder flat = normal_mapped_square(false);
  flat.doc["materials"][0].erase("normalTexture");
  const Shot unmapped = view("normals_none", flat);
  REQUIRE(unmapped.code == 0);
  // The box of the plain square is used for both pictures, so each pair of samples is taken at the
  // same place.
  const Box box = model_box(plain);
  int worst = 0;
  // Three rows of 19 points cover both halves and the line where they meet; the largest difference
  // decides.
  for (float fy : {0.2f, 0.5f, 0.8f})
    for (int i = 1; i < 20; ++i) {
      const float fx = static_cast<float>(i) / 20.0f;
      worst = std::max(worst, std::abs(luma(mirrored.at(box.x(fx), box.y(fy))) - luma(plain.at(box.x(fx), box.y(fy)))));
    }
  CHECK_MESSAGE(worst < 12, worst);
  // Across the middle column: no step between neighbouring pixels.
  int step = 0;
  const int row = static_cast<int>(box.y(0.5f) * static_cast<float>(mirrored.image.height));
  // Compares each pixel with its right-hand neighbour over the middle 40 percent of the width,
  // where the halves join. A seam would be a sudden jump, while smooth shading changes little per
  // pixel.
  for (int x = static_cast<int>(box.x(0.3f) * 96); x < static_cast<int>(box.x(0.7f) * 96); ++x)
    step = std::max(step, std::abs(luma(mirrored.at((x + 0.5f) / 96, (row + 0.5f) / 96)) - luma(mirrored.at((x + 1.5f) / 96, (row + 0.5f) / 96))));
  CHECK_MESSAGE(step < 8, step);
  // The map does show: leaning up towards the key light, the square is brighter.
  const int lit = luma(plain.at(box.x(0.5f), box.y(0.5f))), level = luma(unmapped.at(box.x(0.5f), box.y(0.5f)));
  CHECK_MESSAGE(lit > level + 15, lit, " vs ", level);
  // A node mirroring the plain square keeps the map leaning up: the bitangent turns
  // over with the mirror.
  Builder turned = normal_mapped_square(false);
  // Negating x mirrors the node without touching the mesh's own tangents, so the handedness has to
  // be corrected when drawing.
  turned.doc["nodes"][0]["scale"] = {-1, 1, 1};
  const Shot flipped = view("normals_mirrored_node", turned);
  REQUIRE(flipped.code == 0);
  const int mirrored_lit = luma(flipped.at(box.x(0.5f), box.y(0.5f)));
  CHECK_MESSAGE(std::abs(mirrored_lit - lit) < 8, mirrored_lit, " vs ", lit);
}

TEST_CASE("each texture reads the coordinate set it names; a set past 1 reads TEXCOORD_0 with a warning") {
  // Returns the brightness of the left and right half, and hands back the viewer's output when the
  // caller asks for it.
  auto sides = [](const std::string& name, const Builder& b, std::string* said = nullptr) {
    const Shot s = view(name, b);
    REQUIRE_MESSAGE(s.code == 0, s.said);
    if (said) *said = s.said;
    const Box box = model_box(s);
    return std::pair{luma(s.at(box.x(0.25f), box.y(0.5f))), luma(s.at(box.x(0.75f), box.y(0.5f)))};
  };
  const auto second = sides("occlusion_set1", occlusion_on_set(1));
  const auto first = sides("occlusion_set0", occlusion_on_set(0));
  std::string said;
  const auto beyond = sides("occlusion_set3", occlusion_on_set(3), &said);
  CHECK_MESSAGE(second.first < second.second - 60, second.first, " vs ", second.second);
  CHECK(std::abs(first.first - first.second) < 10);  // one white texel everywhere
  CHECK(std::abs(first.second - second.second) < 10);
  // Falling back to set 0 means drawing the very same picture, so the values must be equal and not
  // merely close.
  CHECK(beyond == first);
  CHECK_MESSAGE(said.find("reads TEXCOORD_3; only TEXCOORD_0 and TEXCOORD_1 are read") != std::string::npos, said);
  // The second search starts 40 characters after the first hit, past that mention, so any further
  // hit would mean that the warning was repeated.
  CHECK(said.find("TEXCOORD_3", said.find("TEXCOORD_3") + 40) == std::string::npos);  // said once
}

TEST_CASE("morph targets play on a skin of 160 joints, drawn in parts") {
  const Shot s = view("joints160_morph", many_joints(160, true), "--sheet=2");
  REQUIRE_MESSAGE(s.code == 0, s.said);
  CHECK(s.said.find("not played") == std::string::npos);
  // Cell 0 is the clip's start, cell 1 its end. Picture rows count downwards, so a square that
  // rises gets a smaller y.
  const auto red0 = s.find(reddish, 0, 2), red1 = s.find(reddish, 1, 2);
  const auto green0 = s.find(greenish, 0, 2), green1 = s.find(greenish, 1, 2);
  REQUIRE(red0.count > 20);
  REQUIRE(red1.count > 20);
  REQUIRE(green1.count > 20);
  // Weight 1 lifts the red square (up the picture); the green one stays.
  CHECK(red1.y < red0.y - 0.05f);
  // Green must stay within a hundredth of the height, which shows that the morph reaches only the
  // vertices it is meant for even when the mesh is split.
  CHECK(std::abs(green1.y - green0.y) < 0.01f);
}
