#pragma once

#include <array>
#include <string_view>

namespace tw::output {

// How a listing is written: from the five tokens alone, or as XC8 C or assembler lines made from
// the mikroC form (whose tokens those entries carry).
enum class ListingSyntax { Tokens, Xc8, Assembler };

// The five texts in which the compilers' syntaxes differ; the listings are built from them alone.
struct LanguageTokens {
  std::string_view CommentPrefix;
  std::string_view AssignOp;
  std::string_view StatementEnd;  // follows every assigned value, before a comment or line break
  std::string_view BinPrefix;
  std::string_view HexPrefix;
  ListingSyntax syntax = ListingSyntax::Tokens;

  bool operator==(const LanguageTokens&) const = default;
};

struct LanguageEntry {
  std::string_view name;
  LanguageTokens tokens;
};

// In the order of the language list; entry 0 is the start-up language.
inline constexpr std::array<LanguageEntry, 5> kLanguages = {{
    {"mikroBasic", {"'", "=", " ", "%", "$"}},
    {"mikroC", {"//", "=", ";", "0b", "0x"}},
    {"microPascal", {"//", ":=", ";", "%", "$"}},
    {"XC8", {"//", "=", ";", "0b", "0x", ListingSyntax::Xc8}},
    {"Assembler", {"//", "=", ";", "0b", "0x", ListingSyntax::Assembler}},
}};

}  // namespace tw::output
