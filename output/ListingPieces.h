#pragma once

// The vocabulary of the listing tables: each line is a run of pieces ending in LineEnd, and a
// piece is literal text, one of the language tokens or a named value worked out per build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tw::output::listing {

enum class Token : std::uint8_t { CommentPrefix, AssignOp, StatementEnd, BinPrefix, HexPrefix };
inline constexpr std::size_t kTokenCount = 5;

enum class Value : std::uint8_t {
  Header,  // the header text of the listing being built
  PrescalerText,
  PostscalerText,
  PostscalerField,  // postscaler list index x 8
  PreloadText,
  PreloadValue,
  PreloadHighHex,
  PreloadLowHex,
  FrequencyText,
  FrequencyUnit,
  PeriodText,
  PeriodUnit,
  TimeoutText,
  OverheadText,
  PrescalerBits,
  PostscalerBits,
  PsaBit,
  // Single characters of the bits texts; empty where the text is too short, which happens in
  // the listings of the timers not selected (the bits hold the selected timer's width).
  PrescalerBit1,
  PrescalerBit2,
  PrescalerBitLast,
  PostscalerBit1,
  PostscalerBit2,
  PostscalerBit3,
  PostscalerBitLast,
  ClockSourceBit,  // " 0" or " 1", carrying the blank after the assignment
  Tmr2OnBit,
  AdjustNote,  // the note of the listing being built, or empty
  ModeBits,    // "8" or "16"
  T08Bit,
  Count
};
inline constexpr std::size_t kValueCount = static_cast<std::size_t>(Value::Count);

// A line that starts with OnlyIf is written only while the condition holds.
enum class Condition : std::uint8_t { TimeoutShown, OverheadShown, Count };
inline constexpr std::size_t kConditionCount = static_cast<std::size_t>(Condition::Count);

enum class Kind : std::uint8_t { Literal, Token, Value, OnlyIf, LineEnd };

struct Piece {
  Kind kind = Kind::LineEnd;
  std::uint8_t index = 0;
  std::string_view text;
};

constexpr Piece L(std::string_view text) {
  return {Kind::Literal, 0, text};
}
constexpr Piece V(Value v) {
  return {Kind::Value, static_cast<std::uint8_t>(v), {}};
}
constexpr Piece OnlyIf(Condition c) {
  return {Kind::OnlyIf, static_cast<std::uint8_t>(c), {}};
}
constexpr Piece T(Token t) {
  return {Kind::Token, static_cast<std::uint8_t>(t), {}};
}

inline constexpr Piece kComment = T(Token::CommentPrefix);
inline constexpr Piece kAssign = T(Token::AssignOp);
inline constexpr Piece kEnd = T(Token::StatementEnd);
inline constexpr Piece kBin = T(Token::BinPrefix);
inline constexpr Piece kHex = T(Token::HexPrefix);
inline constexpr Piece kEol = {Kind::LineEnd, 0, {}};

template <std::size_t N, std::size_t M>
constexpr std::array<Piece, N + M> Concat(const std::array<Piece, N>& a,
                                          const std::array<Piece, M>& b) {
  std::array<Piece, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i)
    joined[i] = a[i];
  for (std::size_t i = 0; i < M; ++i)
    joined[N + i] = b[i];
  return joined;
}

// The interpreter relies on this: every run ends with a line end and a condition opens a line.
constexpr bool WellFormed(std::span<const Piece> pieces) {
  if (pieces.empty() || pieces.back().kind != Kind::LineEnd)
    return false;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].kind == Kind::OnlyIf && pieces[i - 1].kind != Kind::LineEnd)
      return false;
  }
  return pieces.front().kind != Kind::LineEnd;
}

enum class AdjustSwitch : std::uint8_t { None, Tmr0, Pr2 };

struct ListingTable {
  std::string_view header;
  std::span<const Piece> summary;
  std::span<const Piece> registers;
  AdjustSwitch adjustSwitch = AdjustSwitch::None;
  std::string_view adjustNote;  // written while the switch is on
};

}  // namespace tw::output::listing
