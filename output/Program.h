#pragma once

// A whole program for the selected timer on the series' reference device (PIC16F877A,
// PIC18F4520): configuration word, reset vector, the listing's register values, the interrupt
// enables, an interrupt routine that clears the flag, keeps the period, toggles RB0 and spends
// the ISR boxes' cycles where the user's own code would run, and an idle main loop. The chip
// model's cycle count is this program's period.

#include <optional>
#include <string>
#include <string_view>

#include "core/Calculation.h"

namespace tw::output {

enum class ProgramLanguage { Assembler, Xc8 };

// "asm" and "xc8", as the driver names them.
std::optional<ProgramLanguage> ProgramLanguageNamed(std::string_view name);

// The program text, LF line ends. A timer the device lacks gives a program without a timer,
// saying so in its header.
std::string BuildProgram(const core::CalculatorInputs& in, ProgramLanguage language);

}  // namespace tw::output
