#include "pwm/Pwm.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"

namespace tw::pwm {

namespace {

std::string Number(double value) {
  return core::FormatPattern(value, "#,##0.##");
}

std::string Hertz(double value) {
  return Number(value) + " Hz";
}

PwmCandidate CandidateFor(double oscillatorHz, double wantedHz, int prescaler) {
  PwmCandidate c;
  c.prescaler = prescaler;
  const double cyclesPerCount = 4.0 * prescaler;
  const double exact = oscillatorHz / (cyclesPerCount * wantedHz) - 1;
  const double lowest = oscillatorHz / (cyclesPerCount * (kMaxPeriodRegister + 1));
  const double highest = oscillatorHz / cyclesPerCount;
  c.reachable = wantedHz >= lowest && wantedHz <= highest;
  // The nearer of the two whole PR2 values around the exact one, in frequency.
  const auto clamp = [](double v) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(kMaxPeriodRegister)));
  };
  const int below = clamp(std::floor(exact));
  const int above = clamp(std::ceil(exact));
  const auto frequency = [&](int pr) { return oscillatorHz / (cyclesPerCount * (pr + 1)); };
  c.period = std::abs(frequency(below) - wantedHz) <= std::abs(frequency(above) - wantedHz) ? below
                                                                                            : above;
  c.frequencyHz = frequency(c.period);
  c.errorPercent = (c.frequencyHz - wantedHz) / wantedHz * 100;
  c.resolutionBits = std::log2(4.0 * (c.period + 1));
  return c;
}

bool Better(const PwmCandidate& a, const PwmCandidate& b) {
  const double ea = std::abs(a.errorPercent);
  const double eb = std::abs(b.errorPercent);
  if (ea != eb) {
    return ea < eb;
  }
  if (a.resolutionBits != b.resolutionBits) {
    return a.resolutionBits > b.resolutionBits;
  }
  return a.prescaler < b.prescaler;
}

}  // namespace

PwmFigures Figures(double oscillatorHz, const PwmSetting& s) {
  PwmFigures f;
  f.fullDuty = 4 * (s.period + 1);
  f.periodCycles = static_cast<long long>(s.period + 1) * s.prescaler;
  f.periodTosc = static_cast<long long>(f.fullDuty) * s.prescaler;
  f.highTosc = static_cast<long long>(std::clamp(s.duty, 0, f.fullDuty)) * s.prescaler;
  if (oscillatorHz > 0) {
    f.periodNs = static_cast<double>(f.periodTosc) * 1e9 / oscillatorHz;
    f.frequencyHz = oscillatorHz / static_cast<double>(f.periodTosc);
    f.highNs = static_cast<double>(f.highTosc) * 1e9 / oscillatorHz;
  }
  f.dutyPercent = static_cast<double>(f.highTosc) / static_cast<double>(f.periodTosc) * 100;
  f.resolutionBits = std::log2(static_cast<double>(f.fullDuty));
  return f;
}

std::optional<long long> FallingEdgeCycle(const PwmFigures& f) {
  if (f.highTosc == 0 || f.highTosc >= f.periodTosc) {
    return std::nullopt;
  }
  return f.highTosc / 4;
}

int NearestDuty(double percent, int period) {
  return static_cast<int>(std::lround(percent / 100.0 * 4.0 * (period + 1)));
}

PwmResult SearchPwm(const PwmRequest& request) {
  PwmResult result;
  if (!(request.oscillatorHz > 0) || !(request.frequencyHz > 0) || request.prescalers.empty() ||
      !std::isfinite(request.frequencyHz)) {
    result.problems.push_back(PwmProblem::BadRequest);
    result.messages.push_back("A PWM frequency above 0 Hz and an oscillator are needed.");
    return result;
  }
  const double wanted = request.frequencyHz;
  for (const int prescaler : request.prescalers) {
    PwmCandidate c = CandidateFor(request.oscillatorHz, wanted, prescaler);
    c.accepted = (!request.tolerancePercent ||
                  std::abs(c.errorPercent) <= *request.tolerancePercent + 1e-9) &&
                 (!request.leastBits || c.resolutionBits >= *request.leastBits - 1e-9);
    result.candidates.push_back(c);
  }
  std::stable_sort(result.candidates.begin(), result.candidates.end(), Better);

  const int smallest = *std::min_element(request.prescalers.begin(), request.prescalers.end());
  const int largest = *std::max_element(request.prescalers.begin(), request.prescalers.end());
  const double highest = request.oscillatorHz / (4.0 * smallest);
  const double lowest = request.oscillatorHz / (4.0 * largest * (kMaxPeriodRegister + 1));
  if (wanted > highest) {
    result.problems.push_back(PwmProblem::TooFast);
    result.messages.push_back(Hertz(wanted) +
                              " cannot be reached: the highest PWM frequency of this oscillator "
                              "is " +
                              Hertz(highest) + " (PR2 = 0, 1:" + std::to_string(smallest) +
                              ", 2 bits).");
  } else if (wanted < lowest) {
    result.problems.push_back(PwmProblem::TooSlow);
    result.messages.push_back(Hertz(wanted) +
                              " cannot be reached: the lowest PWM frequency of this oscillator "
                              "is " +
                              Hertz(lowest) + " (PR2 = 255, 1:" + std::to_string(largest) + ").");
  }

  // The highest resolution among the accepted ones; the smallest error decides a tie.
  const PwmCandidate* chosen = nullptr;
  for (const PwmCandidate& c : result.candidates) {
    if (c.accepted && (chosen == nullptr || c.resolutionBits > chosen->resolutionBits)) {
      chosen = &c;
    }
  }
  if (!request.tolerancePercent && chosen != nullptr) {
    // Without a tolerance the frequency comes first: the best accepted one in the order.
    chosen = &*std::find_if(result.candidates.begin(), result.candidates.end(),
                            [](const PwmCandidate& c) { return c.accepted; });
  }
  if (chosen == nullptr) {
    chosen = &result.candidates.front();
    if (result.problems.empty()) {
      result.problems.push_back(PwmProblem::OutsideTolerance);
      std::string what = "No prescaler gives " + Hertz(wanted);
      if (request.tolerancePercent) {
        what += " within " + Number(*request.tolerancePercent) + " %";
      }
      if (request.leastBits) {
        what += " with " + Number(*request.leastBits) + " bits or more";
      }
      result.messages.push_back(what + "; the closest is shown.");
    }
  }
  result.found = true;
  result.setting.prescaler = chosen->prescaler;
  result.setting.period = chosen->period;
  result.frequencyErrorPercent = chosen->errorPercent;

  const int full = 4 * (chosen->period + 1);
  int duty = 0;
  if (request.dutyValue) {
    duty = *request.dutyValue;
    result.wantedDutyPercent = static_cast<double>(duty) / full * 100;
  } else {
    result.wantedDutyPercent = request.dutyPercent.value_or(50);
    duty = NearestDuty(result.wantedDutyPercent, chosen->period);
  }
  if (duty < 0 || duty > kMaxDuty) {
    const int kept = std::clamp(duty, 0, kMaxDuty);
    result.problems.push_back(PwmProblem::DutyNotRepresented);
    result.messages.push_back(
        Number(result.wantedDutyPercent) +
        " % cannot be represented at PR2 = " + std::to_string(chosen->period) +
        ": it needs the duty value " + std::to_string(duty) + ", and ten bits end at " +
        std::to_string(kMaxDuty) + "; " + std::to_string(kept) + " is used.");
    duty = kept;
  }
  if (duty > full) {
    // The data sheet: a duty longer than the period never clears the pin.
    result.problems.push_back(PwmProblem::DutyAbovePeriod);
    result.messages.push_back("The duty value " + std::to_string(duty) + " is above " +
                              std::to_string(full) + ", the whole period at PR2 = " +
                              std::to_string(chosen->period) + ": the pin stays high (100 %).");
  }
  result.setting.duty = duty;
  result.figures = Figures(request.oscillatorHz, result.setting);
  result.dutyErrorPoints = result.figures.dutyPercent - result.wantedDutyPercent;
  return result;
}

}  // namespace tw::pwm
