/*
 * Covers the look of the world: materials and textures from WorldKit, the default environment and
 * sun, and the themes laid over them. Materials come from caches, so equality of pointers is the
 * usual check and a change to one is seen by whoever asks for it again. apply_theme writes into an
 * existing environment and sun, so its cases first build both with defaults and then check what
 * changed and what did not.
 */
#include <doctest/doctest.h>

#include "engine/core/files.h"
#include "game/data/catalog.h"
#include "game/world/geo.h"
#include "game/world/world_kit.h"
#include "tests/support/test_support.h"

using game::Geo;
using game::Record;
using game::WorldKit;
using vr::Color;
using vr::vec2;
using vr::vec3;

TEST_CASE("m, mc and Geo::mat share the cache; only the default roughness differs") {
  Color c(0.11f, 0.52f, 0.33f);
  auto a = WorldKit::m(c);
  CHECK(WorldKit::mc(c) == a);
  // Spells out the defaults of WorldKit::m: 0.8 and 0.0 reach the same cache entry, while Geo::mat
  // alone falls back to a roughness of 0.72.
  CHECK(Geo::mat(c, 0.8f, 0.0f) == a);
  CHECK(Geo::mat(c) != a);
  CHECK(a->roughness == doctest::Approx(0.8f));
}

TEST_CASE("texmat is cached on all its parameters and keeps adjustments") {
  auto a = WorldKit::texmat("no_such_texture_a", 0.5f, 0.1f, vec2(2, 3), "", 1.0f, Color(1.25f, 1.25f, 1.22f));
  // Changes the cached object itself. The next lookup, where 0.5004 rounds to the same 0.50, must
  // return it with the change and not build it anew.
  a->cull_mode = vr::CullMode::Off;
  auto again = WorldKit::texmat("no_such_texture_a", 0.5004f, 0.1f, vec2(2, 3), "", 1.0f, Color(1.25f, 1.25f, 1.22f));
  CHECK(again == a);
  CHECK(again->cull_mode == vr::CullMode::Off);
  // Tints above 1 are told apart (a clamped hex colour would merge them).
  CHECK(WorldKit::texmat("no_such_texture_a", 0.5f, 0.1f, vec2(2, 3), "", 1.0f, Color(1.3f, 1.25f, 1.22f)) != a);
  CHECK(WorldKit::texmat("no_such_texture_a", 0.5f, 0.1f, vec2(2, 3.01f), "", 1.0f, Color(1.25f, 1.25f, 1.22f)) != a);
  CHECK(WorldKit::texmat("no_such_texture_a", 0.5f, 0.1f, vec2(2, 3), "x_n", 1.0f, Color(1.25f, 1.25f, 1.22f)) != a);
  CHECK(WorldKit::texmat("no_such_texture_a") != a);
}

TEST_CASE("a missing texture leaves the slot empty and the tint as the colour") {
  // The name differs from the one in the case above, so nothing cached or adjusted there can turn
  // up here.
  auto mat = WorldKit::texmat("no_such_texture_b", 0.6f, 0.0f, vec2(1, 1), "no_such_texture_b_n", 1.5f,
                              Color(0.3f, 0.2f, 0.1f));
  CHECK(mat->albedo_texture == nullptr);
  CHECK(mat->normal_texture == nullptr);
  CHECK(mat->albedo_color == Color(0.3f, 0.2f, 0.1f));
  CHECK(mat->uv_scale == vec2(1, 1));
  CHECK(WorldKit::tex("no_such_texture_b") == nullptr);
}

TEST_CASE("texture names map to their files") {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"pack:Grass004/Color.jpg", "assets/packs/tex/textures512/Grass004/Color.jpg"},
      {"pack:Gravel043/NormalGL.jpg", "assets/packs/tex/textures512/Gravel043/NormalGL.jpg"},
      {"sleeper", "assets/tex/sleeper.png"},
      {"train_side_gold_n", "assets/tex/train_side_gold_n.png"},
  };
  // A "pack:" name keeps its own extension and goes under the texture pack's folder; a plain name
  // goes under assets/tex and gets .png added.
  for (const auto& c : cases) CHECK(WorldKit::tex_path(c.name) == c.path);
}

TEST_CASE("the grass material is made once, without specular highlights") {
  auto g = WorldKit::grass_material();
  CHECK(WorldKit::grass_material() == g);
  CHECK_FALSE(g->specular_enabled);
  CHECK(g->uv_scale == vec2(2, 6));
  CHECK(g->roughness == doctest::Approx(1.0f));
}

TEST_CASE("environment and sun defaults") {
  auto we = WorldKit::make_environment();
  const vr::Environment& env = *we->environment;
  CHECK(env.background == vr::BackgroundMode::Sky);
  REQUIRE(env.sky_material);
  CHECK(env.sky_material->shader_path == WorldKit::SKY_SHADER);
  // A new sky starts with no parameters set, which lets the theme cases below count exactly what
  // apply_theme added.
  CHECK(env.sky_material->params().empty());
  CHECK(env.white == doctest::Approx(6.0f));
  CHECK(env.fog_enabled);
  CHECK(env.fog_density == doctest::Approx(0.0075f));

  auto sun = WorldKit::make_sun();
  vec3 d = sun->direction();
  CHECK(d.x == doctest::Approx(-0.396).epsilon(0.003));
  // Follows from the sun's default pitch of -52 degrees: sin(-52) is about -0.788. The horizontal
  // part is then cos(52), about 0.616, which matches the length of (0.396, 0.472).
  CHECK(d.y == doctest::Approx(-0.788).epsilon(0.003));
  CHECK(d.z == doctest::Approx(-0.472).epsilon(0.003));
  CHECK(sun->shadow);
  CHECK(sun->shadow_splits == 4);
  CHECK(sun->blend_splits);
}

TEST_CASE("apply_theme sets what a record holds and nothing else") {
  game::Catalog cat;
  // doctest runs the case again from the top for each subcase, so each one starts with a fresh
  // environment and sun.
  auto we = WorldKit::make_environment();
  auto sun = WorldKit::make_sun();
  vr::Environment& env = *we->environment;

  SUBCASE("a whole map") {
    WorldKit::apply_theme(*we, *sun, *cat.MAPS.find("night"));
    const auto* zenith = env.sky_material->param("zenith_color");
    REQUIRE(zenith);
    CHECK(std::get<Color>(*zenith) == Color(0.01f, 0.03f, 0.12f));
    REQUIRE(env.sky_material->param("cloud_cover"));
    CHECK(std::get<float>(*env.sky_material->param("cloud_cover")) == doctest::Approx(0.52f));
    CHECK(env.sky_material->params().size() == 6);
    CHECK(sun->energy == doctest::Approx(0.85f));
    CHECK(sun->rotation_degrees().y == doctest::Approx(128.0f));
    CHECK(env.fog_density == doctest::Approx(0.0032f));
    CHECK(env.ambient_energy == doctest::Approx(0.55f));
  }
  SUBCASE("only ambient") {
    // Read before the call, so the checks hold whatever the defaults are.
    const float exposure = env.exposure, glow = env.bloom_intensity;
    WorldKit::apply_theme(*we, *sun, Record{{"ambient", 1.4}});
    CHECK(env.ambient_energy == doctest::Approx(1.4f));
    CHECK(env.sky_material->params().empty());
    CHECK(sun->energy == doctest::Approx(1.9f));
    CHECK(env.fog_density == doctest::Approx(0.0075f));
    // The look's own keys, absent, leave the picture as it was.
    CHECK(env.exposure == exposure);
    CHECK(env.bloom_intensity == glow);
    CHECK(env.grade_saturation == 1.0f);
    CHECK(env.fog_depth_end == 0.0f);
  }
  SUBCASE("the look's own keys: the grade multiplies the caller's exposure, far fog") {
    // Set to something other than 1 to tell multiplying from overwriting: 0.8 * 1.5 = 1.2, where a
    // plain assignment would give 1.5.
    env.exposure = 0.8f;
    WorldKit::apply_theme(*we, *sun,
                          Record{{"grade", Record{{"exposure", 1.5}, {"saturation", 1.3}, {"heat_haze", 2.0}}},
                                 {"fog", Record{{"far_begin", 100.0}, {"far_end", 200.0}}}});
    CHECK(env.exposure == doctest::Approx(1.2f));
    CHECK(env.grade_saturation == doctest::Approx(1.3f));
    CHECK(env.heat_haze == doctest::Approx(2.0f));
    CHECK(env.fog_depth_begin == doctest::Approx(100.0f));
    CHECK(env.fog_depth_end == doctest::Approx(200.0f));
    // The fog record above has no density, so the default must survive beside the new far
    // distances.
    CHECK(env.fog_density == doctest::Approx(0.0075f));
  }
  SUBCASE("partial sub-records") {
    WorldKit::apply_theme(*we, *sun, Record{{"sky", Record{{"haze", Color(0.5f, 0.5f, 0.5f)}}},
                                            {"sun", Record{{"energy", 3.0}}}});
    CHECK(env.sky_material->params().size() == 1);
    // The record's key "haze" reaches the shader as "haze_color", and it is the single parameter
    // set.
    CHECK(env.sky_material->param("haze_color"));
    CHECK(sun->energy == doctest::Approx(3.0f));
    // The sun record held just an energy, so the default colour stays.
    CHECK(sun->color == Color(1.0f, 0.96f, 0.9f));
  }
  SUBCASE("a sky that is not the sky program still gets sun, fog and ambient") {
    // `env` refers to the environment inside `we`, so apply_theme meets this replaced material. It
    // must not write sky parameters into a foreign shader, yet the rest of the theme still
    // applies.
    env.sky_material = std::make_shared<vr::ShaderMaterial>("shaders/other.glsl");
    WorldKit::apply_theme(*we, *sun, *cat.MAPS.find("desert"));
    CHECK(env.sky_material->params().empty());
    CHECK(sun->energy == doctest::Approx(5.6f));
    CHECK(env.fog_light_color == Color(0.86f, 0.8f, 0.66f));
    CHECK(env.ambient_energy == doctest::Approx(1.1f));
  }
  SUBCASE("an empty record") {
    WorldKit::apply_theme(*we, *sun, Record{});
    CHECK(env.sky_material->params().empty());
    CHECK(sun->rotation_degrees().x == doctest::Approx(-52.0f));
  }
}

TEST_CASE("scenery pictures with the same bytes are one texture, normal maps flagged, all following the detail") {
  const std::string before = vr::data_root();
  vr::set_data_root(vr_test::binary_dir());
  // The three liveries' end faces share one normal-map file's bytes.
  auto blue = WorldKit::texmat("train_end_blue", 0.45f, 0.02f, vec2(1, 1), "train_end_blue_n", 1.0f);
  auto red = WorldKit::texmat("train_end_red", 0.45f, 0.02f, vec2(1, 1), "train_end_red_n", 1.0f);
  // Restored before the first REQUIRE: a failing one leaves the test at once, and later tests
  // would then run with the wrong data root.
  vr::set_data_root(before);
  REQUIRE(blue->albedo_texture);
  REQUIRE(red->albedo_texture);
  // The two normal maps have different file names, so the sharing must come from their contents.
  CHECK(blue->normal_texture == red->normal_texture);
  CHECK(blue->albedo_texture != red->albedo_texture);
  CHECK(blue->normal_texture->normal_map);
  CHECK_FALSE(blue->albedo_texture->normal_map);
  CHECK(blue->albedo_texture->follows_texture_detail);
  CHECK(blue->normal_texture->follows_texture_detail);
  // Nothing is decoded before the first draw.
  CHECK(blue->albedo_texture->pixels_on_file());
  // The size is known while the pixels are still on file, so asking for it must not force a
  // decode.
  CHECK(blue->albedo_texture->width() == 512);
}
