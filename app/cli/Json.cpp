#include "app/cli/Json.h"

namespace tw::cli {

namespace {

// depth 0 is the outer value: its parts are one a line, and so are those of the containers it
// holds (depth 1); everything deeper stays on the line of its container.
void Append(std::string& out, const Json& value, int depth) {
  if (!value.is_structured() || value.empty()) {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  const bool object = value.is_object();
  const std::string_view lineBreak = depth == 1 ? "\n" : "";
  out += object ? '{' : '[';
  out += lineBreak;
  bool first = true;
  for (const auto& [key, member] : value.items()) {
    if (!first) {
      out += depth <= 1 ? ",\n" : ", ";
    }
    first = false;
    if (object) {
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ": ";
    }
    Append(out, member, depth + 1);
  }
  out += lineBreak;
  out += object ? '}' : ']';
}

}  // namespace

std::string WriteJson(const Json& document) {
  std::string out;
  out.reserve(32768);
  Append(out, document, 0);
  out += '\n';
  return out;
}

std::string WriteJsonInline(const Json& value) {
  std::string out;
  Append(out, value, 2);
  return out;
}

}  // namespace tw::cli
