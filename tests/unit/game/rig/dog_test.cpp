/*
 * Drives ChaseDog frame by frame and reads joint rotations, positions and materials back from its
 * nodes. The dog has to be built before anything else is called on it. After that run_cycle(dt,
 * speed) moves one shared phase forward and sets the pose, a bark's leap included, so a zero dt
 * poses the dog without moving time on.
 */
#include <doctest/doctest.h>

#include <cstdlib>

#include "game/rig/chase_dog.h"
#include "rig_test_util.h"

using namespace game;

TEST_CASE("the first run cycle puts the legs a quarter cycle apart") {
  ChaseDog dog;
  dog.build();
  dog.run_cycle(0.0f, 0.0f);
  // Leg i stands i quarter turns into the cycle, so 38 * sin gives hips of 0, 38, 0 and -38
  // degrees; only the leg at -38 bends its knee past -26.
  const float hips[4] = {0, 38, 0, -38}, knees[4] = {-26, -26, -26, -50};
  for (size_t i = 0; i < 4; ++i) {
    CAPTURE(i);
    CHECK(dog.legs[i].hip->rotation_degrees().x == doctest::Approx(hips[i]).epsilon(1e-4));
    CHECK(dog.legs[i].knee->rotation_degrees().x == doctest::Approx(knees[i]).epsilon(1e-4));
  }
  CHECK(dog.legs[0].front);
  CHECK(dog.legs[2].side == -1);
  CHECK(dog.legs[3].side == 1);
}

TEST_CASE("the cycle advances 2.2 rad/s standing, wraps, and poses head and tail") {
  ChaseDog dog;
  dog.build();
  dog.run_cycle(1.0f, 0.0f);
  CHECK(dog.phase == doctest::Approx(2.2f));
  // 2.2 + 0.62 * 13 = 10.26 rad in one second; added to 2.2 that is 12.46, which wraps once to
  // about 6.18.
  dog.run_cycle(1.0f, 13.0f);  // +10.26 rad
  CHECK(dog.phase == doctest::Approx(std::fmod(2.2f + 10.26f, vr::TAU)).epsilon(1e-4));
  CHECK(dog.phase < vr::TAU);
  CHECK(dog.head->rotation_degrees().x == doctest::Approx(3.0f * std::sin(dog.phase / 2)));
  CHECK(dog.tail->rotation_degrees().x == doctest::Approx(38.0f));
  CHECK(dog.tail->rotation_degrees().y == doctest::Approx(16.0f * std::sin(dog.phase / 2 + 1.2f)));
}

TEST_CASE("paws reach just below the ground with straight legs; fur carries a rim") {
  ChaseDog dog;
  dog.build();
  auto* paw = dog.legs[0].knee->find_child_as<vr::MeshInstance3D>("paw", false);
  REQUIRE(paw);
  const vr::Aabb box = paw->mesh->aabb().transformed(paw->global_transform());
  // doctest adds 1 to the magnitude before scaling by epsilon, so the tolerance is about 0.02
  // absolute and the paw must still end below zero.
  CHECK(box.min.y == doctest::Approx(-0.032f).epsilon(0.02));
  auto* body = dog.find_child_as<vr::MeshInstance3D>("body", true);
  auto fur = std::static_pointer_cast<vr::StandardMaterial>(body->material_override);
  CHECK(fur->rim == doctest::Approx(0.75f));
  CHECK(fur->rim_tint == doctest::Approx(0.3f));
  CHECK(fur->emission_enabled);
}

TEST_CASE("the saddle and collar switches leave only those pieces out") {
  ChaseDog full;
  full.build();
  RigSwitches sw;
  sw.no_saddle = sw.no_collar = true;
  ChaseDog bare;
  bare.build(sw);
  CHECK(full.find_child("saddle", true));
  CHECK(full.find_child("collar", true));
  CHECK_FALSE(bare.find_child("saddle", true));
  CHECK_FALSE(bare.find_child("collar", true));
  CHECK(rig_test::pieces_of(&bare).size() + 2 == rig_test::pieces_of(&full).size());
}

TEST_CASE("a bark is a leap off the ground that lands back on the run cycle") {
  ChaseDog dog;
  dog.build();
  dog.run_cycle(0.1f, 8.0f);
  dog.bark();
  CHECK(dog.leaping());
  float top = 0.0f;
  // Forty frames are 0.67 s, which has to outlast the whole leap.
  for (int i = 0; i < 40; ++i) {
    dog.run_cycle(1.0f / 60.0f, 8.0f);
    top = std::max(top, dog.frame->position().y);
    if (i < 20) dog.bark();  // barking again mid-leap does not restart it
  }
  CHECK(top == doctest::Approx(ChaseDog::LEAP_HEIGHT).epsilon(0.05));
  CHECK_FALSE(dog.leaping());
  dog.run_cycle(0.0f, 8.0f);
  CHECK(dog.frame->position().y == doctest::Approx(0.0f));
  CHECK(dog.frame->rotation_degrees().x == doctest::Approx(0.0f));
}
