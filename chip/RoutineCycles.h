#pragma once

// Instruction cycles of the parts of the interrupt routine that output/Program writes, per
// device and timer. The program text and these counts change together.

namespace tw::chip {

struct ReloadCycles {
  long long length = 0;       // cycles of the reload instructions
  long long writeOffset = 0;  // cycles of the reload before the instruction that writes the count
};

struct RoutineCycles {
  long long entry = 0;          // from the overflow to the routine's first instruction
  long long save = 0;           // saving W and STATUS (PIC16; the PIC18 uses its shadow registers)
  ReloadCycles add;             // Reload::Add
  ReloadCycles write;           // Reload::Write
  long long addLostCounts = 0;  // counts the addition loses while the counter is read and written
  long long writeRestart = 0;   // from the write to the first count of the rewritten counter
  long long clearFlag = 1;
  long long toggle = 0;   // RB0
  long long restore = 0;  // restoring W and STATUS, and the return
};

// `enhanced`: the enhanced mid-range PIC16, whose routine saves nothing itself.
const RoutineCycles& RoutineCyclesOf(bool pic16, bool enhanced, int timer, bool wide);

}  // namespace tw::chip
