#include "ui/OscillatorModes.h"

#include <array>

namespace tw::ui {

namespace {

constexpr int kPic16 = 0;
constexpr int kPic18 = 1;

constexpr std::array<OscillatorMode, kOscillatorModeCount> kModes{{
    {kPic16, "LP", "Low-Power Crystal for 32kHz"},
    {kPic16, "XT", "Crystal/Resonator for 200kHz - 4MHz"},
    {kPic16, "HS", "High-Speed Crystal/Resonator for 4MHz - 20MHz"},
    {kPic16, "RC", "External Resistor/Capacitor with FOSC/4 output on RA6"},
    {kPic16, "RCIO", "External Resistor/Capacitor with I/O on RA6"},
    {kPic16, "INTIO1", "Internal Oscillator with FOSC/4 output on RA6 and I/O on RA7"},
    {kPic16, "INTIO2", "Internal Oscillator with I/O on RA6 and RA7"},
    {kPic16, "ECIO", "External Clock with I/O on RA6"},
    {kPic18, "XT", "Crystal/Resonator"},
    {kPic18, "XTPLL", "Crystal/Resonator with PLL enabled"},
    {kPic18, "HS", "High-Speed Crystal/Resonator"},
    {kPic18, "HSPLL", "High-Speed Crystal/Resonator with PLL enabled"},
    {kPic18, "EC", "External Clock with FOSC/4 output"},
    {kPic18, "ECIO", "External Clock with I/O on RA6"},
    {kPic18, "ECPLL", "External Clock with PLL enabled and FOSC/4 output on RA6"},
    {kPic18, "ECPIO", "External Clock with PLL enabled, I/O on RA6"},
    {kPic18, "INTHS",
     "Internal Oscillator used as microcontroller clock source, HS Oscillator used as USB clock "
     "source"},
    {kPic18, "INTXT",
     "Internal Oscillator used as microcontroller clock source, XT Oscillator used as USB clock "
     "source"},
    {kPic18, "INTIO",
     "Internal Oscillator used as microcontroller clock source, EC Oscillator used as USB clock "
     "source, digital I/O on RA6"},
    {kPic18, "INTCKO",
     "Internal Oscillator used as microcontroller clock source, EC Oscillator used as USB clock "
     "source, FOSC/4 output on RA6"},
}};

}  // namespace

std::span<const OscillatorMode> OscillatorModes() {
  return kModes;
}

const OscillatorMode* FindOscillatorMode(int entry) {
  if (entry < 0 || entry >= kOscillatorModeCount) {
    return nullptr;
  }
  return &kModes[static_cast<std::size_t>(entry)];
}

}  // namespace tw::ui
