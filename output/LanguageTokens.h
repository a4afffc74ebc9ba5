#pragma once

#include <array>
#include <string_view>

namespace tw::output {

// The five texts in which the compilers' syntaxes differ; the listings are built from them alone.
struct LanguageTokens {
  std::string_view CommentPrefix;
  std::string_view AssignOp;
  std::string_view StatementEnd;  // follows every assigned value, before a comment or line break
  std::string_view BinPrefix;
  std::string_view HexPrefix;

  bool operator==(const LanguageTokens&) const = default;
};

struct LanguageEntry {
  std::string_view name;
  LanguageTokens tokens;
};

// In the order of the language list; entry 0 is the start-up language.
inline constexpr std::array<LanguageEntry, 3> kLanguages = {{
    {"mikroBasic", {"'", "=", " ", "%", "$"}},
    {"mikroC", {"//", "=", ";", "0b", "0x"}},
    {"microPascal", {"//", ":=", ";", "%", "$"}},
}};

}  // namespace tw::output
