#pragma once

// Listing inputs as the window shows them in a few realistic situations.

#include "devices/Devices.h"
#include "output/Listing.h"

namespace tw::output {

// What the window shows right after start-up: PIC16 Timer0 at 4 MHz, everything at its default.
inline ListingInputs StartupInputs() {
  return {.series = Series::Pic16,
          .prescalerText = "1:1",
          .postscalerText = "1:1",
          .postscalerIndex = 0,
          .preloadText = "0",
          .preloadValue = 0,
          .preloadHighHex = "0",
          .preloadLowHex = "0",
          .frequencyText = "15,625.00",
          .frequencyUnit = "Hz",
          .periodText = "64,000",
          .periodUnit = "ns",
          .timeoutText = "0",
          .overheadText = "0",
          .prescalerBits = "000",
          .postscalerBits = "0000",
          .prescalerBypass = 1,
          .foscDiv4 = false,
          .tmr0Adjust = false,
          .pr2Adjust = false,
          .counterMode = 0};
}

// Timer2 selected at 4 MHz: 1:4, 1:5, PR2 250 with PR2 Adjust, 3 + 12 ISR cycles.
inline ListingInputs Timer2Inputs(Series series) {
  return {.series = series,
          .prescalerText = "1:4",
          .postscalerText = "1:5",
          .postscalerIndex = 4,
          .preloadText = "250",
          .preloadValue = 250,
          .preloadHighHex = "0",
          .preloadLowHex = "FA",
          .frequencyText = "751.8797",
          .frequencyUnit = "Hz",
          .periodText = "1,330.00",
          .periodUnit = "µs",
          .timeoutText = "3",
          .overheadText = "12",
          .prescalerBits = "01",
          .postscalerBits = "0100",
          .prescalerBypass = 0,
          .foscDiv4 = false,
          .tmr0Adjust = false,
          .pr2Adjust = true,
          .counterMode = 0};
}

// PIC18 Timer0 in 16-bit mode at Fosc/4, 1:8, preload 4660 with TMR0 Adjust, overhead 5.
inline ListingInputs Pic18Timer0SixteenBitInputs() {
  return {.series = Series::Pic18,
          .prescalerText = "1:8",
          .postscalerText = "1:1",
          .postscalerIndex = 0,
          .preloadText = "4660",
          .preloadValue = 4660,
          .preloadHighHex = "12",
          .preloadLowHex = "34",
          .frequencyText = "2.05312",
          .frequencyUnit = "Hz",
          .periodText = "487.064",
          .periodUnit = "ms",
          .timeoutText = "0",
          .overheadText = "5",
          .prescalerBits = "010",
          .postscalerBits = "0000",
          .prescalerBypass = 0,
          .foscDiv4 = true,
          .tmr0Adjust = true,
          .pr2Adjust = false,
          .counterMode = 1};
}

// A chosen device's timer at 1:4 (postscaler 1:3 for the match timers) with 200 counts, the ISR
// boxes filled; the bits texts have the width of that timer's.
inline ListingInputs DeviceInputs(const devices::Device& device, int timer) {
  ListingInputs in;
  in.series = device.series == devices::Series::Pic16 ? Series::Pic16 : Series::Pic18;
  in.device = &device;
  in.prescalerText = "1:4";
  in.postscalerText = "1:3";
  in.postscalerIndex = 2;
  in.preloadText = "200";
  in.preloadValue = 200;
  in.preloadHighHex = "0";
  in.preloadLowHex = "C8";
  in.frequencyText = "1,000";
  in.frequencyUnit = "Hz";
  in.periodText = "1";
  in.periodUnit = "ms";
  in.timeoutText = "3";
  in.overheadText = "4";
  in.prescalerBits = timer == 0 ? "001" : "01";
  in.postscalerBits = "0010";
  in.prescalerBypass = 0;
  return in;
}

}  // namespace tw::output
