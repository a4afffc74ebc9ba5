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
  bool peripheral;
};

InterruptSource InterruptSourceOf(bool pic16, int timer);

// The listing's writes for the selected timer of the series (PIC16 Timer0..Timer2, PIC18
// Timer0..Timer3); empty for a timer the series lacks.
std::vector<RegisterWrite> TimerSetup(const core::CalculatorInputs& in);

}  // namespace tw::output
