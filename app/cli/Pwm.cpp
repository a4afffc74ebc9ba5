#include "app/cli/Pwm.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/NumberFormat.h"

namespace tw::cli {

namespace {

std::optional<double> ReadNumber(std::string_view text) {
  const std::optional<double> value = text.empty() ? std::nullopt : core::ParseNumber(text);
  if (!value || !std::isfinite(*value)) {
    return std::nullopt;
  }
  return value;
}

struct Scale {
  std::string_view unit;
  double factor;
};
constexpr std::array<Scale, 3> kFrequencyScales = {{{"MHz", 1e6}, {"kHz", 1e3}, {"Hz", 1}}};

std::string ReadFrequency(std::string_view argument, PwmOptions& options) {
  double factor = 1;
  for (const Scale& scale : kFrequencyScales) {
    if (argument.ends_with(scale.unit)) {
      argument.remove_suffix(scale.unit.size());
      factor = scale.factor;
      break;
    }
  }
  const std::optional<double> value = ReadNumber(argument);
  if (!value || !(*value > 0)) {
    return "expected a frequency above 0, in Hz, kHz or MHz";
  }
  options.asked = true;
  options.ask.frequencyHz = *value * factor;
  return {};
}

std::string ReadDuty(std::string_view argument, PwmOptions& options) {
  if (argument.ends_with('%')) {
    const std::optional<double> percent = ReadNumber(argument.substr(0, argument.size() - 1));
    if (!percent || *percent < 0 || *percent > 100) {
      return "expected a duty of 0% to 100%, or a duty value 0..1023";
    }
    options.ask.dutyPercent = *percent;
    options.ask.dutyValue.reset();
    return {};
  }
  int value = -1;
  const auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
  if (ec != std::errc() || end != argument.data() + argument.size() || value < 0 ||
      value > pwm::kMaxDuty) {
    return "expected a duty of 0% to 100%, or a duty value 0..1023";
  }
  options.ask.dutyValue = value;
  options.ask.dutyPercent.reset();
  return {};
}

std::string ReadResolution(std::string_view argument, PwmOptions& options) {
  const std::optional<double> bits = ReadNumber(argument);
  if (!bits || *bits < 0 || *bits > 10) {
    return "expected a resolution of 0 to 10 bits";
  }
  options.ask.leastBits = *bits;
  return {};
}

std::string ReadTolerance(std::string_view argument, PwmOptions& options) {
  if (argument.ends_with('%')) {
    argument.remove_suffix(1);
  }
  const std::optional<double> percent = ReadNumber(argument);
  if (!percent || *percent < 0) {
    return "expected a frequency tolerance of 0% or more";
  }
  options.ask.tolerancePercent = *percent;
  return {};
}

std::string ReadModule(std::string_view argument, PwmOptions& options) {
  std::string name;
  for (const char c : argument) {
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!name.starts_with("CCP")) {
    name = "CCP" + name;
  }
  options.ask.module = name;
  return {};
}

std::string ReadTimer(std::string_view argument, PwmOptions& options) {
  if (argument != "2" && argument != "4" && argument != "6") {
    return "expected the timer 2, 4 or 6";
  }
  options.ask.timer = argument[0] - '0';
  return {};
}

std::string ReadProgram(std::string_view argument, PwmOptions& options) {
  const std::optional<output::ProgramLanguage> language = output::ProgramLanguageNamed(argument);
  if (!language) {
    return "expected asm or xc8";
  }
  options.program = *language;
  return {};
}

std::string ReadListing(std::string_view, PwmOptions& options) {
  options.listing = true;
  return {};
}

constexpr std::array<PwmOptionSpec, 8> kPwmOptions = {{
    {"--pwm-frequency", "F[UNIT]",
     "the PWM frequency wanted of Timer2 and the device's CCP module (Hz, kHz, MHz): the report, "
     "--json (\"pwm\") and the options below then give PR2, the prescaler, the duty value and "
     "the resolution",
     ReadFrequency},
    {"--pwm-duty", "D%|N",
     "the duty wanted, in percent or as the ten-bit duty value (50% unless given)", ReadDuty},
    {"--pwm-module", "CCPN", "the CCP module of the device, by default its first (CCP1)",
     ReadModule},
    {"--pwm-timer", "2|4|6",
     "the module's time base, Timer2 unless given; Timer4 or Timer6 where CCPTMRS chooses "
     "(PIC16F1825, PIC18F26K22)",
     ReadTimer},
    {"--pwm-resolution", "BITS", "the least resolution accepted, in bits", ReadResolution},
    {"--pwm-tolerance", "P%",
     "the frequency error accepted; the highest resolution within it is chosen", ReadTolerance},
    {"--pwm-listing", "", "print the PWM set-up as a listing in the window's language",
     ReadListing},
    {"--pwm-program", "asm|xc8", "print the whole PWM program for the device", ReadProgram},
}};

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace

std::span<const PwmOptionSpec> PwmOptionSpecs() {
  return kPwmOptions;
}

const PwmOptionSpec* FindPwmOption(std::string_view name) {
  for (const PwmOptionSpec& option : kPwmOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

ui::PwmAnswer AnswerPwm(const Session& session, const PwmOptions& options) {
  return ui::AnswerPwm(session.Form().Inputs(), options.ask);
}

std::string BuildPwmText(const ui::PwmAnswer& a) {
  std::string out = "\nPWM:\n";
  if (!a.problem.empty()) {
    out += "  " + a.problem + "\n";
    return out;
  }
  out += "  " + ui::PwmHeading(a).substr(std::string_view("PWM on the ").size()) + "\n";
  for (const std::string& message : a.result.messages) {
    out += "  " + message + "\n";
  }
  for (const std::string& line : ui::PwmSummaryLines(a)) {
    out += "  " + line + "\n";
  }
  out += "  candidates (best first):\n";
  for (const pwm::PwmCandidate& c : a.result.candidates) {
    // Columns as wide as the widest cell of each: prescaler, PR2, frequency, error, bits.
    constexpr std::array<std::size_t, 5> kWidths = {5, 10, 16, 12, 10};
    const std::vector<std::string> cells = ui::PwmCandidateCells(a, c);
    std::string row = "   ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
      row += " " + cells[i];
      if (i + 1 < cells.size() && cells[i].size() < kWidths[i]) {
        row.append(kWidths[i] - cells[i].size(), ' ');
      }
    }
    out += row + (c.reachable ? "" : "  out of range") + (ui::IsChosen(a, c) ? "  <- chosen" : "") +
           "\n";
  }
  return out;
}

Json PwmJson(const ui::PwmAnswer& a) {
  Json pwm = Json::object();
  pwm["device"] = a.device != nullptr ? std::string(a.device->name) : std::string();
  Json modules = Json::array();
  for (const devices::CcpModule& m : a.modules) {
    Json module = {{"name", m.name}, {"pin", m.PinName()}, {"timer", m.timer}};
    // Where CCPTMRS chooses, the time bases the module may use.
    if (m.timers.size() > 1) {
      module["timers"] = m.timers;
    }
    modules.push_back(module);
  }
  pwm["modules"] = modules;
  if (!a.problem.empty()) {
    pwm["problem"] = a.problem;
    return pwm;
  }
  const devices::CcpModule& m = *a.Module();
  const pwm::PwmResult& r = a.result;
  const pwm::PwmFigures& f = r.figures;
  const pwm::PwmSetting& s = r.setting;
  pwm["module"] = m.name;
  pwm["pin"] = m.PinName();
  pwm["timer"] = m.timer;
  pwm["oscillatorHz"] = a.oscillatorHz;
  pwm["found"] = r.found;
  pwm["periodRegister"] = "PR" + std::to_string(m.timer);
  pwm["pr"] = s.period;
  pwm["prescaler"] = "1:" + std::to_string(s.prescaler);
  pwm["dutyValue"] = s.duty;
  pwm["dutyHigh"] = {{"register", m.dutyHigh}, {"value", s.duty >> 2}};
  pwm["dutyLow"] = {{"bits", {m.dutyLow[0], m.dutyLow[1]}}, {"value", s.duty & 3}};
  pwm["fullDuty"] = f.fullDuty;
  pwm["periodNs"] = f.periodNs;
  pwm["frequencyHz"] = f.frequencyHz;
  pwm["frequencyErrorPercent"] = r.frequencyErrorPercent;
  pwm["dutyPercent"] = f.dutyPercent;
  pwm["wantedDutyPercent"] = r.wantedDutyPercent;
  pwm["dutyErrorPoints"] = r.dutyErrorPoints;
  pwm["highNs"] = f.highNs;
  pwm["resolutionBits"] = Rounded(f.resolutionBits, 2);
  pwm["periodCycles"] = f.periodCycles;
  pwm["periodTosc"] = f.periodTosc;
  pwm["highTosc"] = f.highTosc;
  const std::optional<long long> fall = pwm::FallingEdgeCycle(f);
  pwm["fallingEdgeCycle"] = fall ? Json(*fall) : Json(nullptr);
  Json candidates = Json::array();
  for (const pwm::PwmCandidate& c : r.candidates) {
    candidates.push_back({{"prescaler", "1:" + std::to_string(c.prescaler)},
                          {"pr", c.period},
                          {"frequencyHz", c.frequencyHz},
                          {"errorPercent", c.errorPercent},
                          {"resolutionBits", Rounded(c.resolutionBits, 2)},
                          {"reachable", c.reachable},
                          {"accepted", c.accepted},
                          {"chosen", ui::IsChosen(a, c)}});
  }
  pwm["candidates"] = candidates;
  pwm["messages"] = r.messages;
  return pwm;
}

}  // namespace tw::cli
