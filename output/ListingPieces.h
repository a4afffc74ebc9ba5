#pragma once

// The vocabulary of the listing tables: each line is a run of pieces ending in a line break, and
// a piece is literal text, one of the language tokens or a named value worked out per build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tw::output::listing {

enum class Token : std::uint8_t {
  CommentPrefix,
  AssignOp,
  StatementEnd,
  BinPrefix,
  HexPrefix,
  Count
};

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
  // " 1" only where the timer counts its own oscillator (a one-bit clock select at 1); the
  // oscillator's pins are taken from the port while it runs.
  OscillatorEnableBit,
  Tmr2OnBit,
  AdjustNote,  // the note of the listing being built, or empty
  ModeBits,    // "8" or "16"
  T08Bit,
  Count
};

// Tokens, values and the line break share one table of texts per build, so that writing a piece
// is one lookup whatever it stands for.
inline constexpr std::size_t kTokenSlots = static_cast<std::size_t>(Token::Count);
inline constexpr std::size_t kValueSlots = static_cast<std::size_t>(Value::Count);
inline constexpr std::uint8_t kLineBreakSlot = kTokenSlots + kValueSlots;
inline constexpr std::size_t kSlotCount = kLineBreakSlot + 1;
inline constexpr std::uint8_t kLiteral = 0xFF;

constexpr std::size_t SlotOf(Token t) {
  return static_cast<std::size_t>(t);
}
constexpr std::size_t SlotOf(Value v) {
  return kTokenSlots + static_cast<std::size_t>(v);
}

struct Piece {
  std::uint8_t slot = kLineBreakSlot;
  std::string_view text;  // literal pieces only
};

constexpr Piece L(std::string_view text) {
  return {kLiteral, text};
}
constexpr Piece V(Value v) {
  return {static_cast<std::uint8_t>(SlotOf(v)), {}};
}
constexpr Piece T(Token t) {
  return {static_cast<std::uint8_t>(SlotOf(t)), {}};
}

inline constexpr Piece kComment = T(Token::CommentPrefix);
inline constexpr Piece kAssign = T(Token::AssignOp);
inline constexpr Piece kEnd = T(Token::StatementEnd);
inline constexpr Piece kBin = T(Token::BinPrefix);
inline constexpr Piece kHex = T(Token::HexPrefix);
inline constexpr Piece kEol = {kLineBreakSlot, {}};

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

// Every line of a listing ends in a line break, the last one included.
constexpr bool EndsWithLineBreak(std::span<const Piece> pieces) {
  return !pieces.empty() && pieces.back().slot == kLineBreakSlot;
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
