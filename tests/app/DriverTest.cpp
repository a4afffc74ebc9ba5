// The headless driver end to end: command lines run in-process, output read back as a user of
// the driver reads it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/cli/Actions.h"
#include "app/cli/Json.h"
#include "app/cli/Session.h"
#include "tests/app/CliRun.h"

namespace tw::cli {
namespace {

using testing::CliRun;
using testing::Keys;
using testing::RunCli;
using testing::RunJson;

// A property as text: strings as they are, numbers as integers, booleans as true/false.
std::string Property(const Json& document, const std::string& control,
                     const std::string& property) {
  const Json::json_pointer path("/controls/" + control + "/" + property);
  if (!document.contains(path)) {
    return "<missing " + control + "." + property + ">";
  }
  const Json& value = document[path];
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_number()) {
    return std::to_string(value.get<long long>());
  }
  return value.get<bool>() ? "true" : "false";
}

struct ShownCase {
  const char* name;
  std::vector<std::string> args;
  const char* control;
  const char* property;
  const char* expected;
};

void ExpectShown(const std::vector<ShownCase>& cases) {
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Property(RunJson(c.args), c.control, c.property), c.expected);
  }
}

TEST(DriverJson, StartsWithTheDefaultResults) {
  Json document = RunJson({});
  const struct {
    const char* control;
    const char* property;
    const char* expected;
  } cases[] = {
      {"lblCycle", "caption", "250"},
      {"lblInterrupt", "caption", "64,000"},
      {"lblHz", "caption", "15,625.00"},
      {"lblToInterrupt", "caption", "256"},
      {"txtBin", "text", "% 00000000"},
      {"lblTicks2Int", "caption", "Cycles to interrupt:"},
      {"frPreload", "caption", "TMR0 Preload"},
      {"lblAdjust", "visible", "false"},
      {"txtFreq", "text", "4"},
      {"lblInputOSC", "caption", "MHz"},
      {"opFreq(5)", "value", "true"},
      {"opFreq(5)", "bold", "true"},
      {"opTmr(0)", "value", "true"},
      {"opPIC16", "value", "true"},
      {"cbPre", "text", "1:1"},
      {"cbPre", "backColor", "window"},
      {"txtPreBits", "backColor", "window"},
      {"sl1", "max", "255"},
      {"Ts1", "value", "1"},
      {"txtTimer(0)", "visible", "true"},
      {"txtTimer(1)", "visible", "false"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Property(document, c.control, c.property), c.expected)
        << c.control << "." << c.property;
  }
  EXPECT_TRUE(document["messages"].is_array());
  EXPECT_TRUE(document["messages"].empty());
}

TEST(DriverJson, ListsEveryControlWithTheKeysOfItsKind) {
  using ui::ControlKind;
  const std::map<ControlKind, std::vector<std::string>> keys = {
      {ControlKind::TextBox, {"text", "enabled", "visible"}},
      {ControlKind::Label, {"caption", "visible"}},
      {ControlKind::Frame, {"caption", "visible", "enabled"}},
      {ControlKind::OptionButton, {"caption", "value", "enabled", "visible", "bold"}},
      {ControlKind::CheckBox, {"caption", "value", "enabled", "visible"}},
      {ControlKind::ComboBox, {"text", "listIndex", "items", "enabled", "backColor"}},
      {ControlKind::CommandButton, {"caption", "enabled", "visible"}},
      {ControlKind::Slider, {"value", "max", "selStart"}},
      {ControlKind::TabStrip, {"value", "items", "visibleItems"}},
      {ControlKind::PictureBox, {"visible"}},
  };
  const Session session;
  Json document = RunJson({});
  EXPECT_EQ(Keys(document),
            (std::vector<std::string>{"controls", "device", "timer", "messages", "chip"}));
  Json& controls = document["controls"];
  std::vector<std::string> names;
  for (const ui::Control* control : session.Form().Controls()) {
    names.push_back(control->Name());
    std::vector<std::string> expected = keys.at(control->Kind());
    // The scaler bit boxes are the text boxes the program colours.
    if (control->Name() == "txtPreBits" || control->Name() == "txtPostBits") {
      expected.emplace_back("backColor");
    }
    EXPECT_EQ(Keys(controls[control->Name()]), expected) << control->Name();
  }
  EXPECT_EQ(Keys(controls), names);
  EXPECT_EQ(Property(document, "opFreq(16)", "caption"), "Other");
  EXPECT_EQ(controls["cbComment"]["items"].size(), 5u);
  EXPECT_EQ(controls["Ts1"]["items"].at(3).get<std::string>(), "TIMER3");
}

TEST(DriverJson, WritesEveryTextAsValidJson) {
  // What the boxes can hold comes back from the JSON as it was, except bytes that are not UTF-8,
  // which become U+FFFD.
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::string text;
    std::string read;
  } cases[] = {
      {"plain", "1:256", "1:256"},
      {"quote and backslash", "a\"b\\c", "a\"b\\c"},
      {"line break of the window", "a\r\nb", "a\r\nb"},
      {"other control characters", std::string("\t\x01\x1f", 3), std::string("\t\x01\x1f", 3)},
      {"UTF-8 passes through", "\xC2\xB5s \xCE\xBCs \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\xC2\xB5s \xCE\xBCs \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"stray continuation byte", "a\x80z", "a" + replacement + "z"},
      {"truncated sequence", "a\xC2", "a" + replacement},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    const std::string written = WriteJsonInline(Json(c.text));
    EXPECT_EQ(written.find_first_of("\r\n\t"), std::string::npos) << c.name;
    const Json read = Json::parse(written, nullptr, false);
    ASSERT_TRUE(read.is_string()) << c.name << ": " << written;
    EXPECT_EQ(read.get<std::string>(), c.read) << c.name;
  }
  // Bytes that no UTF-8 reader accepts still give valid JSON.
  for (const std::string text : {"\xC0\xAF", "\xED\xA0\x80", "\xF5\x80", "\xFF"}) {
    EXPECT_TRUE(Json::parse(WriteJsonInline(Json(text)), nullptr, false).is_string());
  }
  // The whole state with such a text in the oscillator box.
  const CliRun run = RunCli({"--osc", "1\xFF", "--json"});
  EXPECT_FALSE(Json::parse(run.out, nullptr, false).is_discarded());
}

TEST(DriverUnits, ShowTheResultsInTheChosenUnits) {
  const std::string micro = "\xC2\xB5s";
  ExpectShown({
      {"Fosc/4 cycle", {"--fosc4", "on"}, "lblCycle", "caption", "1,000"},
      {"Fosc/4 period", {"--fosc4", "on"}, "lblInterrupt", "caption", "256,000"},
      {"Fosc/4 frequency", {"--fosc4", "on"}, "lblHz", "caption", "3,906.25"},
      {"period in us", {"--period-unit", "us"}, "lblInterrupt", "caption", "64.00"},
      {"micro sign", {"--period-unit", micro}, "btnInterrupt", "caption", micro.c_str()},
      {"Greek mu", {"--period-unit", "\xCE\xBCs"}, "btnSearchInt", "caption", micro.c_str()},
      {"period in ms", {"--period-unit", "ms"}, "lblInterrupt", "caption", "0.064"},
      {"period in s", {"--period-unit", "s"}, "lblInterrupt", "caption", "0.000064"},
      {"limits follow", {"--period-unit", "s"}, "lblMinTxt", "caption", "s"},
      {"back round to ns",
       {"--period-unit", "s", "--period-unit", "ns"},
       "lblInterrupt",
       "caption",
       "64,000"},
      {"frequency in kHz", {"--frequency-unit", "kHz"}, "lblHz", "caption", "15.625"},
      {"cycle in us", {"--cycle-unit", "us"}, "lblCycle", "caption", "0.25"},
      {"timer clock in MHz", {"--timer-clock-unit", "MHz"}, "lblFreq", "caption", "4"},
      {"clock in kHz", {"--clock-unit", "kHz"}, "lblClockFreq", "caption", "4,000"},
      {"no click when shown", {"--frequency-unit", "Hz"}, "btnHertz", "caption", "Hz"},
  });
}

// The period label rounds the decimal number it is given, not the double just below a half.
TEST(DriverUnits, PeriodLabelRoundsItsDecimalText) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* ns;
    const char* s;
  } cases[] = {
      {"ISR timeout 15", {"--isr-timeout", "15"}, "67,750", "0.0000678"},
      {"preload 51", {"--slide", "51"}, "51,250", "0.0000513"},
      {"one count at 20 MHz", {"--preset", "10", "--slide", "255"}, "50", "0.0000001"},
      {"preload 243", {"--slide", "243"}, "3,250", "0.0000033"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Property(RunJson(c.args), "lblInterrupt", "caption"), c.ns);
    std::vector<std::string> inSeconds = {"--period-unit", "s"};
    inSeconds.insert(inSeconds.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Property(RunJson(inSeconds), "lblInterrupt", "caption"), c.s);
    // The listing's header copies the caption.
    inSeconds.emplace_back("--listing");
    EXPECT_NE(RunCli(inSeconds).out.find(std::string("; Period=") + c.s + " s\r\n"),
              std::string::npos);
  }
}

TEST(DriverOscillator, ClassifiesTheTypedNumber) {
  const struct {
    const char* typed;
    const char* box;
    const char* unit;
  } cases[] = {
      {"64", "64", "MHz"},    {"65", "65", "kHz"}, {"999.5", "999.5", "kHz"},
      {"1000", "1000", "Hz"}, {"0", "4", "MHz"},   {"0.0", "4", "MHz"},
      {"", "4", "MHz"},       {"abc", "4", "MHz"}, {"123456789", "12345678", "Hz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + '"');
    const CliRun run = RunCli({"--osc", c.typed, "--json"});
    EXPECT_EQ(run.status, 0);
    const Json document = Json::parse(run.out, nullptr, false);
    EXPECT_EQ(Property(document, "txtFreq", "text"), c.box);
    EXPECT_EQ(Property(document, "lblInputOSC", "caption"), c.unit);
    // A text the box replaced gets one warning; a text it kept none.
    const std::string shown = *c.typed == '\0' ? "\"\"" : c.typed;
    EXPECT_EQ(run.err, std::string(c.typed) == c.box ? ""
                                                     : "tickwright-cli: warning: --osc " + shown +
                                                           ": txtFreq now holds " + c.box + "\n");
  }
}

// One warning line for each typed text the window corrected, naming the action and what the box
// holds now; the exit status and standard output stay as without the warning.
TEST(DriverWarnings, NameEachCorrectedText) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"period search with no number",
       {"--search-period", "1m"},
       "tickwright-cli: warning: --search-period 1m: txtSearchInt now holds 0\n"},
      {"wanted frequency with no number",
       {"--wanted-frequency", "x2kHz"},
       "tickwright-cli: warning: --wanted-frequency x2kHz: txtSearchFreq now holds 0\n"},
      {"oscillator with a unit",
       {"--osc", "20MHz"},
       "tickwright-cli: warning: --osc 20MHz: txtFreq now holds 4\n"},
      {"preload beyond the register",
       {"--preload", "300"},
       "tickwright-cli: warning: --preload 300: txtRegVal now holds 255\n"},
      {"the ISR timeout at its maximum, then the period",
       {"--period-unit", "s", "--isr-timeout", "99"},
       "tickwright-cli: warning: --isr-timeout 99: txtTimeout now holds 15\n"},
      {"one line per action, in order",
       {"--osc", "abc", "--isr-overhead", "x", "--isr-overhead", "7"},
       "tickwright-cli: warning: --osc abc: txtFreq now holds 4\n"
       "tickwright-cli: warning: --isr-overhead x: txtOverhead now holds 0\n"},
      {"kept texts need no word",
       {"--osc", "20", "--preload", "100", "--search-period", "1ms"},
       ""},
      {"a warning before the error that stops the run",
       {"--osc", "20MHz", "--timer", "9"},
       "tickwright-cli: warning: --osc 20MHz: txtFreq now holds 4\n"
       "tickwright-cli: --timer 9: expected a timer number 0..6\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    args.emplace_back("--json");
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.err, c.err);
    if (run.status == 2) {
      EXPECT_EQ(run.out, "");
      continue;
    }
    EXPECT_EQ(run.status, 0);
    const Json document = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded());
  }
  // The corrected timeout still gives its period: 67,750 ns.
  const CliRun timeout = RunCli({"--period-unit", "s", "--isr-timeout", "99", "--json"});
  EXPECT_EQ(Property(Json::parse(timeout.out), "lblInterrupt", "caption"), "0.0000678");
}

TEST(DriverUsageErrors, ExitTwoWithOneLineAndNothingOnStandardOutput) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"unknown option", {"--bogus"}, "--bogus: unknown option (see --help)"},
      {"bare word", {"5"}, "5: unexpected argument (options begin with --)"},
      {"missing argument", {"--osc"}, "--osc: missing argument TEXT"},
      {"an option where the argument should be",
       {"--save", "--candidates"},
       "--save: missing argument FILE (--candidates is the next option)"},
      {"an action's argument missing before an option",
       {"--osc", "--json"},
       "--osc: missing argument TEXT (--json is the next option)"},
      {"an output option given twice",
       {"--save", "a.json", "--save", "b.json"},
       "--save: given twice"},
      {"a listing given twice", {"--listing", "1", "--listing", "2"}, "--listing: given twice"},
      {"-- ends the options",
       {"--json", "--", "--osc"},
       "--osc: unexpected argument after -- (a file opens with --load FILE)"},
      {"preset out of range",
       {"--preset", "17"},
       "--preset 17: expected a preset number 0..16 or a caption (100 kHz, 250 kHz, 500 kHz, 1 "
       "MHz, 2 MHz, 4 MHz, 8 MHz, 10 MHz, 12 MHz, 16 MHz, 20 MHz, 24 MHz, 32 MHz, 40 MHz, 48 MHz, "
       "64 MHz, Other)"},
      {"no such preset caption",
       {"--preset", "3 MHz"},
       "--preset \"3 MHz\": expected a preset number 0..16 or a caption (100 kHz, 250 kHz, 500 "
       "kHz, 1 MHz, 2 MHz, 4 MHz, 8 MHz, 10 MHz, 12 MHz, 16 MHz, 20 MHz, 24 MHz, 32 MHz, 40 MHz, "
       "48 MHz, 64 MHz, Other)"},
      {"switch not on or off", {"--fosc4", "yes"}, "--fosc4 yes: expected on or off"},
      {"slider needs a whole number", {"--slide", "1.5"}, "--slide 1.5: expected a whole number"},
      {"not a unit",
       {"--period-unit", "min"},
       "--period-unit min: expected ns, us (or \xC2\xB5s), ms or s"},
      {"entry not in the list",
       {"--timer", "3", "--prescaler", "1:3"},
       "--prescaler 1:3: no such entry in the prescaler list (1:1 1:2 1:4 1:8)"},
      {"entry not in the list at that moment",
       {"--timer", "1", "--prescaler", "1:256"},
       "--prescaler 1:256: no such entry in the prescaler list (1:1 1:2 1:4 1:8)"},
      {"disabled list",
       {"--postscaler", "1:2"},
       "--postscaler 1:2: cannot choose from cbPost: it is disabled"},
      {"hidden box",
       {"--pr2-adjust", "on"},
       "--pr2-adjust on: cannot click chkPR2 \"PR2 Adjust\": it is hidden"},
      {"unit that is never reached",
       {"--osc", "32768", "--prescaler", "1:256", "--clock-unit", "kHz"},
       "--clock-unit kHz: LabelHz2 does not reach kHz (it shows Hz after 8 clicks)"},
      {"json then listing", {"--json", "--listing"}, "--listing: cannot be combined with --json"},
      {"listing then json",
       {"--listing", "0", "--json"},
       "--json: cannot be combined with --listing"},
      {"no such listing box", {"--listing", "7"}, "--listing 7: expected a listing box 0..6"},
      {"argument to a plain click", {"--step-up=3"}, "--step-up=3: takes no argument"},
      {"stops at the first error",
       {"--preset", "3", "--bogus", "--json"},
       "--bogus: unknown option (see --help)"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, std::string("tickwright-cli: ") + c.error + "\n") << c.name;
  }
}

TEST(DriverActions, ReachTheirControls) {
  ExpectShown({
      {"on|off clicks only on a change: a hidden box needing none is fine",
       {"--pr2-adjust", "off"},
       "chkPR2",
       "value",
       "0"},
      {"on twice is one click", {"--fosc4", "on", "--fosc4", "on"}, "chkFosc", "value", "1"},
      {"inline argument", {"--timer=2"}, "opTmr(2)", "value", "true"},
      {"preset", {"--preset", "10"}, "txtFreq", "text", "20"},
      {"prescaler", {"--prescaler", "1:4"}, "cbPre", "text", "1:4"},
      {"language", {"--lang", "mikroC"}, "cbComment", "text", "mikroC"},
      {"drag past the end", {"--slide", "999"}, "sl1", "value", "255"},
      {"drag below the start", {"--slide", "-5"}, "txtRegVal", "text", "0"},
      {"timeout drag clamped", {"--isr-timeout-slide", "99"}, "slTimeout", "value", "15"},
      {"tab shows its box", {"--tab", "3"}, "txtTimer(3)", "visible", "true"},
      {"search period unit", {"--search-period", "1ms"}, "btnSearchInt", "caption", "ms"},
      {"search period text", {"--search-period", "1ms"}, "txtSearchInt", "text", "1"},
      {"micro before s", {"--search-period", "5\xCE\xBCs"}, "btnInterrupt", "caption", "\xC2\xB5s"},
      {"kHz before Hz", {"--search-frequency", "2kHz"}, "btnSearchHertz", "caption", "kHz"},
      {"frequency text", {"--search-frequency", "2kHz"}, "txtSearchFreq", "text", "2"},
      {"no unit keeps the unit", {"--search-frequency", "500"}, "btnHertz", "caption", "Hz"},
  });
}

// A preset named by its caption is the preset of that number, to the last byte of the state.
TEST(DriverActions, PresetByCaptionIsPresetByNumber) {
  const struct {
    const char* caption;
    const char* number;
  } cases[] = {
      {"20 MHz", "10"}, {"20MHz", "10"}, {"20 mhz", "10"}, {" 20  MHz ", "10"}, {"100 kHz", "0"},
      {"100KHZ", "0"},  {"Other", "16"}, {"other", "16"},  {"4 MHz", "5"},      {"64\tMHz", "15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunCli({"--preset", c.caption, "--json"}).out,
              RunCli({"--preset", c.number, "--json"}).out)
        << c.caption;
  }
  // A neighbouring preset gives another state.
  EXPECT_NE(RunCli({"--preset", "20 MHz", "--json"}).out, RunCli({"--preset", "11", "--json"}).out);
}

TEST(DriverReset, AnswersTheConfirmationAsAsked) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* fosc;
    std::size_t questions;
  } cases[] = {
      {"OK resets", {"--fosc4", "on", "--reset"}, "0", 1},
      {"Cancel keeps", {"--fosc4", "on", "--reset-cancel"}, "1", 1},
      {"each answer used once", {"--fosc4", "on", "--reset-cancel", "--reset"}, "0", 2},
  };
  for (const auto& c : cases) {
    Json document = RunJson(c.args);
    EXPECT_EQ(Property(document, "chkFosc", "value"), c.fosc) << c.name;
    Json& messages = document["messages"];
    ASSERT_EQ(messages.size(), c.questions) << c.name;
    for (Json& message : messages) {
      EXPECT_EQ(message["icon"].get<std::string>(), "question");
      EXPECT_EQ(message["title"].get<std::string>(), "Tickwright");
      EXPECT_EQ(message["text"].get<std::string>(), "Please confirm to reset all values.   ");
    }
  }
  // The reset keeps the display units.
  EXPECT_EQ(Property(RunJson({"--period-unit", "us", "--reset"}), "btnInterrupt", "caption"),
            "\xC2\xB5s");
}

TEST(DriverSearch, AppliesTheResultAndRecordsItsMessages) {
  Json found = RunJson({"--fosc4", "on", "--search-period", "1ms"});
  EXPECT_EQ(Property(found, "cbPre", "text"), "1:4");
  EXPECT_EQ(Property(found, "sl1", "value"), "6");
  EXPECT_TRUE(found["messages"].empty());

  Json rejected = RunJson({"--fosc4", "on", "--search-period", "500"});
  ASSERT_EQ(rejected["messages"].size(), 1u);
  Json& message = rejected["messages"][0];
  EXPECT_EQ(message["icon"].get<std::string>(), "critical");
  EXPECT_EQ(message["title"].get<std::string>(), "Tickwright");
  EXPECT_NE(message["text"].get<std::string>().find("\r\nUse min. 1000 ns or higher"),
            std::string::npos);
  const CliRun report = RunCli({"--fosc4", "on", "--search-period", "500"});
  EXPECT_NE(report.out.find("Messages\n  [critical] Tickwright: "), std::string::npos);
}

TEST(DriverSearch, SetsTheValueTheWindowsFormulaMakesExactBesideTheAdjustmentsAndIsrCycles) {
  const struct {
    std::vector<std::string> arguments;
    std::string value;
  } rows[] = {
      // The window counts PR2 + 1 with "PR2 Adjust": 249 makes 1 ms where the search's 250 misses.
      {{"--preset", "10", "--fosc4", "on", "--timer", "2", "--pr2-adjust", "on", "--search-period",
        "1ms"},
       "249"},
      // Timer1 counts Fosc here (its own Fosc/4 state is cleared): 40000 counts less 100.
      {{"--fosc4", "on", "--timer", "1", "--isr-overhead", "100", "--search-period", "10ms"},
       "25636"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const Json found = RunJson(row.arguments);
    EXPECT_EQ(Property(found, "sl1", "value"), row.value);
    EXPECT_TRUE(found["messages"].empty()) << found["messages"].dump();
  }
}

TEST(DriverListing, PrintsTheBoxByteForByte) {
  Json document = RunJson({"--lang", "microPascal"});
  const CliRun visible = RunCli({"--lang", "microPascal", "--listing"});
  EXPECT_EQ(visible.status, 0);
  EXPECT_EQ(visible.out, Property(document, "txtTimer(0)", "text"));
  ASSERT_GE(visible.out.size(), 2u);
  EXPECT_EQ(visible.out.substr(visible.out.size() - 2), "\r\n");
  for (std::size_t i = visible.out.find('\n'); i != std::string::npos;
       i = visible.out.find('\n', i + 1)) {
    ASSERT_EQ(visible.out[i - 1], '\r') << "bare line feed at " << i;
  }
  EXPECT_EQ(RunCli({"--listing", "3"}).out, "NOT AVAILABLE");
  EXPECT_EQ(RunCli({"--lang", "microPascal", "--listing=2"}).out,
            Property(document, "txtTimer(2)", "text"));
  // The box of the selected tab is the visible one.
  EXPECT_EQ(RunCli({"--tab", "1", "--listing"}).out,
            Property(RunJson({"--tab", "1"}), "txtTimer(1)", "text"));
}

TEST(DriverReport, ShowsWhatTheWindowShows) {
  const CliRun run = RunCli({"--reset-cancel"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* shown :
       {"Clock Frequency:            4 MHz\n", "Instruction Cycle:          250 ns\n",
        "Interrupt Period:             64,000 ns\n", "Interrupt Frequency:          15,625.00 Hz\n",
        "Cycles to interrupt:          256\n", "BIN:                        % 00000000\n",
        "Period:                     min. 250 ns, max. 16,384,000 ns\n",
        "[question] Tickwright: Please confirm to reset all values.   \n",
        "\nListing TIMER0\n' Timer0 Registers: \n"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\nin\n" << run.out;
  }
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_NE(RunCli({}).out.find("Messages: none\n"), std::string::npos);
}

TEST(DriverCommandLine, HelpAndVersion) {
  const CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tickwright-cli 0.9.7\n");
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  std::vector<std::string> names = {"--json", "--listing", "--help", "--version"};
  for (const ActionOption& action : ActionOptions()) {
    names.emplace_back(action.name);
  }
  for (const std::string& name : names) {
    EXPECT_NE(help.out.find("  " + name + " "), std::string::npos) << name;
  }
  // Every action says what the window shows and names its control last, in parentheses.
  for (const ActionOption& action : ActionOptions()) {
    EXPECT_TRUE(action.help.ends_with(")")) << action.name;
  }
  for (const char* shown : {"tick or clear \"Fosc/4:\" (chkFosc)", "click SEARCH (cmdSearch)",
                            "   0  100 kHz", "  10  20 MHz", "  16  Other\n"}) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  }
  // No line of the help passes column 100.
  std::size_t start = 0;
  for (std::size_t end = help.out.find('\n'); end != std::string::npos;
       start = end + 1, end = help.out.find('\n', start)) {
    EXPECT_LE(ui::CharacterCount(std::string_view(help.out).substr(start, end - start)), 100)
        << help.out.substr(start, end - start);
  }
}

}  // namespace
}  // namespace tw::cli
