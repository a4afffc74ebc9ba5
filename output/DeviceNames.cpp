#include "output/DeviceNames.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "devices/Devices.h"

namespace tw::output::listing {

namespace {

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size() + 1), ' ');
  return text;
}

// The series' names are "T1CON.T1CKPS1 " and the like: the timer's digit in the register and
// bit names, padded to the register's column.
std::string SeriesName(std::string_view pattern, int number, std::size_t width) {
  std::string name(pattern);
  std::replace(name.begin(), name.end(), 'n', static_cast<char>('0' + number));
  return Padded(std::move(name), width);
}

// The text with the form's timer digit after "Timer", "timer", "TMR", "PR" or a leading "T"
// replaced by the timer's own; bit positions ("bit 2", "1:16") stay.
std::string Renumbered(std::string_view text, int form, int number) {
  constexpr std::array<std::string_view, 4> kPrefixes = {"Timer", "timer", "TMR", "PR"};
  std::string out(text);
  const char from = static_cast<char>('0' + form);
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i] != from ||
        (i + 1 < out.size() && std::isdigit(static_cast<unsigned char>(out[i + 1])))) {
      continue;
    }
    const std::string_view before(out.data(), i);
    const bool named =
        std::any_of(kPrefixes.begin(), kPrefixes.end(),
                    [&](std::string_view prefix) { return before.ends_with(prefix); }) ||
        (before.ends_with('T') &&
         (i == 1 || std::isalnum(static_cast<unsigned char>(before[i - 2])) == 0));
    if (named) {
      out[i] = static_cast<char>('0' + number);
    }
  }
  return out;
}

}  // namespace

void DeviceNames::Renumber(std::string_view literal) {
  if (form_ == number_ || Apply(literal) != literal) {
    return;
  }
  Text(literal, Renumbered(literal, form_, number_));
}

void DeviceNames::Renumber(std::span<const Piece> pieces) {
  for (const Piece& piece : pieces) {
    if (piece.slot == kLiteral) {
      Renumber(piece.text);
    }
  }
}

void DeviceNames::Text(std::string_view key, std::string text) {
  if (text != key)
    renames_.emplace_back(std::string(key), std::move(text));
}

namespace {

// Whether the padded key already reads "REG.BIT" (the series' own names, as on the rows of
// "Any PIC16" and "Any PIC18"), found without building the name.
bool SameName(std::string_view key, std::string_view reg, std::string_view bit) {
  if (!key.starts_with(reg)) {
    return false;
  }
  key.remove_prefix(reg.size());
  if (!bit.empty()) {
    if (!key.starts_with('.') || !key.substr(1).starts_with(bit)) {
      return false;
    }
    key.remove_prefix(1 + bit.size());
  }
  return !key.empty() && key.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

void DeviceNames::Name(std::string_view key, std::string_view reg, std::string_view bit) {
  if (reg.empty() || (bit.empty() && key.find('.') != std::string_view::npos) ||
      SameName(key, reg, bit))
    return;
  std::string name(reg);
  if (!bit.empty()) {
    name += '.';
    name += bit;
  }
  Text(key, Padded(std::move(name), key.size()));
}

DeviceNames::DeviceNames(const devices::DeviceTimer& t, int form, std::string_view assignOp,
                         std::string_view statementEnd, std::string_view commentPrefix,
                         std::string_view lineBreak)
    : form_(form), number_(t.number) {
  // The keys are the names of the form's listing; the texts the timer's own.
  const int n = form;
  const std::string_view c = t.control;
  switch (t.kind) {
    case devices::TimerKind::Timer0:
      // Mid-range PIC16 listing (OPTION_REG, sixteen wide) or PIC18 listing (T0CON, thirteen).
      if (c == "OPTION_REG") {
        Name("OPTION_REG.T0CS ", c, t.clockSelect[0]);
        Name("OPTION_REG.T0SE ", c, t.edgeSelect);
        Name("OPTION_REG.PSA  ", c, t.prescalerAssign);
        Name("OPTION_REG.PS2  ", c, t.prescalerBits[0]);
        Name("OPTION_REG.PS1  ", c, t.prescalerBits[1]);
        Name("OPTION_REG.PS0  ", c, t.prescalerBits[2]);
        Name("TMR0 ", t.counterLow);
      } else {
        Name("T0CON.TMR0ON ", c, t.on);
        Name("T0CON.T08BIT ", c, t.width8);
        Name("T0CON.T0CS   ", c, t.clockSelect[0]);
        Name("T0CON.T0SE   ", c, t.edgeSelect);
        Name("T0CON.PSA    ", c, t.prescalerAssign);
        Name("T0CON.T0PS2  ", c, t.prescalerBits[0]);
        Name("T0CON.T0PS1  ", c, t.prescalerBits[1]);
        Name("T0CON.T0PS0  ", c, t.prescalerBits[2]);
        Name("TMR0H ", t.counterHigh);
        Name("TMR0L ", t.counterLow);
      }
      break;
    case devices::TimerKind::Counter16: {
      Name(SeriesName("TnCON.TnCKPS1", n, 14), c, t.prescalerBits[0]);
      Name(SeriesName("TnCON.TnCKPS0", n, 14), c, t.prescalerBits[1]);
      Name(SeriesName("TnCON.TnOSCEN", n, 14), c, t.oscillatorEnable);
      Name(SeriesName("TnCON.TnSYNC", n, 14), c, t.sync);
      Name(SeriesName("TnCON.TMRnON", n, 14), c, t.on);
      Name(SeriesName("TMRnH", n, 6), t.counterHigh);
      Name(SeriesName("TMRnL", n, 6), t.counterLow);
      const std::string clockKey = SeriesName("TnCON.TMRnCS", n, 14);
      if (!t.twoBitClock()) {
        Name(clockKey, c, t.clockSelect[0]);
        break;
      }
      // TMRxCS<1:0>: 00 counts Fosc/4, 01 Fosc, 10 the pin or the timer's oscillator. The high
      // bit stays 0, so that the low bit chooses between the two clocks the window computes with.
      const std::string timerName = "Timer" + std::to_string(t.number);
      const std::string formName = "Timer" + std::to_string(form);
      std::string high = Padded(std::string(c) + "." + std::string(t.clockSelect[0]), 14);
      high += assignOp;
      high += " 0";
      high += statementEnd;
      high += commentPrefix;
      high += " bits 7-6 " + timerName + " Clock Source Select bits: 00=FOSC/4 / 01=FOSC";
      high += lineBreak;
      high += Padded(std::string(c) + "." + std::string(t.clockSelect[1]), 14);
      Text(clockKey, std::move(high));
      Text(" bit 1 " + formName + " Clock Source Select bit:",
           " bit 6 " + std::string(t.clockSelect[1]) + ":");
      Text(" 0=Internal clock (FOSC/4) / 1 = External clock from pin ",
           " 0=Internal clock (FOSC/4) / 1 = System clock (FOSC)");
      Text(" 0=Internal clock (FOSC/4) / 1 = External clock from pin T13CKI ",
           " 0=Internal clock (FOSC/4) / 1 = System clock (FOSC)");
      Text("T1CKI (on the rising edge)", "");
      Text("(on the rising edge)", "");
      Text(" bit 1 Timer3 Clock Source Select bit:0=Internal clock (FOSC/4)",
           " bit 6 " + std::string(t.clockSelect[1]) +
               ": 0=Internal clock (FOSC/4) / 1 = System clock (FOSC)");
      break;
    }
    case devices::TimerKind::Match8:
      Name(SeriesName("TnCON.TOUTPS3", n, 14), c, t.postscalerBits[0]);
      Name(SeriesName("TnCON.TOUTPS2", n, 14), c, t.postscalerBits[1]);
      Name(SeriesName("TnCON.TOUTPS1", n, 14), c, t.postscalerBits[2]);
      Name(SeriesName("TnCON.TOUTPS0", n, 14), c, t.postscalerBits[3]);
      Name(SeriesName("TnCON.TMRnON", n, 14), c, t.on);
      Name(SeriesName("TnCON.TnCKPS1", n, 14), c, t.prescalerBits[0]);
      Name(SeriesName("TnCON.TnCKPS0", n, 14), c, t.prescalerBits[1]);
      Name(SeriesName("TnCON", n, 6), c);
      Name(SeriesName("PRn", n, 4), t.period);
      break;
  }
}

std::string_view DeviceNames::Apply(std::string_view literal) const {
  for (const auto& [key, text] : renames_) {
    if (key == literal)
      return text;
  }
  return literal;
}

}  // namespace tw::output::listing
