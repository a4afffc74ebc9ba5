#pragma once

// What "PWM..." and the driver's --pwm-frequency answer for the window's oscillator and device:
// the device's CCP modules, the chosen one, and the PWM search for the wanted frequency and
// duty. No controls: both front ends show what this returns.

#include <optional>
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "devices/CcpModules.h"
#include "output/PwmOutput.h"
#include "pwm/Pwm.h"

namespace tw::ui {

struct PwmAsk {
  double frequencyHz = 0;
  std::optional<double> dutyPercent;  // neither: 50 %
  std::optional<int> dutyValue;
  std::optional<double> leastBits;
  std::optional<double> tolerancePercent;
  std::string module;  // "CCP2"; empty: the device's first
  int timer = 2;       // the module's time base: 2, 4 or 6 where CCPTMRS chooses
};

struct PwmAnswer {
  // The chosen device, or with "Any PIC16" / "Any PIC18" the series' reference device
  // (PIC16F877A, PIC18F4520), as the chip line takes it.
  const devices::Device* device = nullptr;
  // The chosen module's `timer` is the time base asked for.
  std::vector<devices::CcpModule> modules;
  std::optional<std::size_t> module;  // into `modules`
  std::vector<int> prescalers;        // the time base's ratios on the device
  double oscillatorHz = 0;
  pwm::PwmResult result;
  std::string problem;  // why there is no answer at all ("" when there is one)

  const devices::CcpModule* Module() const { return module ? &modules[*module] : nullptr; }
  output::PwmOutputInputs OutputInputs() const {
    return {device, Module(), oscillatorHz, result.setting};
  }
};

// The device the PWM is computed for.
const devices::Device* PwmDevice(const core::CalculatorInputs& in);

// The PWM runs from the oscillator itself: Timer2 counts Fosc/4 whatever "Fosc/4:" says, and the
// duty's two low bits count Fosc.
PwmAnswer AnswerPwm(const core::CalculatorInputs& in, const PwmAsk& ask);

// The dialog's heading: the device and the oscillator the PWM is computed for.
std::string PwmHeading(const PwmAnswer& answer);

// The answer in words, one line each: the registers (PR2, the prescaler, the duty value and its
// two registers), the frequency with its error and the period, the duty with its error and the
// high time, the resolution. Empty without a setting.
std::vector<std::string> PwmSummaryLines(const PwmAnswer& answer);

// A candidate's cells: prescaler, PR2, frequency, error, resolution.
std::vector<std::string> PwmCandidateCells(const PwmAnswer& answer, const pwm::PwmCandidate& c);
bool IsChosen(const PwmAnswer& answer, const pwm::PwmCandidate& c);

}  // namespace tw::ui
