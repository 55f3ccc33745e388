/*
 * Builds actors from records and checks what reaches the figure and the animator behind them. A
 * factory returns the base type, `procedural` casts it down, and the checks then read the figure
 * or the rig directly. The play case is one continuous run, so its times and phases build on the
 * calls before.
 */
#include <doctest/doctest.h>

#include "game/data/game_data.h"
#include "game/rig/actor.h"
#include "tests/support/test_support.h"
#include "rig_test_util.h"

using namespace game;

namespace {

Actor* procedural(ActorBase* a) { return dynamic_cast<Actor*>(a); }

}  // namespace

TEST_CASE("the contact disc shows only with soft shadows, as the profile decides") {
  struct Case {
    const char* quality;
    bool shown;
  };
  for (Case c : {Case{"low", true}, Case{"high", false}}) {
    CAPTURE(c.quality);
    GameData data;
    data.quality = c.quality;
    Record rec = Character::defaults();
    // The record carries the profile's choice into the figure, so it has to be set before
    // `make_actor`.
    rec.set("soft_shadow", data.soft_shadow_enabled());
    auto a = make_actor(rec);
    Actor* actor = procedural(a.get());
    REQUIRE(actor);
    CHECK(actor->figure()->shadow->visible() == c.shown);
    CHECK(actor->state().empty());
    CHECK(actor->ch() == actor->figure());
    CHECK(actor->rig()->ch == actor->figure());
  }
}

TEST_CASE("an avatar record built as a procedural actor keeps only the gender") {
  // Hair 3 is here to be dropped: the figure comes out with hair 0.
  Record avatar{{"avatar", "Female_Adult_02"}, {"gender", 1}, {"albedo_k", 0.62}, {"hair", 3}};
  auto a = make_procedural_actor(avatar);
  Character* ch = procedural(a.get())->figure();
  CHECK(ch->look.gender == 1);
  CHECK(ch->look.hair == 0);
  CHECK(ch->look.outfit == 1);
  CHECK(ch->look.height == 1);
  CHECK_FALSE(ch->app.has("avatar"));
  CHECK(is_avatar_record(avatar));
  CHECK_FALSE(is_avatar_record(Character::defaults()));
}

TEST_CASE("play switches the animator on a new state and always advances it") {
  auto a = make_actor(Character::defaults());
  Actor* actor = procedural(a.get());
  actor->play("run", 0.1f, 0.0f);
  CHECK(actor->state() == "run");
  CHECK(actor->rig()->state == "run");
  actor->play("run", 0.1f, 0.0f);
  // 0.1 + 0.1: naming the state already playing lets its clock run on instead of starting over.
  CHECK(actor->rig()->t_state == doctest::Approx(0.2f));
  // Airborne frames hold the phase; running resumes where it stood.
  const float phase = actor->rig()->gait_phase;
  for (int i = 0; i < 5; ++i) actor->jump();
  CHECK(actor->rig()->airborne());
  CHECK(actor->rig()->gait_phase == phase);
  actor->play("run", 0.01f, 0.0f);
  // A step is half a turn of phase: three steps a second for 0.01 s add about 0.094.
  CHECK(actor->rig()->gait_phase == doctest::Approx(phase + vr::PI * 3.0f * 0.01f));
  // 0.2 + 0.01: the five frames in the air added nothing.
  CHECK(actor->rig()->t_state == doctest::Approx(0.21f));

  actor->play("moonwalk", 0.1f, 2.0f);
  CHECK(actor->state() == "moonwalk");
  CHECK(actor->figure()->t_idle > 0.0f);  // the idle drives it

  actor->anim(0.1f, 3.0f);
  CHECK(actor->figure()->cur_speed == 3.0f);
}
