#include "app/cli/Driver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Actions.h"
#include "app/cli/Candidates.h"
#include "app/cli/Pwm.h"
#include "app/cli/Report.h"
#include "app/cli/Session.h"
#include "core/Oscillator.h"
#include "core/ShownText.h"
#include "devices/Devices.h"
#include "export/CandidateExport.h"
#include "output/Program.h"
#include "output/PwmOutput.h"
#include "tickwright/BuildSettings.h"

namespace tw::cli {

namespace {

using core::ShownArgument;

constexpr std::string_view kProgram = "tickwright-cli";

// The options that choose what is printed, or print without running the window.
enum class OutputOption {
  Json,
  Listing,
  Candidates,
  Csv,
  Save,
  Devices,
  Program,
  Chip,
  Link,
  Help,
  Version
};

struct OutputOptionSpec {
  std::string_view name;
  std::string_view argument;
  std::string_view help;
  OutputOption option;
};

constexpr std::array<OutputOptionSpec, 11> kOutputOptions = {{
    {"--json", "", "print every control and every message raised as one JSON object",
     OutputOption::Json},
    {"--listing", "[N]",
     "print exactly the text of the listing under tab TIMERN, N = 0..6, by default the one shown "
     "(txtTimer(N))",
     OutputOption::Listing},
    {"--candidates", "",
     "print every candidate for the wanted value in the search boxes, applying nothing (with "
     "--json: a \"candidates\" array)",
     OutputOption::Candidates},
    {"--csv", "",
     "with --candidates: print the table as CSV (a header row, the numbers unformatted)",
     OutputOption::Csv},
    {"--save", "FILE",
     "after the actions, save the window as the configuration FILE (Ctrl+S); a failed save "
     "exits 3",
     OutputOption::Save},
    {"--devices", "", "print the names --device accepts, one per line, and exit",
     OutputOption::Devices},
    {"--program", "asm|xc8",
     "print the whole program for the selected timer on the series' reference device "
     "(PIC16F877A, PIC18F4520), in assembler for gpasm or in XC8 C",
     OutputOption::Program},
    {"--chip", "",
     "print the chip line as the window shows it: the chip's period and its difference, the "
     "causes, the mend's button",
     OutputOption::Chip},
    {"--link", "",
     "print the address of the web page (tickwright.html) that opens with the configuration the "
     "actions reached",
     OutputOption::Link},
    {"--help", "", "print this help and exit", OutputOption::Help},
    {"--version", "", "print the version and exit", OutputOption::Version},
}};

enum class OutputForm { Report, Json, Listing, Program, Chip, Link };

struct Output {
  OutputForm form = OutputForm::Report;
  int listingBox = -1;  // -1: the visible box
  bool candidates = false;
  output::ProgramLanguage program = output::ProgramLanguage::Assembler;
  bool csv = false;
  std::optional<std::string> savePath;
  PwmOptions pwm;
  std::vector<OutputOption> given;  // the output options read so far
};

struct UsageError {
  std::string what;  // the option as written, with its argument when it has one
  std::string reason;
  int status = 2;  // 2: a malformed command line; 3: a file refused or not written
};

// One option of the help: its name and argument, then what it does from column 30, wrapped at
// word boundaries so that no line passes column 100.
void AppendHelpRow(std::string& out, std::string_view name, std::string_view argument,
                   std::string_view help) {
  constexpr std::size_t kColumn = 30;
  constexpr std::size_t kWidth = 100;
  std::string head = "  ";
  head += name;
  if (!argument.empty()) {
    head += ' ';
    head += argument;
  }
  out += head;
  std::size_t column = static_cast<std::size_t>(ui::CharacterCount(head));
  if (column + 1 < kColumn) {
    out.append(kColumn - column, ' ');
  } else {
    out += "\n";
    out.append(kColumn, ' ');
  }
  column = kColumn;
  bool lineStart = true;
  while (!help.empty()) {
    const std::size_t blank = help.find(' ');
    const std::string_view word = help.substr(0, blank);
    help = blank == std::string_view::npos ? std::string_view() : help.substr(blank + 1);
    const auto width = static_cast<std::size_t>(ui::CharacterCount(word));
    if (!lineStart && column + 1 + width > kWidth) {
      out += "\n";
      out.append(kColumn, ' ');
      column = kColumn;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    lineStart = false;
  }
  out += '\n';
}

// The oscillator presets by number and caption, as --preset takes them, five to a line.
void AppendPresets(std::string& out) {
  out +=
      "\nOscillator presets (--preset takes the number or the caption; case and blanks do not "
      "matter):\n";
  constexpr std::size_t kPerLine = 5;
  for (std::size_t i = 0; i < core::kOscillatorPresets.size(); ++i) {
    std::string cell = (i < 10 ? "   " : "  ") + std::to_string(i) + "  ";
    cell += core::kOscillatorPresets[i].caption;
    const bool lineEnd = i % kPerLine == kPerLine - 1 || i + 1 == core::kOscillatorPresets.size();
    if (!lineEnd) {
      cell.resize(std::max<std::size_t>(cell.size(), 15), ' ');
    }
    out += cell;
    if (lineEnd) {
      out += '\n';
    }
  }
}

std::string UsageText() {
  std::string out;
  out += "Usage: ";
  out += kProgram;
  out +=
      " [ACTION...] [--candidates [--csv]]\n"
      "                      [--json | --listing [N] | --program asm|xc8 | --chip | --link] "
      "[--save FILE]\n"
      "\n"
      "Runs the main window of Tickwright without showing it: starts as the program starts,\n"
      "performs the actions in the order given, each as a user would on the window, and prints\n"
      "what the window then shows (by default a readable report).\n"
      "\n"
      "Actions:\n";
  for (const ActionOption& action : ActionOptions()) {
    AppendHelpRow(out, action.name, action.argument, action.help);
  }
  AppendPresets(out);
  out += "\nPWM (Timer2 and the CCP module of the device, or of PIC16F877A / PIC18F4520):\n";
  for (const PwmOptionSpec& option : PwmOptionSpecs()) {
    AppendHelpRow(out, option.name, option.argument, option.help);
  }
  out += "\nOutput:\n";
  for (const OutputOptionSpec& option : kOutputOptions) {
    AppendHelpRow(out, option.name, option.argument, option.help);
  }
  out +=
      "\n"
      "An option's argument may also be written --option=ARG. Units: u, \xC2\xB5 and \xCE\xBC all "
      "mean micro.\n"
      "Exit status: 0 when every action was performed, 2 for a malformed command line (unknown\n"
      "option, bad argument, an entry not in the list, a click on a disabled or hidden control),\n"
      "3 for a configuration file that was refused (--load) or could not be written (--save).\n";
  return out;
}

// The command line, token by token: "--name ARG" or "--name=ARG".
class CommandLine {
 public:
  CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool Done() const { return next_ >= argc_; }
  std::string_view Take() { return argv_[next_++]; }
  // The next token, when there is one and it is no option.
  std::optional<std::string_view> TakeIfNoOption() {
    if (Done()) {
      return std::nullopt;
    }
    const std::string_view token = argv_[next_];
    if (token.starts_with("--")) {
      return std::nullopt;
    }
    ++next_;
    return token;
  }
  // The next token, left in place.
  std::string_view Next() const { return Done() ? std::string_view() : argv_[next_]; }

 private:
  int argc_;
  char** argv_;
  int next_ = 1;
};

struct Token {
  std::string_view name;
  std::optional<std::string_view> inlineArgument;
};

Token Split(std::string_view token) {
  const std::size_t equals = token.find('=');
  if (equals == std::string_view::npos) {
    return {token, std::nullopt};
  }
  return {token.substr(0, equals), token.substr(equals + 1)};
}

// An option's argument: after "=", or the next word unless that is an option itself (so that
// "--save --candidates" names no file "--candidates"; "--save=--candidates" would).
std::optional<std::string_view> ArgumentOf(const Token& parts, CommandLine& line) {
  return parts.inlineArgument ? parts.inlineArgument : line.TakeIfNoOption();
}

// Why an option's argument is missing: the line ended, or another option came first.
std::string MissingArgument(std::string_view argument, const CommandLine& line) {
  std::string why = "missing argument " + std::string(argument);
  if (!line.Done()) {
    why += " (" + ShownArgument(line.Next()) + " is the next option)";
  }
  return why;
}

const OutputOptionSpec* FindOutputOption(std::string_view name) {
  for (const OutputOptionSpec& option : kOutputOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

// How reading the command line ended, when it did not simply run out of options.
struct Outcome {
  std::optional<std::string> fixedText;  // --help, --version: print this and nothing else
  std::optional<UsageError> error;

  static Outcome Printed(std::string text) { return {std::move(text), std::nullopt}; }
  static Outcome Failed(std::string what, std::string reason, int status = 2) {
    return {std::nullopt, UsageError{std::move(what), std::move(reason), status}};
  }
};

Session& Started(std::optional<Session>& session) {
  if (!session) {
    session.emplace();
  }
  return *session;
}

// The option that chose an output form other than the report.
std::string FormName(OutputForm form) {
  switch (form) {
    case OutputForm::Json:
      return "--json";
    case OutputForm::Listing:
      return "--listing";
    case OutputForm::Program:
      return "--program";
    case OutputForm::Chip:
      return "--chip";
    case OutputForm::Link:
      return "--link";
    case OutputForm::Report:
      break;
  }
  return "the report";
}

// An output option: an Outcome when the run ends with it, std::nullopt to read on.
std::optional<Outcome> ReadOutputOption(const OutputOptionSpec& option, std::string_view token,
                                        const Token& parts, CommandLine& line, Output& output) {
  // What an output option chooses it chooses once: a second --save or --listing would
  // silently win over the first.
  const bool printsAlone = option.option == OutputOption::Help ||
                           option.option == OutputOption::Version ||
                           option.option == OutputOption::Devices;
  if (!printsAlone) {
    if (std::find(output.given.begin(), output.given.end(), option.option) != output.given.end()) {
      return Outcome::Failed(std::string(option.name), "given twice");
    }
    output.given.push_back(option.option);
  }
  if (option.option == OutputOption::Listing) {
    const std::optional<std::string_view> argument =
        parts.inlineArgument ? parts.inlineArgument : line.TakeIfNoOption();
    const std::string what = argument ? "--listing " + ShownArgument(*argument) : "--listing";
    if (output.form != OutputForm::Report && output.form != OutputForm::Listing) {
      return Outcome::Failed(what, "cannot be combined with " + FormName(output.form));
    }
    if (output.candidates) {
      return Outcome::Failed(what, "cannot be combined with --candidates");
    }
    if (output.csv) {
      return Outcome::Failed(what, "cannot be combined with --csv");
    }
    output.form = OutputForm::Listing;
    output.listingBox = -1;
    if (argument) {
      if (argument->size() != 1 || (*argument)[0] < '0' || (*argument)[0] > '6') {
        return Outcome::Failed(what, "expected a listing box 0..6");
      }
      output.listingBox = (*argument)[0] - '0';
    }
    return std::nullopt;
  }
  if (option.option == OutputOption::Program) {
    const std::optional<std::string_view> argument = ArgumentOf(parts, line);
    if (!argument) {
      return Outcome::Failed("--program", MissingArgument("asm|xc8", line));
    }
    const std::string what = "--program " + ShownArgument(*argument);
    const std::optional<output::ProgramLanguage> language = output::ProgramLanguageNamed(*argument);
    if (!language) {
      return Outcome::Failed(what, "expected asm or xc8");
    }
    if (output.form != OutputForm::Report) {
      return Outcome::Failed(what, "cannot be combined with " + FormName(output.form));
    }
    if (output.candidates) {
      return Outcome::Failed(what, "cannot be combined with --candidates");
    }
    output.form = OutputForm::Program;
    output.program = *language;
    return std::nullopt;
  }
  if (option.option == OutputOption::Save) {
    const std::optional<std::string_view> argument = ArgumentOf(parts, line);
    if (!argument) {
      return Outcome::Failed("--save", MissingArgument("FILE", line));
    }
    output.savePath = std::string(*argument);
    return std::nullopt;
  }
  if (parts.inlineArgument) {
    return Outcome::Failed(ShownArgument(token), "takes no argument");
  }
  switch (option.option) {
    case OutputOption::Help:
      return Outcome::Printed(UsageText());
    case OutputOption::Devices: {
      std::string names;
      for (const devices::Device& device : devices::AllDevices()) {
        names += device.name;
        names += '\n';
      }
      return Outcome::Printed(std::move(names));
    }
    case OutputOption::Version:
      return Outcome::Printed(std::string(kProgram) + " " + build::kVersion + "\n");
    case OutputOption::Json:
      if (output.form != OutputForm::Report && output.form != OutputForm::Json) {
        return Outcome::Failed("--json", "cannot be combined with " + FormName(output.form));
      }
      if (output.csv) {
        return Outcome::Failed("--json", "cannot be combined with --csv");
      }
      output.form = OutputForm::Json;
      return std::nullopt;
    case OutputOption::Candidates:
      if (output.form == OutputForm::Listing || output.form == OutputForm::Program ||
          output.form == OutputForm::Chip || output.form == OutputForm::Link) {
        return Outcome::Failed("--candidates", "cannot be combined with " + FormName(output.form));
      }
      output.candidates = true;
      return std::nullopt;
    case OutputOption::Chip:
      if (output.form != OutputForm::Report && output.form != OutputForm::Chip) {
        return Outcome::Failed("--chip", "cannot be combined with " + FormName(output.form));
      }
      if (output.candidates) {
        return Outcome::Failed("--chip", "cannot be combined with --candidates");
      }
      output.form = OutputForm::Chip;
      return std::nullopt;
    case OutputOption::Link:
      if (output.form != OutputForm::Report && output.form != OutputForm::Link) {
        return Outcome::Failed("--link", "cannot be combined with " + FormName(output.form));
      }
      if (output.candidates) {
        return Outcome::Failed("--link", "cannot be combined with --candidates");
      }
      output.form = OutputForm::Link;
      return std::nullopt;
    case OutputOption::Csv:
      if (output.form != OutputForm::Report) {
        return Outcome::Failed("--csv", "cannot be combined with " + FormName(output.form));
      }
      output.csv = true;
      return std::nullopt;
    case OutputOption::Listing:
    case OutputOption::Program:
    case OutputOption::Save:
      break;
  }
  return std::nullopt;
}

// The argument of an option that takes one (`expected` names it): written inline or the next
// token. An option that takes none refuses an inline one.
std::optional<Outcome> TakeArgument(std::string_view name, std::string_view expected,
                                    std::string_view token, const Token& parts, CommandLine& line,
                                    std::string_view& argument) {
  if (expected.empty()) {
    if (parts.inlineArgument) {
      return Outcome::Failed(ShownArgument(token), "takes no argument");
    }
    return std::nullopt;
  }
  const std::optional<std::string_view> given = ArgumentOf(parts, line);
  if (!given) {
    return Outcome::Failed(std::string(name), MissingArgument(expected, line));
  }
  argument = *given;
  return std::nullopt;
}

// A PWM option: what the PWM is asked for, read now and answered once the actions are done.
std::optional<Outcome> ReadPwmOption(const PwmOptionSpec& option, std::string_view token,
                                     const Token& parts, CommandLine& line, PwmOptions& pwm) {
  std::string_view argument;
  if (std::optional<Outcome> refused =
          TakeArgument(option.name, option.argument, token, parts, line, argument)) {
    return refused;
  }
  if (std::string why = option.read(argument, pwm); !why.empty()) {
    std::string what(option.name);
    if (!option.argument.empty()) {
      what += " " + ShownArgument(argument);
    }
    return Outcome::Failed(std::move(what), std::move(why));
  }
  return std::nullopt;
}

// An action: takes its argument and performs it at once, so that an entry that is not in a
// list is judged by the list of that moment.
std::optional<Outcome> PerformAction(const ActionOption& action, std::string_view token,
                                     const Token& parts, CommandLine& line,
                                     std::optional<Session>& session,
                                     std::vector<std::string>& warnings) {
  std::string_view argument;
  if (std::optional<Outcome> refused =
          TakeArgument(action.name, action.argument, token, parts, line, argument)) {
    return refused;
  }
  std::string why = action.perform(Started(session), argument);
  std::string what(action.name);
  if (!action.argument.empty()) {
    what += ' ';
    what += ShownArgument(argument);
  }
  // A typed text the window replaced is worth a word: the script goes on with another value.
  for (const Session::Correction& correction : session->Corrections()) {
    warnings.push_back(std::string(kProgram) + ": warning: " + what + ": " + correction.box +
                       " now holds " + ShownArgument(correction.text) + "\n");
  }
  session->Corrections().clear();
  if (why.empty()) {
    return std::nullopt;
  }
  return Outcome::Failed(std::move(what), std::move(why), action.failureStatus);
}

// Reads the command line in order and stops at the first error. The window starts before the
// first action, and at the latest once the line is read; --help and --version need no window.
Outcome Perform(CommandLine& line, std::optional<Session>& session, Output& output,
                std::vector<std::string>& warnings) {
  while (!line.Done()) {
    const std::string_view token = line.Take();
    if (token == "--") {
      // The end of the options; the driver takes no other arguments.
      if (!line.Done()) {
        return Outcome::Failed(ShownArgument(line.Next()),
                               "unexpected argument after -- (a file opens with --load FILE)");
      }
      break;
    }
    if (!token.starts_with("--")) {
      return Outcome::Failed(ShownArgument(token), "unexpected argument (options begin with --)");
    }
    const Token parts = Split(token);
    std::optional<Outcome> ended;
    if (const OutputOptionSpec* option = FindOutputOption(parts.name)) {
      ended = ReadOutputOption(*option, token, parts, line, output);
    } else if (const ActionOption* action = FindActionOption(parts.name)) {
      ended = PerformAction(*action, token, parts, line, session, warnings);
    } else if (const PwmOptionSpec* pwm = FindPwmOption(parts.name)) {
      ended = ReadPwmOption(*pwm, token, parts, line, output.pwm);
    } else {
      ended = Outcome::Failed(ShownArgument(parts.name), "unknown option (see --help)");
    }
    if (ended) {
      return *std::move(ended);
    }
  }
  if (output.csv && !output.candidates) {
    return Outcome::Failed("--csv", "only with --candidates");
  }
  if (output.pwm.program || output.pwm.listing) {
    const std::string what = output.pwm.program ? "--pwm-program" : "--pwm-listing";
    if (!output.pwm.asked) {
      return Outcome::Failed(what, "needs --pwm-frequency");
    }
    if (output.form != OutputForm::Report || output.candidates || output.csv ||
        (output.pwm.program && output.pwm.listing)) {
      return Outcome::Failed(what, "prints alone: not with another output option");
    }
  }
  Started(session);
  if (output.savePath) {
    if (std::string problem = session->Form().WriteConfigurationFile(*output.savePath);
        !problem.empty()) {
      return Outcome::Failed("--save " + ShownArgument(*output.savePath), problem, 3);
    }
  }
  return {};
}

// A standard stream that remembers whether a write to it failed, and why.
class Channel {
 public:
  explicit Channel(std::ostream& stream) : stream_(stream) {}

  void Write(std::string_view text) {
    if (failed_) {
      return;
    }
    errno = 0;
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_.flush();
    if (!stream_) {
      failed_ = true;
      reason_ = errno != 0 ? std::strerror(errno) : "";
    }
  }
  bool Failed() const { return failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::ostream& stream_;
  bool failed_ = false;
  std::string reason_;
};

// What is printed on standard output once every action has been performed.
std::string Printed(const Session& session, const Output& output) {
  if (output.pwm.asked && (output.pwm.program || output.pwm.listing)) {
    const ui::PwmAnswer answer = AnswerPwm(session, output.pwm);
    if (output.pwm.program) {
      return output::BuildPwmProgram(answer.OutputInputs(), *output.pwm.program);
    }
    std::string listing =
        output::BuildPwmListing(answer.OutputInputs(), session.Form().Values().LanguageTokens);
    return listing;
  }
  switch (output.form) {
    case OutputForm::Report:
      if (output.csv) {
        return exports::CandidatesCsv(session.Form().ListCandidates());
      }
      if (output.candidates) {
        return BuildCandidatesText(session);
      }
      return output.pwm.asked ? BuildReport(session) + BuildPwmText(AnswerPwm(session, output.pwm))
                              : BuildReport(session);
    case OutputForm::Json:
      if (output.pwm.asked) {
        Json document = StateJson(session, output.candidates);
        document["pwm"] = PwmJson(AnswerPwm(session, output.pwm));
        return WriteJson(document);
      }
      return BuildJson(session, output.candidates);
    case OutputForm::Chip:
      return BuildChipText(session);
    case OutputForm::Link:
      return BuildLink(session) + "\n";
    case OutputForm::Listing: {
      const int box = output.listingBox >= 0 ? output.listingBox : VisibleListingBox(session);
      return session.Form().txtTimer[static_cast<std::size_t>(box)].Text();
    }
    case OutputForm::Program:
      return output::BuildProgram(session.Form().Inputs(), output.program);
  }
  return {};
}

}  // namespace

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Channel output(out);
  Channel errors(err);
  const int status = [&] {
    CommandLine line(argc, argv);
    std::optional<Session> session;
    Output form;
    std::vector<std::string> warnings;
    const Outcome outcome = Perform(line, session, form, warnings);
    for (const std::string& warning : warnings) {
      errors.Write(warning);
    }
    if (outcome.error) {
      errors.Write(std::string(kProgram) + ": " + outcome.error->what + ": " +
                   outcome.error->reason + "\n");
      return outcome.error->status;
    }
    output.Write(outcome.fixedText ? *outcome.fixedText : Printed(*session, form));
    return 0;
  }();
  // A result that did not reach its reader is no result: one line says so where it still can.
  if (output.Failed()) {
    std::string line = std::string(kProgram) + ": cannot write to standard output";
    if (!output.Reason().empty()) {
      line += ": " + output.Reason();
    }
    errors.Write(line + "\n");
    return 1;
  }
  return errors.Failed() ? 1 : status;
}

}  // namespace tw::cli
