#include "ui/PwmDesign.h"

#include <algorithm>
#include <charconv>

#include "core/NumberFormat.h"

namespace tw::ui {

namespace {

std::string Grouped(double value) {
  return core::FormatPattern(value, "#,###,###,##0.##");
}

std::string Signed(double value) {
  const std::string text = Grouped(value);
  return value > 0 && text != "0" ? "+" + text : text;
}

std::string PeriodRegister(const PwmAnswer& answer) {
  return "PR" + std::to_string(answer.Module()->timer);
}

}  // namespace

std::string PwmHeading(const PwmAnswer& answer) {
  if (answer.device == nullptr) {
    return "PWM";
  }
  std::string heading = "PWM on the " + std::string(answer.device->name);
  if (const devices::CcpModule* m = answer.Module()) {
    heading += ", " + m->name + " on " + m->PinName() + ", Timer" + std::to_string(m->timer);
  }
  return heading + ", oscillator " + Grouped(answer.oscillatorHz) + " Hz";
}

std::vector<std::string> PwmSummaryLines(const PwmAnswer& answer) {
  const pwm::PwmResult& r = answer.result;
  if (!answer.problem.empty() || !r.found) {
    return {};
  }
  const devices::CcpModule& m = *answer.Module();
  const pwm::PwmSetting& s = r.setting;
  const pwm::PwmFigures& f = r.figures;
  return {
      PeriodRegister(answer) + " = " + std::to_string(s.period) + ", prescaler 1:" +
          std::to_string(s.prescaler) + ", duty value " + std::to_string(s.duty) + " (" +
          m.dutyHigh + " = " + std::to_string(s.duty >> 2) + ", " + m.dutyLow[0] + ":" +
          m.dutyLow[1] + " = " + std::to_string(s.duty >> 1 & 1) + std::to_string(s.duty & 1) + ")",
      "frequency " + Grouped(f.frequencyHz) + " Hz (" + Signed(r.frequencyErrorPercent) +
          " %), period " + Grouped(f.periodNs) + " ns, " +
          Grouped(static_cast<double>(f.periodCycles)) + " cycles",
      "duty " + Grouped(f.dutyPercent) + " % (" + Signed(r.dutyErrorPoints) + " points), high " +
          Grouped(f.highNs) + " ns, " + Grouped(static_cast<double>(f.highTosc) / 4) + " cycles",
      "resolution " + Grouped(f.resolutionBits) + " bits",
  };
}

bool IsChosen(const PwmAnswer& answer, const pwm::PwmCandidate& c) {
  return answer.result.found && c.prescaler == answer.result.setting.prescaler &&
         c.period == answer.result.setting.period;
}

std::vector<std::string> PwmCandidateCells(const PwmAnswer& answer, const pwm::PwmCandidate& c) {
  return {"1:" + std::to_string(c.prescaler),
          PeriodRegister(answer) + " = " + std::to_string(c.period), Grouped(c.frequencyHz) + " Hz",
          Signed(c.errorPercent) + " %", Grouped(c.resolutionBits) + " bits"};
}

const devices::Device* PwmDevice(const core::CalculatorInputs& in) {
  return &devices::ChosenOrAny(in.device, in.series == core::Series::Pic18
                                              ? devices::Series::Pic18
                                              : devices::Series::Pic16);
}

PwmAnswer AnswerPwm(const core::CalculatorInputs& in, const PwmAsk& ask) {
  PwmAnswer answer;
  answer.device = PwmDevice(in);
  answer.oscillatorHz = in.OscillatorHz;
  if (answer.device == nullptr) {
    answer.problem = "No device is chosen.";
    return answer;
  }
  answer.modules = devices::CcpModules(*answer.device);
  if (answer.modules.empty()) {
    answer.problem = "The " + std::string(answer.device->name) + " has no CCP module for PWM.";
    return answer;
  }
  answer.module = 0;
  if (!ask.module.empty()) {
    answer.module.reset();
    for (std::size_t i = 0; i < answer.modules.size(); ++i) {
      if (answer.modules[i].name == ask.module) {
        answer.module = i;
      }
    }
    if (!answer.module) {
      answer.problem =
          "The " + std::string(answer.device->name) + " has no module " + ask.module + ".";
      return answer;
    }
  }
  devices::CcpModule& chosen = answer.modules[*answer.module];
  if (std::find(chosen.timers.begin(), chosen.timers.end(), ask.timer) == chosen.timers.end()) {
    std::string usable;
    for (std::size_t i = 0; i < chosen.timers.size(); ++i) {
      usable += (i == 0                          ? "Timer"
                 : i + 1 == chosen.timers.size() ? " or Timer"
                                                 : ", Timer") +
                std::to_string(chosen.timers[i]);
    }
    answer.problem = "The " + chosen.name + " of the " + std::string(answer.device->name) +
                     " cannot run its PWM from Timer" + std::to_string(ask.timer) + ", only from " +
                     usable + ".";
    return answer;
  }
  chosen.timer = ask.timer;
  const devices::DeviceTimer* timer = answer.device->timer(chosen.timer);
  for (const std::string_view ratio : timer->prescalers) {
    int value = 0;
    std::from_chars(ratio.data() + 2, ratio.data() + ratio.size(), value);
    answer.prescalers.push_back(value);
  }
  pwm::PwmRequest request;
  request.oscillatorHz = in.OscillatorHz;
  request.frequencyHz = ask.frequencyHz;
  request.dutyPercent = ask.dutyPercent;
  request.dutyValue = ask.dutyValue;
  request.leastBits = ask.leastBits;
  request.tolerancePercent = ask.tolerancePercent;
  request.prescalers = answer.prescalers;
  answer.result = pwm::SearchPwm(request);
  return answer;
}

}  // namespace tw::ui
