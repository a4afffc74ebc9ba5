#pragma once

// Listing inputs as the window shows them in a few realistic situations.

#include "output/Listing.h"

namespace tw::output {

// What the window shows right after start-up.
inline ListingInputs StartupInputs() {
  ListingInputs in;
  in.series = Series::Pic16;
  in.prescalerText = "1:1";
  in.postscalerText = "1:1";
  in.postscalerIndex = 0;
  in.preloadText = "0";
  in.preloadValue = 0;
  in.preloadHighHex = "0";
  in.preloadLowHex = "0";
  in.frequencyText = "15,625.00";
  in.frequencyUnit = "Hz";
  in.periodText = "64,000";
  in.periodUnit = "ns";
  in.timeoutText = "0";
  in.overheadText = "0";
  in.prescalerBits = "000";
  in.postscalerBits = "0000";
  in.prescalerBypass = 1;
  return in;
}

// Timer2 selected at 4 MHz: 1:4, 1:5, PR2 250 with PR2 Adjust, 3 + 12 ISR cycles.
inline ListingInputs Timer2Inputs(Series series) {
  ListingInputs in = StartupInputs();
  in.series = series;
  in.prescalerText = "1:4";
  in.postscalerText = "1:5";
  in.postscalerIndex = 4;
  in.preloadText = "250";
  in.preloadValue = 250;
  in.preloadHighHex = "0";
  in.preloadLowHex = "FA";
  in.frequencyText = "751.8797";
  in.periodText = "1,330.00";
  in.periodUnit = "µs";
  in.timeoutText = "3";
  in.overheadText = "12";
  in.prescalerBits = "01";
  in.postscalerBits = "0100";
  in.prescalerBypass = 0;
  in.pr2Adjust = true;
  return in;
}

// PIC18 Timer0 in 16-bit mode at Fosc/4, 1:8, preload 4660 with TMR0 Adjust, overhead 5.
inline ListingInputs Pic18Timer0SixteenBitInputs() {
  ListingInputs in = StartupInputs();
  in.series = Series::Pic18;
  in.prescalerText = "1:8";
  in.preloadText = "4660";
  in.preloadValue = 4660;
  in.preloadHighHex = "12";
  in.preloadLowHex = "34";
  in.frequencyText = "2.05312";
  in.periodText = "487.064";
  in.periodUnit = "ms";
  in.overheadText = "5";
  in.prescalerBits = "010";
  in.prescalerBypass = 0;
  in.foscDiv4 = true;
  in.tmr0Adjust = true;
  in.counterMode = 1;
  return in;
}

}  // namespace tw::output
