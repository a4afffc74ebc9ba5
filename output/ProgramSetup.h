#pragma once

// The register writes of the listing for the selected timer, as values: the same bits and
// registers, in the same order, as the mikroC listing assigns them. The whole programs load
// these in their set-up.

#include <string_view>
#include <vector>

#include "core/Calculation.h"

namespace tw::output {

struct RegisterWrite {
  std::string_view reg;
  std::string_view bit;  // empty for a whole register
  unsigned value = 0;

  bool operator==(const RegisterWrite&) const = default;
};

// Where a timer raises its interrupt, and whether the peripheral enable (PEIE) must be on too.
struct InterruptSource {
  std::string_view flagRegister, flagBit, enableRegister, enableBit;
  bool peripheral = false;
};

// The timer's on the series' reference device, with the series' names; nothing for a timer it
// lacks.
InterruptSource InterruptSourceOf(bool pic16, int timer);
// The same for the inputs' timer on the device the program runs on (chip::ProgramDevice).
InterruptSource InterruptSourceOf(const core::CalculatorInputs& in);

// The listing's writes for the selected timer, with the names of the device the program runs
// on; empty for a timer it lacks.
std::vector<RegisterWrite> TimerSetup(const core::CalculatorInputs& in);

}  // namespace tw::output
