#include "game/ui/lobby_widgets.h"

namespace game {

std::unique_ptr<vr::Control> full_screen(const char* name, vr::MouseFilter filter) {
  auto c = std::make_unique<vr::Control>(name);
  c->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  c->mouse_filter = filter;
  return c;
}

void place(vr::Control& c, float al, float at, float ar, float ab, float ol, float ot, float orr, float ob) {
  c.set_anchors(al, at, ar, ab);
  c.set_offsets(ol, ot, orr, ob);
}

void centre_text(vr::Label& l) {
  l.horizontal_alignment = vr::TextAlign::Center;
  l.vertical_alignment = vr::VAlign::Center;
}

vr::Label* first_label(vr::Node* n) {
  for (const auto& c : n->children()) {
    if (auto* l = dynamic_cast<vr::Label*>(c.get())) return l;
    if (vr::Label* l = first_label(c.get())) return l;
  }
  return nullptr;
}

}  // namespace game
