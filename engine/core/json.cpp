#include "engine/core/json.h"

namespace vr {

std::optional<Json> parse_json(const std::string& text) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

std::string dump_json(const Json& value) {
  // Invalid UTF-8 in a string is replaced rather than thrown on.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vr
