#pragma once
// JSON through nlohmann-json. Objects keep their keys sorted, and dump() writes one
// line without whitespace, which is the save file's form.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vr {

using Json = nlohmann::json;

// Parses text; nullopt (never an exception) on malformed input.
std::optional<Json> parse_json(const std::string& text);
// One line, no whitespace, keys sorted at every level; whole numbers without a point.
std::string dump_json(const Json& value);

}  // namespace vr
