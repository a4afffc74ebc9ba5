#pragma once

// The few pieces of JSON the driver writes, appended to one output text.

#include <string>
#include <string_view>

namespace tw::cli {

// Appends `text` as a JSON string with its quotes. UTF-8 passes through; the quote, the
// backslash and the control characters are escaped, and a byte that is not part of a valid
// UTF-8 sequence becomes U+FFFD, so the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

inline void AppendJsonBool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

void AppendJsonInt(std::string& out, long long value);

}  // namespace tw::cli
