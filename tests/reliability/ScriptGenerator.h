#pragma once

// Random user action sequences for the driver's action table. The same generator serves the
// randomized test (choices from a seeded generator), the long run and the action fuzzer (choices
// read from the fuzzer's bytes), so that every one of them speaks the actions of app/cli and
// nothing else.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Actions.h"
#include "app/cli/Session.h"
#include "core/NumberFormat.h"
#include "tests/reliability/ScriptFiles.h"

namespace tw::reliability {

// One user action: a driver option and its argument, exactly as on the driver's command line.
struct Step {
  std::string option;
  std::string argument;
};
using Script = std::vector<Step>;

// splitmix64: tiny, fast and the same sequence on every compiler and library, so a seed names
// the same action sequence everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0..n-1 (0 for n of 0 or 1). The modulo bias is far below anything a test could notice.
  std::uint64_t Below(std::uint64_t n) { return n <= 1 ? 0 : Next() % n; }

 private:
  std::uint64_t state_;
};

// Choices read from a byte string, as a fuzzer hands it over: each choice takes the fewest bytes
// that can name every option; past the end every choice is 0.
class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Below(std::uint64_t n) {
    if (n <= 1) {
      return 0;
    }
    std::uint64_t value = 0;
    for (std::uint64_t reach = 1; reach < n && reach <= (UINT64_MAX >> 8); reach <<= 8) {
      value = (value << 8) | (position_ < bytes_.size() ? bytes_[position_] : 0U);
      ++position_;
    }
    return value % n;
  }
  bool Exhausted() const { return position_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Texts users paste into number boxes: the hostile forms every box must survive.
inline const std::vector<std::string>& HostileTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t = {
        "",
        " ",
        "   ",
        "\t",
        "-",
        "+",
        ".",
        "e5",
        "1e308",
        "-1e308",
        "1e-320",
        "1e999",
        "-1e999",
        "NaN",
        "nan",
        "Infinity",
        "-inf",
        "0x1F",
        "&H1F",
        "1,000",
        "1 000",
        "1_000",
        "\xEF\xBC\x91\xEF\xBC\x92",  // full-width digits one, two
        "\xD9\xA3",                  // Arabic-Indic digit three
        "99999999",
        "12abc",
        "1e",
        "1e+",
        "1.",
        ".5",
        "+.5e-3",
        "1.2.3",
        "--1",
        "-0",
        "0.0",
        "00",
        "2.5",
        "3.5",
        "0.5",
        "255.5",
        "65535.5",
        "-1",
        "1E3",
        "1d3",
        " 12 ",
        "\t7\t",
        "\xE2\x88\x92"
        "5",          // minus sign U+2212 before a digit
        "5\xC2\xA0",  // no-break space after a digit
        "\x01\x02\x03",
        "\r\n",
        "5\r\n",
        "\x7F",
        std::string("5\0", 2),
        "\xFF\xFE",
        "\xC3",
        "\xED\xA0\x80",
        "\xF0\x9F\x98\x80",  // emoji
        "4\xF0\x9F\x98\x80",
        "$(reboot)",
        "`ls`",
        "http://evil.example",
        "www.evil.example",
        "mailto:x@evil.example",
        "App:/etc/passwd",
        "file:///etc/passwd",
        "%s%n%x",
        std::string(10000, '7'),
        "0." + std::string(400, '0') + "1",
        "1" + std::string(400, '0'),
        std::string(5000, 'x'),
        std::string(2000, '-'),
    };
    return t;
  }();
  return texts;
}

namespace detail {

template <class Source>
std::string Pick(Source& source, std::span<const std::string_view> choices) {
  return std::string(choices[source.Below(choices.size())]);
}

template <class Source>
long long Between(Source& source, long long lo, long long hi) {
  return lo + static_cast<long long>(source.Below(static_cast<std::uint64_t>(hi - lo + 1)));
}

// A number as a user might type it for a value around [lo, hi]: whole, with decimals, in
// exponent form, with blanks or a sign.
template <class Source>
std::string NumberNear(Source& source, long long lo, long long hi) {
  const long long edges[] = {lo, lo + 1, hi - 1, hi, hi + 1, lo - 1, 0};
  switch (source.Below(8)) {
    case 0:
      return std::to_string(edges[source.Below(std::size(edges))]);
    case 1: {
      const double value = static_cast<double>(Between(source, lo, hi)) +
                           static_cast<double>(source.Below(1000)) / 1000.0;
      return core::NumberText(value);
    }
    case 2: {
      // Now and then far beyond the range of the box, into the ends of the double range.
      const long long mantissa = Between(source, 1, 99);
      const long long exponent =
          source.Below(4) ? Between(source, -3, 6) : Between(source, -330, 330);
      return std::to_string(mantissa) + (source.Below(2) ? "e" : "E") + std::to_string(exponent);
    }
    case 3:
      return " " + std::to_string(Between(source, lo, hi)) + (source.Below(2) ? " " : "\t");
    case 4:
      return "+" + std::to_string(Between(source, lo, hi));
    default:
      return std::to_string(Between(source, lo, hi));
  }
}

// Random bytes from the characters numbers are made of, and now and then any byte at all.
template <class Source>
std::string Junk(Source& source) {
  static constexpr std::string_view kAlphabet = "0123456789+-.eE ,\t";
  std::string text;
  const std::size_t length = source.Below(12);
  for (std::size_t i = 0; i < length; ++i) {
    text.push_back(source.Below(8) == 0 ? static_cast<char>(source.Below(256))
                                        : kAlphabet[source.Below(kAlphabet.size())]);
  }
  return text;
}

// Any bytes at all: what a paste from anywhere can bring, invalid UTF-8 included.
template <class Source>
std::string RawText(Source& source) {
  std::string text(source.Below(48), '\0');
  for (char& c : text) {
    c = static_cast<char>(source.Below(256));
  }
  return text;
}

// A valid text with one character changed, inserted or removed.
template <class Source>
std::string Mutated(Source& source, std::string text) {
  static constexpr std::string_view kAlphabet = "0123456789+-.eE ,";
  const char c = kAlphabet[source.Below(kAlphabet.size())];
  const std::size_t at = source.Below(text.size() + 1);
  switch (source.Below(3)) {
    case 0:
      text.insert(at, 1, c);
      break;
    case 1:
      if (at < text.size()) {
        text[at] = c;
      }
      break;
    default:
      if (at < text.size()) {
        text.erase(at, 1);
      }
      break;
  }
  return text;
}

// What a user types into a number box whose meaningful values lie in [lo, hi].
template <class Source>
std::string BoxText(Source& source, long long lo, long long hi) {
  const std::uint64_t roll = source.Below(20);
  if (roll < 7) {
    const std::vector<std::string>& hostile = HostileTexts();
    return hostile[source.Below(hostile.size())];
  }
  if (roll < 8) {
    return Junk(source);
  }
  if (roll < 9) {
    return RawText(source);
  }
  if (roll < 11) {
    return Mutated(source, NumberNear(source, lo, hi));
  }
  return NumberNear(source, lo, hi);
}

// The oscillator box reads its number as MHz, kHz or Hz by its size: aim at all three.
template <class Source>
std::string OscillatorText(Source& source) {
  switch (source.Below(4)) {
    case 0:
      return BoxText(source, 1, 64);
    case 1:
      return BoxText(source, 65, 999);
    case 2:
      return BoxText(source, 1000, 99999999);
    default:
      return NumberNear(source, 1, 64);
  }
}

// A wanted value for a search box, mostly within the limits the search accepts so that the
// search itself runs, in the box's unit or in a unit appended to it.
template <class Source>
std::string SearchText(Source& source, double lo, double hi,
                       std::span<const std::string_view> units, std::span<const double> factors) {
  const std::size_t unit = source.Below(units.size() + 1);
  std::string suffix = unit < units.size() ? std::string(units[unit]) : std::string();
  const std::uint64_t roll = source.Below(10);
  if (roll < 3) {
    return BoxText(source, 0, 1000000) + suffix;
  }
  const double factor = unit < units.size() ? factors[unit] : 1.0;
  const double fraction = static_cast<double>(source.Below(1000001)) / 1000000.0;
  const double wanted = roll < 5 ? (source.Below(2) ? lo : hi) : lo + (hi - lo) * fraction;
  return core::NumberText(wanted / factor) + suffix;
}

template <class Source>
std::string ListEntry(Source& source, const ui::ComboBox& list) {
  if (list.ItemCount() > 0 && source.Below(10) < 8) {
    return list.Item(static_cast<int>(source.Below(static_cast<std::uint64_t>(list.ItemCount()))));
  }
  return source.Below(2) ? "1:" + std::to_string(source.Below(300)) : Junk(source);
}

// A device as a user names it on the command line: an entry of the list, the series' words in
// any case (back to any PIC16 or PIC18), a name in lower case or without its "PIC", a name
// mistyped, or one of the devices with Timer4..Timer6.
template <class Source>
std::string DeviceName(Source& source, const ui::ComboBox& list) {
  static constexpr std::string_view kSeries[] = {"any16", "any18", "ANY16", "Any18", "any 16"};
  const std::string entry = ListEntry(source, list);
  switch (source.Below(10)) {
    case 0:
    case 1:
      return Pick(source, std::span(kSeries));
    case 2: {
      std::string lower = entry;
      for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
      return lower;
    }
    case 3:
      return entry.starts_with("PIC") ? entry.substr(3) : entry;
    case 4:
      return Mutated(source, entry);
    case 5:
      // The devices with Timer4..Timer6 come up more often than their share of the list.
      return source.Below(2) ? "PIC18F26K22" : "PIC16F1825";
    default:
      return entry;
  }
}

// The argument of an option this generator has no table for, by what the option takes.
template <class Source>
std::string GenericArgument(Source& source, std::string_view takes) {
  if (takes.empty()) {
    return {};
  }
  if (takes == "on|off") {
    return source.Below(10) ? (source.Below(2) ? "on" : "off") : Junk(source);
  }
  if (const std::size_t bar = takes.find('|'); bar != std::string_view::npos) {
    if (source.Below(10) == 0) {
      return Junk(source);
    }
    return std::string(source.Below(2) ? takes.substr(0, bar) : takes.substr(bar + 1));
  }
  if (takes == "N") {
    return source.Below(10) ? std::to_string(Between(source, -1, 20)) : Junk(source);
  }
  return BoxText(source, 0, 100000);
}

// How often each action comes up, relative to the others. A reset wipes out the state a
// sequence has built, so it comes rarely; typing into boxes and switching timers, where the
// rules interact most, come more often. An action without an entry gets the usual weight.
inline std::uint64_t ActionWeight(std::string_view name) {
  struct Weight {
    std::string_view name;
    std::uint64_t weight;
  };
  static constexpr Weight kWeights[] = {
      {"--reset", 1},         {"--reset-cancel", 2},
      {"--osc", 6},           {"--preload", 6},
      {"--isr-timeout", 6},   {"--isr-overhead", 6},
      {"--search-period", 6}, {"--search-frequency", 6},
      {"--timer", 6},         {"--tab", 5},
      {"--load", 1},
  };
  for (const Weight& w : kWeights) {
    if (w.name == name) {
      return w.weight;
    }
  }
  return 4;
}

template <class Source>
const cli::ActionOption& PickAction(Source& source) {
  const std::span<const cli::ActionOption> options = cli::ActionOptions();
  static const std::uint64_t total = [options] {
    std::uint64_t sum = 0;
    for (const cli::ActionOption& option : options) {
      sum += ActionWeight(option.name);
    }
    return sum;
  }();
  std::uint64_t roll = source.Below(total);
  for (const cli::ActionOption& option : options) {
    const std::uint64_t weight = ActionWeight(option.name);
    if (roll < weight) {
      return option;
    }
    roll -= weight;
  }
  return options.back();
}

}  // namespace detail

// The next action for the calculator as it stands: any action of the table, with an argument
// that is mostly what a user would give and otherwise hostile.
template <class Source>
Step NextStep(Source& source, const cli::Session& session) {
  using detail::Pick;
  static constexpr std::string_view kTimeUnits[] = {"ns",        "us", "\xC2\xB5s",
                                                    "\xCE\xBCs", "ms", "s"};
  static constexpr double kTimeFactors[] = {1, 1e3, 1e3, 1e3, 1e6, 1e9};
  static constexpr std::string_view kFrequencyUnits[] = {"Hz", "kHz", "MHz"};
  static constexpr double kFrequencyFactors[] = {1, 1e3, 1e6};
  static constexpr std::string_view kCycleUnits[] = {"ns", "us", "\xC2\xB5s"};
  static constexpr std::string_view kOddUnits[] = {"", "u", "NS", "hz", "GHz", "min", "\xC2\xB5"};

  // Now and then the window is saved (Ctrl+S) to a file that a later --load may open.
  if (source.Below(120) == 0) {
    return {"--save", std::string(Pick(source, std::span(kSavedFiles)))};
  }
  const cli::ActionOption& option = detail::PickAction(source);
  const ui::frmCalculator& form = session.Form();
  const std::string_view name = option.name;
  Step step{std::string(name), {}};
  const auto unit = [&](std::span<const std::string_view> units) {
    return source.Below(12) ? Pick(source, units) : Pick(source, std::span(kOddUnits));
  };

  if (name == "--preset") {
    step.argument = source.Below(12) ? std::to_string(source.Below(form.opFreq.size()))
                                     : detail::GenericArgument(source, "N");
  } else if (name == "--timer" || name == "--tab") {
    step.argument = source.Below(12) ? std::to_string(source.Below(form.opTmr.size()))
                                     : detail::GenericArgument(source, "N");
  } else if (name == "--slide") {
    step.argument = detail::NumberNear(source, 0, form.sl1.Max());
  } else if (name == "--isr-timeout-slide") {
    step.argument = detail::NumberNear(source, 0, form.slTimeout.Max());
  } else if (name == "--osc") {
    step.argument = detail::OscillatorText(source);
  } else if (name == "--preload") {
    step.argument = detail::BoxText(source, 0, form.sl1.Max());
  } else if (name == "--isr-timeout") {
    step.argument = detail::BoxText(source, 0, 15);
  } else if (name == "--isr-overhead") {
    step.argument = detail::BoxText(source, -300, 40000);
  } else if (name == "--prescaler") {
    step.argument = detail::ListEntry(source, form.cbPre);
  } else if (name == "--postscaler") {
    step.argument = detail::ListEntry(source, form.cbPost);
  } else if (name == "--lang") {
    step.argument = detail::ListEntry(source, form.cbComment);
  } else if (name == "--device") {
    step.argument = detail::DeviceName(source, form.cbDevice);
  } else if (name == "--apply-candidate") {
    // Mostly a row the table has, now and then one past its end.
    step.argument = source.Below(10) ? std::to_string(detail::Between(source, 1, 10))
                                     : detail::GenericArgument(source, "N");
  } else if (name == "--period-unit") {
    step.argument = unit(kTimeUnits);
  } else if (name == "--cycle-unit") {
    step.argument = unit(kCycleUnits);
  } else if (name == "--frequency-unit" || name == "--timer-clock-unit" || name == "--clock-unit" ||
             name == "--osc-unit") {
    step.argument = unit(kFrequencyUnits);
  } else if (name == "--load") {
    // Mostly a file saved earlier (or not yet), sometimes a hostile one or no plain name.
    const std::uint64_t roll = source.Below(10);
    step.argument = roll < 7   ? std::string(Pick(source, std::span(kSavedFiles)))
                    : roll < 9 ? std::string(Pick(source, std::span(kHostileFiles)))
                               : detail::Junk(source);
  } else if (option.argument == "TEXT[UNIT]" && name.find("period") != std::string_view::npos) {
    // The search boxes, whether the action then searches or lists the candidates.
    step.argument = detail::SearchText(source, form.Limits().minPeriodNs, form.Limits().maxPeriodNs,
                                       kTimeUnits, kTimeFactors);
  } else if (option.argument == "TEXT[UNIT]" && name.find("frequency") != std::string_view::npos) {
    step.argument =
        detail::SearchText(source, form.Limits().minFrequencyHz, form.Limits().maxFrequencyHz,
                           kFrequencyUnits, kFrequencyFactors);
  } else {
    step.argument = detail::GenericArgument(source, option.argument);
  }
  return step;
}

}  // namespace tw::reliability
