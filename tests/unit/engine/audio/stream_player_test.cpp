#include <doctest/doctest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/stream_player.h"
#include "engine/scene/scene_tree.h"

using namespace vr;

namespace {

const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

struct Silence : PcmSource {
  void render(int16_t* out, size_t frames) override { std::fill(out, out + 2 * frames, int16_t{0}); }
};

}  // namespace

TEST_CASE("the stream's lead follows the frames' gaps on the wall clock, not their capped steps") {
  REQUIRE(null_backend);
  Silence source;
  SceneTree tree;
  auto* player = tree.root()->add<AudioStreamPlayer>(source, 22050, 2);
  player->play();
  player->process(0.016f);
  CHECK(player->ahead_target() < 0.3);
  // A page that draws a frame every 0.3 s while stepping each by a capped 0.1 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  player->process(0.1f);
  CHECK(player->ahead_target() >= AudioStreamPlayer::MIN_AHEAD + AudioStreamPlayer::AHEAD_PER_FRAME_TIME * 0.3);
  // A stop of minutes (a hidden tab) asks for a long lead, but never more than the ring holds.
  player->process(600.0f);
  CHECK(player->ahead_target() == doctest::Approx(player->capacity_seconds()));
}
