#pragma once

// What the chip makes of the current inputs: the series' reference device runs the program that
// output/Program writes for them (the listing's register values, an interrupt routine that keeps
// the period), and this model gives that program's steady-state period from the timer chapters
// of the data sheets, with every reason why it differs from the period the window shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Calculation.h"

namespace tw::chip {

// The clock the listing selects for the timer: the instruction clock, or a clock on the
// T1OSO/T1CKI pins (Timer1 and Timer3 with "Fosc/4:" cleared).
enum class Clock { Fosc4, External, Fosc };

// "Fosc/4", "external" or "Fosc" (a device's two-bit clock select at 01, the system clock).
std::string_view ClockName(Clock clock);

// A window control whose change removes a cause, as data the window turns into a button.
enum class RemedyControl {
  FoscDiv4,    // chkFosc
  Tmr0Adjust,  // chkTMR0
  Pr2Adjust,   // chkPR2
  IsrCycles,   // txtOverhead and slTimeout (both set to `value`)
  Preload,     // sl1
};

struct Remedy {
  RemedyControl control;
  long value = 0;     // check boxes: 1 ticks, 0 clears; the others: the value to set
  std::string label;  // caption of the button, e.g. "Tick Fosc/4"
};

struct Cause {
  std::string code;  // short kebab-case, e.g. "timer0-counts-fosc4"
  std::string text;  // plain words, e.g. "Timer2 counts PR2 + 1"
  std::optional<Remedy> remedy;
  // What the words advise to make the window compute as the chip does, e.g. ": tick PR2 Adjust";
  // shown after the text.
  std::string advice;
};

struct ChipResult {
  std::string device;  // "PIC16F877A" or "PIC18F4520"
  Clock clock = Clock::Fosc4;
  bool interrupts = false;  // false when the timer never runs (PR2 = 0 writes TMR2ON = 0)
  // Steady-state instruction cycles (Tcy = 4 / Fosc) between two interrupts of the program;
  // none with an external clock, without interrupts or when the routine outlasts the period.
  std::optional<long long> cycles;
  // The chip's period; with an external clock it assumes a clock of the entered frequency.
  std::optional<double> periodNs;
  double shownPeriodNs = 0;            // the window's period in ns
  std::optional<double> errorPercent;  // (periodNs - shownPeriodNs) / shownPeriodNs x 100
  std::vector<Cause> causes;  // every reason for a difference, in the order the window lists
  std::string text;  // the causes' texts and advice joined by "; ", or "the chip runs as shown"
  // The same without the advice: the reasons alone.
  std::string reasons;

  // The causes' codes, in order.
  std::vector<std::string> Codes() const;
};

// The chip's figures for the window's inputs (the same record the recalculation reads).
ChipResult ModelChip(const core::CalculatorInputs& in);

}  // namespace tw::chip
