#pragma once

// What a fuzz target does when a property fails: says which and with what input, then aborts,
// so that libFuzzer keeps the input as a crash file.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tw::fuzz {

inline void Require(bool holds, std::string_view property, std::string_view input) {
  if (holds) {
    return;
  }
  std::fprintf(stderr,
               "property failed: %.*s\ninput (%zu bytes): ", static_cast<int>(property.size()),
               property.data(), input.size());
  for (const unsigned char c : input.substr(0, 400)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace tw::fuzz
