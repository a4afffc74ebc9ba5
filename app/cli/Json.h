#pragma once

// The driver's JSON documents are built as nlohmann::ordered_json trees (members keep the order
// they are added in) and written by WriteJson in the driver's layout.

#include <nlohmann/json.hpp>

#include <string>

namespace tw::cli {

using Json = nlohmann::ordered_json;

// The document as text: the members of the outer object and the items of its containers one a
// line, everything deeper on the line of its container, ", " and ": " between the parts, and a
// final line break. Strings keep their UTF-8; a byte that is not part of a valid UTF-8 sequence
// becomes U+FFFD, so the output is always valid JSON. A number JSON cannot hold is null.
std::string WriteJson(const Json& document);

// One value on one line in that layout ("a\"b" for a string, {"k": 1, "l": [true]} for an
// object).
std::string WriteJsonInline(const Json& value);

}  // namespace tw::cli
