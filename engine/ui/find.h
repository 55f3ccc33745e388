#pragma once
// Looking controls up by what they show (scripted input and capture tours tap buttons
// by their caption).

#include <string>

#include "engine/scene/node.h"

namespace vr {

// True when the node, or any node below it, is a button or label showing exactly `text`.
bool shows_text(const Node& n, const std::string& text);

}  // namespace vr
