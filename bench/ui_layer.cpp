// The 2D layer's CPU cost per frame (layout and draw list of a shop-sized screen), and
// the one-off cost of shaping text.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/canvas_list.h"
#include "engine/text/text_layout.h"
#include "engine/ui/ui_layer.h"
#include "game/ui/ui_core.h"

namespace {

using game::UICore;

void use_source_fonts() {
  const char* src = std::getenv("VR_SOURCE_DIR");
  if (src) vr::set_data_root(src);
}

// A sheet with a header, a tab row and a scrolling row of `cards` cards.
void build_shop_like(vr::Node* root, int cards) {
  auto* screen = root->add<vr::Control>();
  screen->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  auto* sheet = screen->add_child(UICore::panel(vr::Color(0.045f, 0.058f, 0.098f, 0.985f), 28, 2));
  sheet->set_anchors(0, 1, 1, 1);
  sheet->set_offsets(0, -520, 0, 0);
  auto* col = sheet->add_child(UICore::vbox(12));
  auto* head = col->add_child(UICore::hbox(10));
  head->add_child(UICore::label("المتجر", 34, UICore::WHITE, "black"));
  head->add_child(UICore::spacer(0))->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  head->add_child(UICore::button("✕", 24, "ghost"));
  auto* tabs = col->add_child(UICore::hbox(8));
  for (const char* t : {"شخصيات", "أزياء", "رقصات", "قطارات", "ألواح"})
    tabs->add_child(UICore::button(t, 18, "ghost"))->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  auto* scroll = col->add<vr::ScrollContainer>();
  scroll->vertical = false;
  scroll->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  auto* row = scroll->add_child(UICore::hbox(12));
  for (int i = 0; i < cards; ++i) {
    auto* card = row->add_child(UICore::panel(vr::Color(0.085f, 0.105f, 0.155f), 20, 1));
    auto* c = card->add_child(UICore::vbox(6));
    c->add_child(UICore::panel(vr::Color(0.13f, 0.17f, 0.24f), 14))->custom_minimum_size = vr::vec2(150, 176);
    c->add_child(UICore::label_spaced("فيسكو " + std::to_string(i), 22, UICore::WHITE, "bold"));
    auto* status = c->add_child(UICore::hbox(6));
    status->add_child(UICore::icon_rect(UICore::icon_coin(), 22));
    status->add_child(UICore::label("15,000", 19, vr::Color(1.0f, 0.86f, 0.4f), "bold"));
    c->add_child(UICore::button("شراء", 18, "primary"));
  }
}

}  // namespace

// Layout and draw list of a 41-card shop screen, once everything is shaped.
static void BM_UiLayoutAndDrawList(benchmark::State& state) {
  use_source_fonts();
  vr::SceneTree tree;
  vr::UiLayer ui(tree);
  build_shop_like(tree.root(), static_cast<int>(state.range(0)));
  vr::CanvasDrawList list;
  ui.build(list);
  for (auto _ : state) {
    ui.build(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["quads"] = static_cast<double>(list.quad_count());
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UiLayoutAndDrawList)->Arg(41)->Unit(benchmark::kMicrosecond);

// Shaping and laying out one line of Arabic with a number (a label's first draw).
static void BM_ShapeArabicLine(benchmark::State& state) {
  use_source_fonts();
  vr::FontPtr font = UICore::font("bold");
  vr::TextLayoutOptions o;
  o.size = 22;
  for (auto _ : state) {
    vr::TextLayout l = vr::layout_text(*font, "أفضل نتيجة  1,234,567", o);
    benchmark::DoNotOptimize(l.glyphs.data());
  }
}
BENCHMARK(BM_ShapeArabicLine)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
