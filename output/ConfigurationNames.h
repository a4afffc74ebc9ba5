#pragma once

// The include file's configuration settings as gpasm's CONFIG and XC8's #pragma config name
// them.

#include <string>
#include <string_view>
#include <vector>

#include "devices/Devices.h"

namespace tw::output {

// gpasm's and XC8's name of a PIC18 setting from the include file's: "_OSC_HS_1H" is OSC=HS,
// "_FOSC_XT_XT_1H" FOSC=XT_XT (`equals` between the two).
std::string Pic18Setting(std::string_view option, std::string_view equals);

// XC8's name of a PIC16 setting: the include file's old names (_HS_OSC, _WDT_OFF) as the new
// ones (FOSC = HS, WDTE = OFF).
std::string Pic16Setting(std::string_view option);

// The device's configuration as gpasm lines, directive and operands: one __config per PIC16
// word (the word's name only where the device has more than one), one CONFIG line on PIC18.
struct ConfigurationLine {
  std::string directive;
  std::string operands;
};
std::vector<ConfigurationLine> AssemblerConfiguration(const devices::Device& device, double hz);

}  // namespace tw::output
