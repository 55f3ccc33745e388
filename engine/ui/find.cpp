/*
 * Searches depth first, a node before its children, without regard to visibility, and stops at the
 * first exact match.
 */
#include "engine/ui/find.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace vr {

bool shows_text(const Node& n, const std::string& text) {
  if (auto* b = dynamic_cast<const Button*>(&n); b && b->text() == text) return true;
  if (auto* l = dynamic_cast<const Label*>(&n); l && l->text() == text) return true;
  for (const auto& c : n.children())
    if (shows_text(*c, text)) return true;
  return false;
}

}  // namespace vr
