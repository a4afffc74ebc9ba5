#include "chip/RoutineCycles.h"

namespace tw::chip {

namespace {

// Common to both devices: the routine's first instruction runs 2 cycles after the overflow of a
// timer (measured on gpsim: the data sheets give the latency only for external interrupts, 3 to
// 4 cycles from the pin; it matters only where a prescaled reload writes at a fixed point). A
// write to TMR0 inhibits its increment for the 2 instruction cycles after it (Timer0 chapters:
// "the increment is inhibited for the following two instruction cycles"), and any write to a
// timer clears its prescaler. Timer1 and Timer3 have no inhibit. An addition to TMR0 (addwf, one
// instruction) reads and writes the count in the same cycle, so only the inhibit's 2 are lost.

// PIC16F877A: W and STATUS are saved in the shared bank (4 cycles) and restored before retfie
// (6 with it); RB0 toggles through W (movlw, xorwf).
constexpr RoutineCycles kPic16Timer0 = {.entry = 2,
                                        .save = 4,
                                        .add = {2, 1},
                                        .write = {2, 1},
                                        .addLostCounts = 2,
                                        .writeRestart = 2,
                                        .clearFlag = 1,
                                        .toggle = 2,
                                        .restore = 6};
// Timer1 is stopped (TMR1ON = 0) for the 16-bit addition, from the bcf to the bsf of TMR1ON: 7
// counts not made, added back.
constexpr RoutineCycles kPic16Timer1 = {.entry = 2,
                                        .save = 4,
                                        .add = {8, 2},
                                        .write = {4, 3},
                                        .addLostCounts = 7,
                                        .writeRestart = 0,
                                        .clearFlag = 1,
                                        .toggle = 2,
                                        .restore = 6};
constexpr RoutineCycles kPic16Timer2 = {.entry = 2,
                                        .save = 4,
                                        .add = {},
                                        .write = {},
                                        .addLostCounts = 0,
                                        .writeRestart = 0,
                                        .clearFlag = 1,
                                        .toggle = 2,
                                        .restore = 6};

// The enhanced mid-range (PIC16F1823, F1825) saves W, STATUS, BSR and PCLATH in its shadow
// registers on the interrupt and restores them at retfie (DS41413/DS41440, "Automatic Context
// Saving" in the interrupts chapter): the
// routine selects bank 0 with movlb (1 cycle) and returns with retfie (2).
constexpr RoutineCycles Enhanced(RoutineCycles cycles) {
  cycles.save = 1;
  cycles.restore = 2;
  return cycles;
}
constexpr RoutineCycles kEnhancedTimer0 = Enhanced(kPic16Timer0);
constexpr RoutineCycles kEnhancedTimer1 = Enhanced(kPic16Timer1);
constexpr RoutineCycles kEnhancedTimer2 = Enhanced(kPic16Timer2);

// PIC18F4520: the high-priority vector returns with retfie FAST (the shadow registers keep W,
// STATUS and BSR); RB0 toggles with btg LATB.
constexpr RoutineCycles kPic18Timer0 = {.entry = 2,
                                        .save = 0,
                                        .add = {2, 1},
                                        .write = {2, 1},
                                        .addLostCounts = 2,
                                        .writeRestart = 2,
                                        .clearFlag = 1,
                                        .toggle = 1,
                                        .restore = 2};
// In 16-bit mode the addition reads TMR0L (latching TMR0H) and writes TMR0H, then TMR0L, 6
// cycles later: 6 counts made meanwhile, and the inhibit's 2.
constexpr RoutineCycles kPic18Timer0Wide = {.entry = 2,
                                            .save = 0,
                                            .add = {7, 6},
                                            .write = {4, 3},
                                            .addLostCounts = 8,
                                            .writeRestart = 2,
                                            .clearFlag = 1,
                                            .toggle = 1,
                                            .restore = 2};
// Timer1 and Timer3 stop for the addition (bcf TMRxON to bsf TMRxON): 5 counts, added back.
constexpr RoutineCycles kPic18Timer1 = {.entry = 2,
                                        .save = 0,
                                        .add = {6, 2},
                                        .write = {4, 3},
                                        .addLostCounts = 5,
                                        .writeRestart = 0,
                                        .clearFlag = 1,
                                        .toggle = 1,
                                        .restore = 2};
constexpr RoutineCycles kPic18Timer2 = {.entry = 2,
                                        .save = 0,
                                        .add = {},
                                        .write = {},
                                        .addLostCounts = 0,
                                        .writeRestart = 0,
                                        .clearFlag = 1,
                                        .toggle = 1,
                                        .restore = 2};

}  // namespace

const RoutineCycles& RoutineCyclesOf(bool pic16, bool enhanced, int timer, bool wide) {
  if (enhanced) {
    return timer == 0 ? kEnhancedTimer0 : timer == 2 ? kEnhancedTimer2 : kEnhancedTimer1;
  }
  if (pic16) {
    return timer == 0 ? kPic16Timer0 : timer == 2 ? kPic16Timer2 : kPic16Timer1;
  }
  if (timer == 0) {
    return wide ? kPic18Timer0Wide : kPic18Timer0;
  }
  return timer == 2 ? kPic18Timer2 : kPic18Timer1;
}

}  // namespace tw::chip
