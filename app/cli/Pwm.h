#pragma once

// The driver's PWM options: --pwm-frequency and --pwm-duty with the search's limits, and what
// they print (a section of the report, a "pwm" member of --json, the listing, the program), the
// answers of "PWM..." on the window.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/Json.h"
#include "app/cli/Session.h"
#include "output/Program.h"
#include "ui/PwmDesign.h"

namespace tw::cli {

struct PwmOptions {
  bool asked = false;  // --pwm-frequency was given
  ui::PwmAsk ask;
  std::optional<output::ProgramLanguage> program;  // --pwm-program
  bool listing = false;                            // --pwm-listing
};

struct PwmOptionSpec {
  std::string_view name;
  std::string_view argument;  // empty: takes none
  std::string_view help;
  // "" when read, otherwise why the argument is refused.
  std::string (*read)(std::string_view argument, PwmOptions& options);
};

std::span<const PwmOptionSpec> PwmOptionSpecs();
const PwmOptionSpec* FindPwmOption(std::string_view name);

ui::PwmAnswer AnswerPwm(const Session& session, const PwmOptions& options);
// The report's section, "\n" line ends.
std::string BuildPwmText(const ui::PwmAnswer& answer);
Json PwmJson(const ui::PwmAnswer& answer);

}  // namespace tw::cli
