#include "devices/CcpModules.h"

#include <string_view>

namespace tw::devices {

namespace {

struct CcpPin {
  int number;
  char port;
  int bit;
};

struct DevicePins {
  std::string_view device;
  std::array<CcpPin, 5> pins;
  int count;
};

// clang-format off

// Where each module's output leaves the chip with the configuration's erased defaults (CCPMX,
// CCP2MX, CCP3MX unprogrammed, APFCON at reset), from the pin tables of the data sheets (PIC16F87XA
// DS39582B: RC2/CCP1, RC1/T1OSI/CCP2). The include files' configuration comments say the same of
// the multiplexed ones ("_CCPMX_RB0 ... CCP1 function on RB0" is the erased word, CCP2MX's erased
// setting is RC1, CCP3MX's RB5), and tests/hardware sees each pin move on gpsim.
constexpr std::array<DevicePins, 18> kPins = {{
    {"PIC16F628A",  {{{1, 'B', 3}}}, 1},
    {"PIC16F648A",  {{{1, 'B', 3}}}, 1},
    {"PIC16F88",    {{{1, 'B', 0}}}, 1},
    {"PIC16F690",   {{{1, 'C', 5}}}, 1},
    {"PIC16F876A",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC16F877A",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC16F886",   {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC16F887",   {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC16F1823",  {{{1, 'C', 5}}}, 1},
    {"PIC16F1825",  {{{1, 'C', 5}, {2, 'C', 3}, {3, 'A', 2}, {4, 'C', 1}}}, 4},
    {"PIC18F2520",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F4520",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F2550",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F4550",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F2620",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F4620",  {{{1, 'C', 2}, {2, 'C', 1}}}, 2},
    {"PIC18F14K22", {{{1, 'C', 5}}}, 1},
    {"PIC18F26K22", {{{1, 'C', 2}, {2, 'C', 1}, {3, 'B', 5}, {4, 'B', 0}, {5, 'A', 4}}}, 5},
}};

// clang-format on

}  // namespace

std::vector<CcpModule> CcpModules(const Device& device) {
  std::vector<CcpModule> modules;
  for (const DevicePins& row : kPins) {
    if (row.device != device.name) {
      continue;
    }
    for (int i = 0; i < row.count; ++i) {
      const CcpPin& pin = row.pins[static_cast<std::size_t>(i)];
      const std::string n = std::to_string(pin.number);
      CcpModule m;
      m.number = pin.number;
      m.name = "CCP" + n;
      m.control = "CCP" + n + "CON";
      m.dutyHigh = "CCPR" + n + "L";
      // The include file's own names for CCPxCON<5:4>.
      if (device.hasBit(m.control, "DC" + n + "B1")) {
        m.dutyLow = {"DC" + n + "B1", "DC" + n + "B0"};
      } else {
        m.dutyLow = {"CCP" + n + "X", "CCP" + n + "Y"};
      }
      m.mode = {"CCP" + n + "M3", "CCP" + n + "M2", "CCP" + n + "M1", "CCP" + n + "M0"};
      m.enhanced = device.hasBit(m.control, "P" + n + "M1");
      m.port = pin.port;
      m.bit = pin.bit;
      // The timer selection: the register of the include file that holds CnTSEL0.
      for (const std::string_view reg : {"CCPTMRS", "CCPTMRS0", "CCPTMRS1"}) {
        if (device.hasBit(reg, "C" + n + "TSEL0") && device.hasBit(reg, "C" + n + "TSEL1")) {
          m.timerSelect = std::string(reg);
          m.timerSelectBits = {"C" + n + "TSEL1", "C" + n + "TSEL0"};
        }
      }
      if (!m.timerSelect.empty()) {
        for (const int other : {4, 6}) {
          if (device.timer(other) != nullptr) {
            m.timers.push_back(other);
          }
        }
      }
      modules.push_back(std::move(m));
    }
  }
  return modules;
}

unsigned TimerSelectCode(int timer) {
  return timer == 4 ? 1u : timer == 6 ? 2u : 0u;
}

}  // namespace tw::devices
