#pragma once

// The register select bits of a chosen scaler ratio, as the bit boxes beside the lists show them.

#include <string>

namespace tw::timers {

// Prescaler select bits for the entry at `position` of the timer's list: Timer0 "000" for the
// bypassed "1:1", then the binary of position - 1 in three digits ("1:256" gives "111");
// Timer1..Timer6 the binary of the position in two digits. A timer without a catalogue entry
// shows "000"; no entry selected (position -1) shows zeros.
std::string PrescalerBitsText(int timer, int position);

// Postscaler select bits: the binary of the list position in four digits ("1:16" gives "1111").
std::string PostscalerBitsText(int position);

}  // namespace tw::timers
