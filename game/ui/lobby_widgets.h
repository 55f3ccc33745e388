#pragma once
// Small placement helpers shared by the layer's screen files.

#include <memory>

#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace game {

// Adds `child` under `parent` and returns it.
template <class T>
T* put(vr::Node* parent, std::unique_ptr<T> child) {
  return parent->add_child(std::move(child));
}

// A plain control covering its parent with the given pointer behaviour.
std::unique_ptr<vr::Control> full_screen(const char* name, vr::MouseFilter filter);
// Anchors `c` to the given anchors with the given offsets.
void place(vr::Control& c, float al, float at, float ar, float ab, float ol, float ot, float orr, float ob);
// Centres a label's text in its box on both axes.
void centre_text(vr::Label& l);
// The first label under `n`, depth first.
vr::Label* first_label(vr::Node* n);

}  // namespace game
