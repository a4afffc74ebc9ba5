#pragma once

// The shape of the program the chip runs for a set of inputs: which registers the interrupt
// routine reloads and how, and how many instruction cycles each part of the routine takes.
// output/Program writes the instructions from this plan; the chip model takes its cycle counts
// from it, so the two cannot drift apart.

#include <optional>

#include "core/Calculation.h"

namespace tw::devices {
struct Device;
}

namespace tw::chip {

// How the interrupt routine keeps the period.
enum class Reload {
  None,  // Timer2 restarts by itself at the match
  Add,   // the reload value is added to the running counter (exact: no prescaler to lose)
  Write  // the counter is overwritten at a fixed point of the routine (a prescaler is cleared)
};

struct ProgramPlan {
  bool pic16 = true;
  // The enhanced mid-range PIC16 (PIC16F1823, F1825): its interrupt saves and restores the
  // context itself, so the routine only selects bank 0 with BSR.
  bool enhanced = false;
  int timer = 0;
  // The device the program runs on: the chosen one, or for any device of the series its
  // reference device (devices::AnyDevice).
  const devices::Device& ProgramDevice(const core::CalculatorInputs& in);

  // The series' timer whose rules the timer follows: its own number for Timer0 to Timer3, 2 for
  // a device's match timers Timer4 and Timer6, 1 for its 16-bit Timer5.
  int form = 0;
  bool available = true;       // the device has the timer and the scaler ratios asked for
  bool runs = true;            // false for Timer2 with PR2 = 0 (TMR2ON = 0)
  bool externalClock = false;  // Timer1/Timer3 with TMRxCS = 1
  // A device's Timer1/3 with a two-bit clock select and "Fosc/4:" cleared: TMRxCS = 01, the
  // system clock Fosc, four counts per instruction cycle.
  bool systemClock = false;
  bool wide = false;      // the counter is 16 bits wide
  long long range = 256;  // 256 or 65536; Timer2: 256
  int prescaler = 1;
  int postscaler = 1;
  long long preload = 0;  // the listing's counter value (Timer2: PR2), within the register
  Reload reload = Reload::None;
  long long reloadValue = 0;  // Add: the addend; Write: the value written
  long long userCycles = 0;   // spent where the user's own code would run (timeout + overhead)
  // Cycles from the overflow to the routine's first instruction, and from there to its return
  // (retfie included). A routine longer than the period runs back to back, every
  // routineCycles, and interrupts are lost.
  long long entryCycles = 0;
  long long routineCycles = 0;
  // Cycles from the overflow until the rewritten counter counts again (Reload::Write only).
  long long restartCycles = 0;
  // Selecting the bank of a counter outside the PIC18 access bank (the K22's Timer5) before
  // the reload: 1 cycle, or 0.
  long long bankCycles = 0;
  // An external clock or the system clock (four counts per instruction cycle, the external one
  // assumed at the entered frequency): the cycles from one overflow to the next, the reload's
  // latency and the counts after the write, which the chip line does not claim to the cycle;
  // and whether the routine takes longer than that, so that overflows are lost.
  double clockPeriodCycles = 0;
  bool routineOutlasts = false;
  // The steady-state cycles between two interrupts; none when the timer does not run on the
  // instruction clock, or when the routine outlasts the period.
  std::optional<long long> cycles;
  // The period the listing's count asks for: (range - preload) x prescaler, Timer2
  // (PR2 + 1) x prescaler x postscaler.
  long long countCycles = 0;
};

// The device the program runs on: the chosen one, or for any device of the series its
// reference device (devices::AnyDevice).
const devices::Device& ProgramDevice(const core::CalculatorInputs& in);

// The series' timer whose rules the inputs' timer follows (ProgramPlan::form): the chosen
// device's Timer4 to Timer6 by their kind, every other timer by its own number.
int TimerForm(const core::CalculatorInputs& in);

ProgramPlan PlanProgram(const core::CalculatorInputs& in);

}  // namespace tw::chip
