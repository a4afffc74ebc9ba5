#include "core/ShownText.h"

#include <array>
#include <cstdint>

namespace tw::core {

namespace {

struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;  // bytes of the sequence; 0: the first byte starts no valid sequence
};

// The UTF-8 sequence at the start of `text`: shortest form only, no surrogates, at most U+10FFFF.
Decoded DecodeFirst(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return {};
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {code, length};
}

struct Range {
  char32_t first;
  char32_t last;
};

// Characters a terminal does not show as themselves: C1 controls and the format characters
// (among them every bidirectional embedding, override, isolate and mark), the line and paragraph
// separators, and the interlinear annotation controls.
constexpr std::array<Range, 23> kInvisible = {{
    {0x0080, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F},   {0xFDD0, 0xFDEF},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

bool Printable(char32_t code) {
  if (code < 0x20 || code == 0x7F) {
    return false;
  }
  if ((code & 0xFFFE) == 0xFFFE) {
    return false;  // the noncharacters U+FFFE and U+FFFF of every plane
  }
  for (const Range& range : kInvisible) {
    if (code >= range.first && code <= range.last) {
      return false;
    }
  }
  return true;
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kHex[(value >> shift) & 0x0F];
  }
}

void AppendEscaped(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += "\\x";
    AppendHex(out, code, 2);
  } else if (code <= 0xFFFF) {
    out += "\\u";
    AppendHex(out, code, 4);
  } else {
    out += "\\U";
    AppendHex(out, code, 8);
  }
}

}  // namespace

namespace {

std::string Shown(std::string_view argument, bool quoted) {
  std::string text = quoted ? "\"" : "";
  std::size_t characters = 0;
  std::size_t i = 0;
  while (i < argument.size()) {
    const Decoded decoded = DecodeFirst(argument.substr(i));
    if (characters < kShownCharactersMax) {
      if (decoded.length == 0) {
        text += "\\x";
        AppendHex(text, static_cast<unsigned char>(argument[i]), 2);
      } else if (!Printable(decoded.code)) {
        AppendEscaped(text, decoded.code);
      } else {
        text.append(argument, i, decoded.length);
      }
    }
    ++characters;
    i += decoded.length == 0 ? 1 : decoded.length;
  }
  if (characters > kShownCharactersMax) {
    text += "...";
  }
  if (quoted) {
    text += '"';
  }
  if (characters > kShownCharactersMax) {
    text += " (" + std::to_string(characters) + " characters)";
  }
  return text;
}

}  // namespace

std::string ShownArgument(std::string_view argument) {
  return Shown(argument,
               argument.empty() || argument.find_first_of(" \t") != std::string_view::npos);
}

std::string ShownQuoted(std::string_view text) {
  return Shown(text, true);
}

}  // namespace tw::core
