#include "output/Listing.h"

#include <charconv>
#include <span>
#include <string_view>

#include "devices/Devices.h"
#include "output/DeviceNames.h"
#include "output/ListingPieces.h"
#include "output/ListingSyntax.h"
#include "output/ListingTables.h"

namespace tw::output {
namespace {

using listing::ListingTable;
using listing::Piece;
using listing::SlotOf;
using listing::Token;
using listing::Value;

// Room for the longest listing (the assembler's), so that a reused string never grows while
// appending.
constexpr std::size_t kListingCapacity = 4096;

// Where the XC8 and assembler listings are rendered from the mikroC form; made with its room at
// the first build of each thread, whatever the language.
std::string& RenderScratch() {
  thread_local std::string scratch = [] {
    std::string s;
    s.reserve(kListingCapacity);
    return s;
  }();
  return scratch;
}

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

// The text of every token, value and the line break for one build.
class Slots {
 public:
  void set(Token t, std::string_view text) { texts_[SlotOf(t)] = text; }
  void set(Value v, std::string_view text) { texts_[SlotOf(v)] = text; }
  void setLineBreak(std::string_view text) { texts_[listing::kLineBreakSlot] = text; }

  void Append(std::string& out, std::span<const Piece> pieces) const {
    for (const Piece& piece : pieces) {
      if (piece.slot != listing::kLiteral) {
        out.append(texts_[piece.slot]);
      } else if (renames_ != nullptr) {
        out.append(renames_->Apply(piece.text));
      } else {
        out.append(piece.text);
      }
    }
  }
  std::string_view text(Token t) const { return texts_[SlotOf(t)]; }
  std::string_view lineBreak() const { return texts_[listing::kLineBreakSlot]; }
  // The names of one device timer in place of the series' names, or none.
  void setRenames(const listing::DeviceNames* renames) { renames_ = renames; }

 private:
  std::array<std::string_view, listing::kSlotCount> texts_{};
  const listing::DeviceNames* renames_ = nullptr;
};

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

void BuildListing(const ListingTable& table, std::string_view header, const ListingInputs& in,
                  Slots& slots, std::string& out) {
  slots.set(Value::Header, header);
  slots.set(Value::AdjustNote, AdjustOn(table, in) ? table.adjustNote : std::string_view{});
  out.clear();
  out.reserve(kListingCapacity);
  slots.Append(out, listing::kHeaderLine);
  slots.Append(out, table.summary);
  if (SortsAfterZero(in.timeoutText))
    slots.Append(out, listing::kIsrTimeoutLine);
  if (SortsAfterZero(in.overheadText))
    slots.Append(out, listing::kIsrOverheadLine);
  slots.Append(out, table.registers);
}

void WriteNotAvailable(std::string& out) {
  out.clear();
  out.append(kNotAvailable);
}

// The series' timer whose listing a device timer takes: its own, or for Timer4 to Timer6 the
// series' timer of the same kind (Timer2 for the match timers, Timer3 or on PIC16 Timer1 for
// the 16-bit ones).
int FormOf(const devices::DeviceTimer& timer, bool pic18) {
  return devices::SeriesTimerOf(timer, pic18 ? 3 : 1);
}

// Each box of the device is the series' listing of the same timer (or of the same kind, for
// Timer4 to Timer6), with the device's names (none to change on the rows of "Any PIC16" and
// "Any PIC18"); a timer the device lacks gets the text of the PIC16's missing Timer3.
void BuildDeviceListings(const devices::Device& device, const ListingInputs& in, Slots& slots,
                         Listings& out) {
  const bool pic18 = device.series == devices::Series::Pic18;
  const std::span<const ListingTable> tables =
      pic18 ? std::span<const ListingTable>(listing::kPic18Listings)
            : std::span<const ListingTable>(listing::kPic16Listings);
  for (std::size_t box = 0; box < out.size(); ++box) {
    const devices::DeviceTimer* timer = device.timer(static_cast<int>(box));
    const std::size_t form = timer != nullptr ? static_cast<std::size_t>(FormOf(*timer, pic18)) : 0;
    if (timer == nullptr || form >= tables.size()) {
      WriteNotAvailable(out[box]);
      continue;
    }
    const ListingTable& table = tables[form];
    listing::DeviceNames names(*timer, static_cast<int>(form), slots.text(Token::AssignOp),
                               slots.text(Token::StatementEnd), slots.text(Token::CommentPrefix),
                               slots.lineBreak());
    names.Renumber(table.header);
    names.Renumber(table.summary);
    names.Renumber(table.registers);
    slots.setRenames(&names);
    // With a two-bit clock select the window's clocks are Fosc/4 and Fosc: the oscillator of
    // the timer is never counted, so it stays off.
    slots.set(Value::OscillatorEnableBit, in.foscDiv4 || timer->twoBitClock() ? " 0" : " 1");
    BuildListing(table, names.Apply(table.header), in, slots, out[box]);
    slots.setRenames(nullptr);
  }
}

}  // namespace

bool BuildListings(const ListingInputs& in, const LanguageTokens& tokens, Listings& out) {
  if (in.series == Series::None)
    return false;
  std::string& scratch = RenderScratch();

  const Decimal postscalerField(static_cast<long>(in.postscalerIndex) * 8);
  const Decimal preloadValue(in.preloadValue);
  const Decimal psaBit(in.prescalerBypass);
  const Decimal modeBits((static_cast<long>(in.counterMode) + 1) * 8);
  const Decimal t08Bit(in.counterMode ^ 1);

  Slots slots;
  slots.set(Token::CommentPrefix, tokens.CommentPrefix);
  slots.set(Token::AssignOp, tokens.AssignOp);
  slots.set(Token::StatementEnd, tokens.StatementEnd);
  slots.set(Token::BinPrefix, tokens.BinPrefix);
  slots.set(Token::HexPrefix, tokens.HexPrefix);
  slots.setLineBreak("\r\n");

  slots.set(Value::PrescalerText, in.prescalerText);
  slots.set(Value::PostscalerText, in.postscalerText);
  slots.set(Value::PostscalerField, postscalerField.view());
  slots.set(Value::PreloadText, in.preloadText);
  slots.set(Value::PreloadValue, preloadValue.view());
  slots.set(Value::PreloadHighHex, in.preloadHighHex);
  slots.set(Value::PreloadLowHex, in.preloadLowHex);
  slots.set(Value::FrequencyText, in.frequencyText);
  slots.set(Value::FrequencyUnit, in.frequencyUnit);
  slots.set(Value::PeriodText, in.periodText);
  slots.set(Value::PeriodUnit, in.periodUnit);
  slots.set(Value::TimeoutText, in.timeoutText);
  slots.set(Value::OverheadText, in.overheadText);
  slots.set(Value::PrescalerBits, in.prescalerBits);
  slots.set(Value::PostscalerBits, in.postscalerBits);
  slots.set(Value::PsaBit, psaBit.view());
  slots.set(Value::PrescalerBit1, CharAt(in.prescalerBits, 0));
  slots.set(Value::PrescalerBit2, CharAt(in.prescalerBits, 1));
  slots.set(Value::PrescalerBitLast, LastChar(in.prescalerBits));
  slots.set(Value::PostscalerBit1, CharAt(in.postscalerBits, 0));
  slots.set(Value::PostscalerBit2, CharAt(in.postscalerBits, 1));
  slots.set(Value::PostscalerBit3, CharAt(in.postscalerBits, 2));
  slots.set(Value::PostscalerBitLast, LastChar(in.postscalerBits));
  slots.set(Value::ClockSourceBit, in.foscDiv4 ? " 0" : " 1");
  slots.set(Value::Tmr2OnBit, in.preloadValue == 0 ? "0" : "1");
  slots.set(Value::ModeBits, modeBits.view());
  slots.set(Value::T08Bit, t08Bit.view());

  const devices::Device& device = devices::ChosenOrAny(
      in.device, in.series == Series::Pic18 ? devices::Series::Pic18 : devices::Series::Pic16);
  BuildDeviceListings(device, in, slots, out);
  if (tokens.syntax != ListingSyntax::Tokens) {
    const bool pic18 = device.series == devices::Series::Pic18;
    for (std::string& text : out) {
      RenderListingSyntax(tokens.syntax, pic18, text, scratch, device);
    }
  }
  return true;
}

}  // namespace tw::output
