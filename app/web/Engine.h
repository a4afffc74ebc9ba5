#pragma once

// The calculator behind the web page: the driver's running window, acted on control by control as
// the page's user acts, and read back as the driver prints it. The page shows what this says and
// decides nothing itself.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/Session.h"

namespace tw::web {

// The dialogs the window opens, as names the page opens its own for: "about",
// "oscillator-modes", "source-code" (with the language after a blank: basic, pascal, c,
// picbasic, assembler), "candidates", "program", "pwm", "help".
class PageDialogs : public ui::DialogHost {
 public:
  void ShowAbout() override { opened_ = "about"; }
  void ShowOscModes() override { opened_ = "oscillator-modes"; }
  void ShowSourceCode(SourceLanguage language) override;
  void ShowCandidates() override { opened_ = "candidates"; }
  void ShowProgram() override { opened_ = "program"; }
  void ShowPwm() override { opened_ = "pwm"; }
  void ShowHelp() override { opened_ = "help"; }
  // The dialog the last actions opened, "" for none; asking forgets it.
  std::string Take() { return std::exchange(opened_, {}); }

 private:
  std::string opened_;
};

class Engine {
 public:
  Engine();

  // The window afresh, as the program starts.
  void Start();

  // The user's hand on the control of this name ("opTmr(2)", "cbPre", "Ts1"). Each returns ""
  // when done, otherwise why the user could not (no such control, hidden, disabled, read-only).
  // A click works on option and command buttons, check boxes and clickable labels.
  std::string Click(std::string_view control);
  // Focus into a text box, then the whole text replaced by one edit, as typing or pasting does.
  std::string Edit(std::string_view control, std::string_view text);
  // The entry at `index` (from 0) of a list, or the tab at `index` (from 0) of the tab strip.
  std::string Choose(std::string_view control, int index);
  std::string Move(std::string_view control, int value);
  // One of the driver's actions by its option ("--apply-candidate", "3"); the failure as the
  // driver words it after the option.
  std::string Act(std::string_view option, std::string_view argument);

  // What the driver prints: "json" (the state, --json), "listing" (argument 0..6 or "" for the
  // box shown), "program" (asm or xc8), "candidates" (the table as JSON rows), "candidates-table"
  // (the dialog's cells and what orders them), "candidates-text", "csv", "chip", "report",
  // "configuration" (the file Ctrl+S saves), "link" (--link). Unknown:
  // "".
  std::string Output(std::string_view what, std::string_view argument) const;

  // A configuration file's text or a link opened as Ctrl+O opens a file: "" when the window
  // took it, otherwise why not (the window is then as it was).
  std::string OpenConfiguration(std::string_view text);
  std::string OpenLink(std::string_view link);

  // The answer of "PWM..." for the driver's PWM options, given as a JSON object of option and
  // argument ({"--pwm-frequency": "20kHz", "--pwm-duty": "25%"}): {"problem"} naming the
  // option it refuses, or {"text" (as the report shows it), "listing" (in the window's
  // language), "asm", "xc8" (the whole programs)}.
  std::string Pwm(std::string_view options) const;

  // The dialog the actions since the last question opened (PageDialogs), "" for none.
  std::string TakeDialog() { return dialogs_.Take(); }

  cli::Session& Session() { return *session_; }

 private:
  PageDialogs dialogs_;
  std::optional<cli::Session> session_;
};

// The driver run once with a command line, in-process: what it printed and its exit status.
struct DriverRun {
  std::string out;
  std::string err;
  int status = 0;
};
DriverRun RunDriver(const std::vector<std::string>& arguments);

}  // namespace tw::web
