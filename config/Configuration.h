#pragma once

// A configuration file: the user's inputs by what the main window shows, and what the other
// timers remember, so that opening the file brings back the window that was saved. This module
// only reads and writes the text; the window applies it through its own handlers.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tw::config {

inline constexpr std::string_view kFormatName = "tickwright-configuration";
inline constexpr int kFormatVersion = 1;

// The record of a timer that is not shown, slot by slot as timers::RecordLayout lays it out;
// the fields of slots the timer's record does not have stay as they are here. List positions
// are kept as their entries ("1:8"), the counter mode as 8 or 16.
struct RememberedTimer {
  int mode = 8;
  std::string prescaler = "1:1";
  std::string postscaler = "1:1";
  std::string isrTimeout = "0";
  std::string isrOverhead = "0";
  bool tmr0Adjust = false;
  bool pr2Adjust = false;
  long preload = 0;
  bool fosc4 = false;

  bool operator==(const RememberedTimer&) const = default;
};

// Each unit as its label or button shows it ("ns", "\xC2\xB5s", "kHz").
struct Units {
  std::string oscillator = "MHz";  // lblInputOSC
  std::string clock = "MHz";       // LabelHz2, "Clock Frequency"
  std::string timerClock = "Hz";   // LabelHz, "Clock Frequency For TIMER"
  std::string cycle = "ns";        // LabelCycle, "Instruction Cycle"
  std::string period = "ns";       // btnInterrupt and btnSearchInt
  std::string frequency = "Hz";    // btnHertz and btnSearchHertz

  bool operator==(const Units&) const = default;
};

struct Configuration {
  std::string device = "Any PIC16";  // the device choice, as its list shows it
  std::string oscillator = "4";      // txtFreq as it stands
  bool fosc4 = false;
  int series = 16;  // 16 or 18
  int timer = 0;    // 0..6; Timer4..Timer6 only with a device that has them
  int mode = 8;     // 8 or 16
  std::string prescaler = "1:1";
  std::string postscaler = "1:1";
  long preload = 0;
  bool tmr0Adjust = false;
  bool pr2Adjust = false;
  std::string isrTimeout = "0";
  std::string isrOverhead = "0";
  Units units;
  std::string language = "mikroBasic";
  std::string wantedPeriod = "0";     // txtSearchInt
  std::string wantedFrequency = "0";  // txtSearchFreq
  bool useScalerValues = false;
  bool rankByChip = false;  // "Rank by the chip" of the candidates dialog
  // What each timer but the shown one remembers; the shown timer's own entry stays empty.
  // Timer0..Timer3 are always there; Timer4..Timer6 only for a device that has them, so that a
  // file without them (any written before they were offered) reads as it always has.
  std::array<std::optional<RememberedTimer>, 7> otherTimers;

  bool operator==(const Configuration&) const = default;
};

// The file's text: one JSON object, UTF-8, two blanks of indent, a final line break.
std::string WriteConfiguration(const Configuration& configuration);

struct ReadResult {
  std::optional<Configuration> configuration;
  std::string problem;  // why the text was refused, one line; empty when it was read
};

// Reads a file's text. Refused with the reason: not JSON, not this format, a newer version, a
// missing or unknown key (the records of Timer4..Timer6 may be missing), a value of the wrong kind
// or outside what the window offers at all (a timer, mode, unit or language that does not exist).
// Whether the window takes each value as it stands (an entry of the device's list, a text the box
// keeps) only the window can say.
ReadResult ReadConfiguration(std::string_view text);

// Why a text is no JSON that a configuration may be: a NUL byte, trailing data, a number beyond
// a double, nesting deeper than the format's or a key given twice in one object (which the JSON
// reader would otherwise take as the last); "" when it is none of these.
std::string JsonTextProblem(std::string_view text);

// Where two configurations first differ, as the file names it ("prescaler",
// "otherTimers.Timer1.preload") with both values; empty when they are the same.
std::string FirstDifference(const Configuration& wanted, const Configuration& shown);

// The same for the record of one timer alone (the fields its record has).
std::string FirstDifference(int timer, const RememberedTimer& wanted, const RememberedTimer& shown);

// "Timer0" .. "Timer6", as the window's timer buttons name them.
std::string TimerName(int timer);

}  // namespace tw::config
