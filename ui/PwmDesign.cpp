#include "ui/PwmDesign.h"

#include <charconv>

namespace tw::ui {

const devices::Device* PwmDevice(const core::CalculatorInputs& in) {
  if (in.device != nullptr) {
    return in.device;
  }
  return devices::FindDevice(in.series == core::Series::Pic18 ? "PIC18F4520" : "PIC16F877A");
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
  const devices::DeviceTimer* timer = answer.device->timer(answer.Module()->timer);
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
