// Sheets slide in and out on the frame clock without touching the heap: global
// operator new is counted here.

#include <doctest/doctest.h>

#include "engine/render/canvas_list.h"
#include "lobby_fixture.h"
#include "tests/support/counting_allocator.h"

using namespace lobby_test;

TEST_CASE("600 frames of sheets coming and going allocate nothing, drawn and laid out") {
  Lobby l;
  l.to_lobby();
  vr::CanvasDrawList list;
  struct Sheet {
    void (LobbyUI::*show)(bool);
    const char* id;
  };
  const Sheet sheets[] = {{&LobbyUI::show_settings, "settings"},
                          {&LobbyUI::show_quit, "quit"},
                          {&LobbyUI::show_missions, "missions"},
                          {&LobbyUI::show_chest_panel, "chests"}};
  // One frame as the app draws it: the tree steps, the layer lays out and lists.
  auto frame = [&] {
    l.step(1.0f / 60.0f);
    l.layer.build(list);
  };
  // A first round fills the draw list's buffers and shapes every text once.
  for (const Sheet& s : sheets) {
    (l.ui->*s.show)(true);
    for (int i = 0; i < 30; ++i) frame();
    (l.ui->*s.show)(false);
    for (int i = 0; i < 30; ++i) frame();
  }
  // Opening builds the sheet's rows, and the frame after it lays them out for the first
  // time (not counted); the motion from there on is.
  long during = 0;
  int counted = 0;
  while (counted < 600) {
    for (const Sheet& s : sheets) {
      (l.ui->*s.show)(true);
      frame();
      vr_test::alloc_count = 0;
      vr_test::alloc_counting = true;
      for (int i = 0; i < 20; ++i) frame();
      vr_test::alloc_counting = false;
      CHECK(l.ui->showing(s.id));
      during += vr_test::alloc_count.load();
      (l.ui->*s.show)(false);
      vr_test::alloc_count = 0;
      vr_test::alloc_counting = true;
      for (int i = 0; i < 14; ++i) frame();
      vr_test::alloc_counting = false;
      during += vr_test::alloc_count.load();
      counted += 34;
    }
  }
  CHECK(during == 0);
}
