#pragma once

// PWM from Timer2 and a CCP module: the period is (PR2 + 1) x 4 x Tosc x prescaler, the duty
// (CCPRxL:CCPxCON<5:4>) x Tosc x prescaler, and the resolution log2(4 (PR2 + 1)) bits; a duty
// of 4 (PR2 + 1) or more keeps the pin high (PIC16F877A data sheet DS39582B, 8.3 "PWM Mode";
// the same in the CCP chapter of every device here). Pure arithmetic: no controls, no Qt.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw::pwm {

inline constexpr int kMaxPeriodRegister = 255;
inline constexpr int kMaxDuty = 1023;  // ten bits

// One setting of the hardware.
struct PwmSetting {
  int prescaler = 1;  // Timer2's 1:N
  int period = 0;     // PR2
  int duty = 0;       // the ten-bit duty value
};

// What the setting makes of an oscillator of `oscillatorHz` (Fosc).
struct PwmFigures {
  long long periodCycles = 0;  // instruction cycles (Fosc/4) per PWM period
  long long periodTosc = 0;    // oscillator periods per PWM period: 4 (PR2 + 1) x prescaler
  long long highTosc = 0;      // oscillator periods the pin is high in each period
  double periodNs = 0;
  double frequencyHz = 0;
  double highNs = 0;
  double dutyPercent = 0;     // of the period, as the chip makes it
  double resolutionBits = 0;  // log2(4 (PR2 + 1))
  int fullDuty = 0;           // 4 (PR2 + 1): the duty value of 100 %
};

PwmFigures Figures(double oscillatorHz, const PwmSetting& setting);

// The cycle (from the period's start, the rising edge) in which the pin falls: the falling edge
// comes at Tosc resolution, inside an instruction cycle when the duty's two low bits at 1:1 are
// not 00. std::nullopt while the pin stays low (duty 0) or high (duty >= 4 (PR2 + 1)).
std::optional<long long> FallingEdgeCycle(const PwmFigures& figures);

// What the user asks for. The duty is a percentage or a ten-bit value, or neither (50 %).
struct PwmRequest {
  double oscillatorHz = 0;
  double frequencyHz = 0;
  std::optional<double> dutyPercent;
  std::optional<int> dutyValue;
  std::optional<double> leastBits;         // the least resolution accepted
  std::optional<double> tolerancePercent;  // the frequency error accepted
  std::span<const int> prescalers;         // Timer2's ratios
};

// One prescaler's nearest PR2 for the wanted frequency.
struct PwmCandidate {
  int prescaler = 1;
  int period = 0;
  bool reachable = false;  // the wanted frequency lies within this prescaler's PR2 range
  double frequencyHz = 0;
  double errorPercent = 0;  // (made - wanted) / wanted x 100
  double resolutionBits = 0;
  bool accepted = false;  // within the tolerance and of the least resolution
};

enum class PwmProblem {
  None,
  BadRequest,          // no oscillator or no frequency above 0
  TooFast,             // above Fosc / 4 with PR2 = 0 at 1:1
  TooSlow,             // below PR2 = 255 at the largest prescaler
  OutsideTolerance,    // reachable, but no candidate within the tolerance and resolution
  DutyNotRepresented,  // the duty asked for needs more than ten bits or is out of range
  DutyAbovePeriod,     // a duty value above 4 (PR2 + 1): the pin is never cleared
};

struct PwmResult {
  std::vector<PwmCandidate> candidates;  // best first: the smallest error, then more bits
  bool found = false;                    // `setting` holds a setting
  PwmSetting setting;
  PwmFigures figures;
  double frequencyErrorPercent = 0;
  double wantedDutyPercent = 0;
  double dutyErrorPoints = 0;  // achieved - wanted, in percentage points
  std::vector<PwmProblem> problems;
  std::vector<std::string> messages;  // what the problems mean, in words
};

// The candidates of every prescaler, the chosen one (the highest resolution among those within
// the tolerance and of the least resolution; without a tolerance the smallest error, ties to
// more bits) and the duty value nearest the duty asked for.
PwmResult SearchPwm(const PwmRequest& request);

// The duty value nearest `percent` of the period at that PR2 (may exceed kMaxDuty).
int NearestDuty(double percent, int period);

}  // namespace tw::pwm
