#include "output/Listing.h"

#include <charconv>
#include <span>
#include <string_view>

#include "output/ListingPieces.h"
#include "output/ListingTables.h"

namespace tw::output {
namespace {

using listing::Condition;
using listing::Kind;
using listing::ListingTable;
using listing::Piece;
using listing::Value;

// Room for the longest listing, so that a reused string never grows while appending.
constexpr std::size_t kListingCapacity = 1024;
constexpr std::string_view kLineBreak = "\r\n";

// A decimal number held for the duration of one build.
class Decimal {
 public:
  explicit Decimal(long value) {
    size_ = static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr -
                                     digits_);
  }
  std::string_view view() const { return {digits_, size_}; }

 private:
  char digits_[24];
  std::size_t size_ = 0;
};

std::string_view CharAt(std::string_view text, std::size_t position) {
  return position < text.size() ? text.substr(position, 1) : std::string_view{};
}

std::string_view LastChar(std::string_view text) {
  return text.empty() ? std::string_view{} : text.substr(text.size() - 1);
}

// Ordinal comparison by character codes, as the window compares texts: "00" and "0.5" sort
// after "0", while "", "-1", " 5" and ".5" do not. char_traits<char> compares unsigned codes.
bool SortsAfterZero(std::string_view text) {
  return text > std::string_view{"0"};
}

// Everything a table piece can stand for, resolved once per build.
struct Resolved {
  std::array<std::string_view, listing::kTokenCount> tokens;
  std::array<std::string_view, listing::kValueCount> values;
  std::array<bool, listing::kConditionCount> conditions;

  void set(Value v, std::string_view text) { values[static_cast<std::size_t>(v)] = text; }
};

void Append(std::string& out, std::span<const Piece> pieces, const Resolved& r) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    switch (piece.kind) {
      case Kind::Literal:
        out.append(piece.text);
        break;
      case Kind::Token:
        out.append(r.tokens[piece.index]);
        break;
      case Kind::Value:
        out.append(r.values[piece.index]);
        break;
      case Kind::OnlyIf:
        if (!r.conditions[piece.index]) {
          while (pieces[i].kind != Kind::LineEnd)
            ++i;  // tables are WellFormed
        }
        break;
      case Kind::LineEnd:
        out.append(kLineBreak);
        break;
    }
  }
}

bool AdjustOn(const ListingTable& table, const ListingInputs& in) {
  switch (table.adjustSwitch) {
    case listing::AdjustSwitch::Tmr0:
      return in.tmr0Adjust;
    case listing::AdjustSwitch::Pr2:
      return in.pr2Adjust;
    case listing::AdjustSwitch::None:
      break;
  }
  return false;
}

void BuildListing(const ListingTable& table, const ListingInputs& in, Resolved& r,
                  std::string& out) {
  r.set(Value::Header, table.header);
  r.set(Value::AdjustNote, AdjustOn(table, in) ? table.adjustNote : std::string_view{});
  out.clear();
  out.reserve(kListingCapacity);
  Append(out, listing::kHeaderLine, r);
  Append(out, table.summary, r);
  Append(out, listing::kIsrLines, r);
  Append(out, table.registers, r);
}

}  // namespace

bool BuildListings(const ListingInputs& in, const LanguageTokens& tokens,
                   std::array<std::string, 4>& out) {
  if (in.series == Series::None)
    return false;

  Resolved r{};
  r.tokens = {tokens.CommentPrefix, tokens.AssignOp, tokens.StatementEnd, tokens.BinPrefix,
              tokens.HexPrefix};

  const Decimal postscalerField(static_cast<long>(in.postscalerIndex) * 8);
  const Decimal preloadValue(in.preloadValue);
  const Decimal psaBit(in.prescalerBypass);
  const Decimal modeBits((static_cast<long>(in.counterMode) + 1) * 8);
  const Decimal t08Bit(in.counterMode ^ 1);

  r.set(Value::PrescalerText, in.prescalerText);
  r.set(Value::PostscalerText, in.postscalerText);
  r.set(Value::PostscalerField, postscalerField.view());
  r.set(Value::PreloadText, in.preloadText);
  r.set(Value::PreloadValue, preloadValue.view());
  r.set(Value::PreloadHighHex, in.preloadHighHex);
  r.set(Value::PreloadLowHex, in.preloadLowHex);
  r.set(Value::FrequencyText, in.frequencyText);
  r.set(Value::FrequencyUnit, in.frequencyUnit);
  r.set(Value::PeriodText, in.periodText);
  r.set(Value::PeriodUnit, in.periodUnit);
  r.set(Value::TimeoutText, in.timeoutText);
  r.set(Value::OverheadText, in.overheadText);
  r.set(Value::PrescalerBits, in.prescalerBits);
  r.set(Value::PostscalerBits, in.postscalerBits);
  r.set(Value::PsaBit, psaBit.view());
  r.set(Value::PrescalerBit1, CharAt(in.prescalerBits, 0));
  r.set(Value::PrescalerBit2, CharAt(in.prescalerBits, 1));
  r.set(Value::PrescalerBitLast, LastChar(in.prescalerBits));
  r.set(Value::PostscalerBit1, CharAt(in.postscalerBits, 0));
  r.set(Value::PostscalerBit2, CharAt(in.postscalerBits, 1));
  r.set(Value::PostscalerBit3, CharAt(in.postscalerBits, 2));
  r.set(Value::PostscalerBitLast, LastChar(in.postscalerBits));
  r.set(Value::ClockSourceBit, in.foscDiv4 ? " 0" : " 1");
  r.set(Value::Tmr2OnBit, in.preloadValue == 0 ? "0" : "1");
  r.set(Value::ModeBits, modeBits.view());
  r.set(Value::T08Bit, t08Bit.view());
  r.conditions[static_cast<std::size_t>(Condition::TimeoutShown)] = SortsAfterZero(in.timeoutText);
  r.conditions[static_cast<std::size_t>(Condition::OverheadShown)] =
      SortsAfterZero(in.overheadText);

  if (in.series == Series::Pic16) {
    for (std::size_t box = 0; box < listing::kPic16Listings.size(); ++box) {
      BuildListing(listing::kPic16Listings[box], in, r, out[box]);
    }
    out[3].clear();
    out[3].append(kNotAvailable);
  } else {
    for (std::size_t box = 0; box < listing::kPic18Listings.size(); ++box) {
      BuildListing(listing::kPic18Listings[box], in, r, out[box]);
    }
  }
  return true;
}

}  // namespace tw::output
