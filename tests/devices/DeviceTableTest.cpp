// The device table against its sources: the generated register names against gputils' include
// files, read again here by a reader of their own, and the timers of each device against the
// names those files define.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "devices/CcpModules.h"
#include "devices/Devices.h"

namespace tw::devices {
namespace {

const std::filesystem::path kHeaders = "/usr/share/gputils/header";

struct IncludeFile {
  std::map<std::string, std::uint32_t> registers;
  std::set<std::tuple<std::string, std::string, int>> bits;
  std::map<std::string, std::uint32_t> configWords;
  std::set<std::tuple<std::string, std::string, std::uint32_t>> configOptions;
};

// The include files keep one EQU per line under headings "----- Register Files", "----- X Bits",
// "----- CONFIGn Options"; the configuration word addresses stand above the options.
IncludeFile ReadInclude(const std::filesystem::path& path) {
  IncludeFile file;
  std::ifstream in(path);
  const std::regex equ(R"(^([A-Za-z_]\w*)\s+EQU\s+H'([0-9A-Fa-f]+)'.*)");
  const std::regex heading(R"(^;-----\s*(\S+)\s*(\S*).*)");
  std::string section, kind;
  bool inConfig = false;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.find("Configuration Bits") != std::string::npos) {
      inConfig = true;
      section.clear();
      kind.clear();
    }
    if (std::regex_match(line, m, heading)) {
      section = m[1];
      kind = m[2];
      continue;
    }
    if (!std::regex_match(line, m, equ))
      continue;
    const std::string name = m[1];
    const auto value = static_cast<std::uint32_t>(std::stoul(m[2], nullptr, 16));
    if (kind == "Files" || section.rfind("Bank", 0) == 0) {
      file.registers[name] = value;
    } else if (kind == "Bits") {
      file.bits.emplace(section, name, static_cast<int>(value));
    } else if (kind == "Options") {
      file.configOptions.emplace(section, name, value);
    } else if (inConfig && name.rfind("_CONFIG", 0) == 0) {
      file.configWords[name.substr(1)] = value;
    }
  }
  return file;
}

class EveryDevice : public testing::TestWithParam<std::size_t> {};

TEST_P(EveryDevice, GeneratedTableEqualsTheIncludeFile) {
  const DeviceRegisters& table = kDeviceRegisters[GetParam()];
  const std::filesystem::path path = kHeaders / std::string(table.header);
  if (!std::filesystem::exists(path))
    GTEST_SKIP() << path << " is not installed (gputils)";
  const IncludeFile file = ReadInclude(path);

  IncludeFile generated;
  for (const RegisterName& r : table.registers)
    generated.registers[std::string(r.name)] = r.address;
  for (const BitName& b : table.bits)
    generated.bits.emplace(b.reg, b.name, b.position);
  for (const ConfigWord& w : table.configWords)
    generated.configWords[std::string(w.name)] = w.address;
  for (const ConfigOption& o : table.configOptions)
    generated.configOptions.emplace(o.word, o.name, o.value);

  EXPECT_EQ(generated.registers, file.registers);
  EXPECT_EQ(generated.bits, file.bits);
  EXPECT_EQ(generated.configWords, file.configWords);
  EXPECT_EQ(generated.configOptions, file.configOptions);
  EXPECT_GT(file.bits.size(), 50u) << "the reader found too little in " << path;
}

// Each timer's registers and bits exist on the device, under the register the table names.
void ExpectTimersNamedByTheIncludeFile(const Device& device) {
  ASSERT_NE(device.registers, nullptr) << device.name;
  EXPECT_EQ(device.registers->device, device.name);
  EXPECT_EQ(
      "p" + std::string(device.registers->header).substr(1, device.registers->header.size() - 5),
      device.processor);
  for (const DeviceTimer& t : device.timers) {
    SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(t.number));
    for (std::string_view reg : {t.control, t.counterLow, t.counterHigh, t.period}) {
      if (!reg.empty()) {
        EXPECT_TRUE(device.address(reg)) << reg;
      }
    }
    std::vector<std::string_view> bits = {
        t.edgeSelect, t.prescalerAssign, t.width8, t.oscillatorEnable, t.sync, t.on};
    bits.insert(bits.end(), t.clockSelect.begin(), t.clockSelect.end());
    bits.insert(bits.end(), t.prescalerBits.begin(), t.prescalerBits.end());
    bits.insert(bits.end(), t.postscalerBits.begin(), t.postscalerBits.end());
    for (std::string_view bit : bits) {
      if (!bit.empty()) {
        EXPECT_TRUE(device.hasBit(t.control, bit)) << t.control << "." << bit;
      }
    }
    EXPECT_TRUE(device.hasBit(t.flag.reg, t.flag.bit)) << t.flag.reg << "." << t.flag.bit;
    EXPECT_TRUE(device.hasBit(t.enable.reg, t.enable.bit)) << t.enable.reg << "." << t.enable.bit;
    // The select bits hold every list position: Timer0 counts from the second entry (PSA).
    const std::size_t selectBits = t.prescalerBits[2].empty() ? 2 : 3;
    const std::size_t positions = t.prescalers.size() - (t.kind == TimerKind::Timer0 ? 1 : 0);
    EXPECT_LE(positions, std::size_t{1} << selectBits);
    EXPECT_EQ(t.kind == TimerKind::Match8, !t.postscalerBits[0].empty());
  }
}

TEST_P(EveryDevice, EveryTimerNamesOnlyWhatTheIncludeFileDefines) {
  ExpectTimersNamedByTheIncludeFile(AllDevices()[GetParam()]);
}

// "Any PIC16" and "Any PIC18" run on the reference devices, with the series' timers and the
// series' names, which the include files define as well.
TEST(AnyDevice, IsTheReferenceDeviceUnderTheSeriesNames) {
  struct Row {
    Series series;
    std::string_view device;
    std::vector<int> timers;
  };
  for (const Row& row : {Row{Series::Pic16, "PIC16F877A", {0, 1, 2}},
                         Row{Series::Pic18, "PIC18F4520", {0, 1, 2, 3}}}) {
    const Device& any = AnyDevice(row.series);
    const Device& reference = *FindDevice(row.device);
    EXPECT_EQ(any.name, row.device);
    EXPECT_EQ(any.series, row.series);
    EXPECT_EQ(any.registers, reference.registers);
    std::vector<int> timers;
    for (const DeviceTimer& t : any.timers) {
      timers.push_back(t.number);
      EXPECT_EQ(t.prescalers.size(), reference.timer(t.number)->prescalers.size());
    }
    EXPECT_EQ(timers, row.timers);
    ExpectTimersNamedByTheIncludeFile(any);
  }
  EXPECT_EQ(AnyDevice(Series::Pic16).timer(0)->flag.bit, "T0IF");
  EXPECT_EQ(AnyDevice(Series::Pic18).timer(3)->sync, "T3SYNC");
}

// The programs' configuration: an oscillator mode for each range and the watchdog off, with
// names the device's include file defines.
// The toggled pin: its port, TRIS register and bit, and its analog select where it has one, as
// the include file names them.
TEST_P(EveryDevice, TheToggledPinIsTheIncludeFiles) {
  const Device& device = AllDevices()[GetParam()];
  const std::string port = std::string("PORT") + device.togglePort;
  const std::string tris = std::string("TRIS") + device.togglePort;
  EXPECT_TRUE(device.hasBit(
      port, "R" + std::string(1, device.togglePort) + std::to_string(device.toggleBit)));
  EXPECT_TRUE(device.address(tris));
  if (!device.analogSelect.reg.empty()) {
    EXPECT_TRUE(device.hasBit(device.analogSelect.reg, device.analogSelect.bit));
  }
}

TEST_P(EveryDevice, ProgramConfigurationNamesTheOscillatorAndTheWatchdog) {
  const Device& device = AllDevices()[GetParam()];
  for (const double hz : {32768.0, 4e6, 20e6, 24e6, 32e6, 40e6, 48e6, 64e6}) {
    SCOPED_TRACE(hz);
    const std::vector<ConfigSetting> settings = ProgramConfiguration(device, hz);
    const auto has = [&](std::string_view part) {
      return std::any_of(settings.begin(), settings.end(), [&](const ConfigSetting& s) {
        return s.option.find(part) != std::string_view::npos;
      });
    };
    EXPECT_TRUE(has("OSC") || has("FOSC"));
    EXPECT_TRUE(has("WDT"));
    for (const ConfigSetting& s : settings) {
      const auto& options = device.registers->configOptions;
      EXPECT_TRUE(std::any_of(options.begin(), options.end(), [&](const ConfigOption& o) {
        return o.word == s.word && o.name == s.option;
      })) << s.option;
    }
  }
}

// The clock each preset above 20 MHz gets: a PLL where the part has one and the crystal it
// needs is one the PLL takes; the PLL switched off otherwise, since the erased configuration of
// the F1823/F1825 and the K22 parts multiplies by 4, and CPUDIV at OSC1 on a crystal, since the
// erased one of the PIC18F2550/4550 divides it by 4.
TEST(DeviceClocks, PresetsAboveTwentyMegahertzTakeThePllOrAreRefused) {
  using Kind = ClockPlan::Kind;
  const struct {
    std::string_view device;
    double hz;
    Kind kind;
    double crystalHz;
    std::vector<std::string_view> options;  // among the configuration's settings
  } rows[] = {
      {"PIC16F877A", 20e6, Kind::Crystal, 20e6, {"_HS_OSC"}},
      {"PIC16F877A", 64e6, Kind::AboveMaximum, 64e6, {"_HS_OSC"}},
      {"PIC16F84", 20e6, Kind::AboveMaximum, 20e6, {"_HS_OSC"}},
      {"PIC16F1823", 4e6, Kind::Crystal, 4e6, {"_FOSC_XT", "_PLLEN_OFF"}},
      {"PIC16F1823", 32e6, Kind::Pll, 8e6, {"_FOSC_HS", "_PLLEN_ON"}},
      {"PIC16F1825", 24e6, Kind::Pll, 6e6, {"_FOSC_HS", "_PLLEN_ON"}},
      {"PIC16F1825", 40e6, Kind::AboveMaximum, 40e6, {"_PLLEN_OFF"}},
      {"PIC18F4520", 24e6, Kind::Crystal, 24e6, {"_OSC_HS_1H"}},
      {"PIC18F4520", 32e6, Kind::Pll, 8e6, {"_OSC_HSPLL_1H"}},
      {"PIC18F4520", 40e6, Kind::Pll, 10e6, {"_OSC_HSPLL_1H"}},
      {"PIC18F4520", 64e6, Kind::AboveMaximum, 64e6, {"_OSC_HS_1H"}},
      {"PIC18F4550",
       48e6,
       Kind::Pll,
       20e6,
       {"_FOSC_HSPLL_HS_1H", "_PLLDIV_5_1L", "_CPUDIV_OSC1_PLL2_1L"}},
      {"PIC18F2550", 32e6, Kind::Pll, 20e6, {"_PLLDIV_5_1L", "_CPUDIV_OSC2_PLL3_1L"}},
      {"PIC18F2550", 24e6, Kind::Crystal, 24e6, {"_FOSC_HS_1H", "_CPUDIV_OSC1_PLL2_1L"}},
      {"PIC18F2550", 40e6, Kind::NotMade, 40e6, {"_FOSC_HS_1H", "_CPUDIV_OSC1_PLL2_1L"}},
      {"PIC18F14K22", 4e6, Kind::Crystal, 4e6, {"_FOSC_XT_1H", "_PLLEN_OFF_1H"}},
      {"PIC18F14K22", 64e6, Kind::Pll, 16e6, {"_FOSC_HS_1H", "_PLLEN_ON_1H"}},
      {"PIC18F26K22", 20e6, Kind::Crystal, 20e6, {"_FOSC_HSHP_1H", "_PLLCFG_OFF_1H"}},
      {"PIC18F26K22", 64e6, Kind::Pll, 16e6, {"_FOSC_HSMP_1H", "_PLLCFG_ON_1H"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.device) + " " + std::to_string(row.hz));
    const Device* device = FindDevice(row.device);
    ASSERT_NE(device, nullptr);
    const ClockPlan plan = PlanClock(*device, row.hz);
    EXPECT_EQ(plan.kind, row.kind);
    EXPECT_EQ(plan.crystalHz, row.crystalHz);
    const std::vector<ConfigSetting> settings = ProgramConfiguration(*device, row.hz);
    for (const std::string_view option : row.options) {
      EXPECT_TRUE(std::any_of(settings.begin(), settings.end(), [&](const ConfigSetting& s) {
        return s.option == option;
      })) << option;
    }
  }
}

// The CCP modules: one for every CCPxCON the include file defines, each with its duty and mode
// bits under CCPxCON, and a pin whose port, TRIS register and TRIS bit the file names.
TEST_P(EveryDevice, CcpModulesAreTheIncludeFilesWithTheirPins) {
  const Device& device = AllDevices()[GetParam()];
  const std::vector<CcpModule> modules = CcpModules(device);
  for (int n = 1; n <= 9; ++n) {
    const bool defined = device.address("CCP" + std::to_string(n) + "CON").has_value();
    const bool listed = std::any_of(modules.begin(), modules.end(),
                                    [&](const CcpModule& m) { return m.number == n; });
    EXPECT_EQ(defined, listed) << device.name << " CCP" << n;
  }
  for (const CcpModule& m : modules) {
    SCOPED_TRACE(std::string(device.name) + " " + m.name);
    EXPECT_TRUE(device.address(m.dutyHigh));
    for (const std::string& bit : m.dutyLow) {
      EXPECT_TRUE(device.hasBit(m.control, bit)) << bit;
    }
    for (const std::string& bit : m.mode) {
      EXPECT_TRUE(device.hasBit(m.control, bit)) << bit;
    }
    EXPECT_EQ(device.bitPosition(m.control, m.dutyLow[0]), 5);
    EXPECT_EQ(device.bitPosition(m.control, m.mode[0]), 3);
    EXPECT_TRUE(device.address(std::string("PORT") + m.port));
    EXPECT_EQ(device.bitPosition(m.Tris(), m.Tris() + std::to_string(m.bit)), m.bit);
    ASSERT_NE(device.timer(m.timer), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, EveryDevice, testing::Range<std::size_t>(0, kDeviceCount),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kDeviceRegisters[info.param].device);
                         });

// What differs between the families, as the datasheets' timer chapters give it.
TEST(DeviceFamilies, TimersPrescalersAndClockSelects) {
  struct Row {
    std::string_view device;
    std::vector<int> timers;
    std::size_t timer2Prescalers;  // 0 without Timer2
    bool twoBitTimer1Clock;
  };
  const std::vector<Row> rows = {
      {"PIC16F84", {0}, 0, false},
      {"PIC16F628A", {0, 1, 2}, 3, false},
      {"PIC16F88", {0, 1, 2}, 3, false},
      {"PIC16F877A", {0, 1, 2}, 3, false},
      {"PIC16F1823", {0, 1, 2}, 4, true},
      {"PIC16F1825", {0, 1, 2, 4, 6}, 4, true},
      {"PIC18F4520", {0, 1, 2, 3}, 3, false},
      {"PIC18F14K22", {0, 1, 2, 3}, 3, false},
      {"PIC18F26K22", {0, 1, 2, 3, 4, 5, 6}, 3, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device);
    const Device* d = FindDevice(row.device);
    ASSERT_NE(d, nullptr);
    std::vector<int> numbers;
    for (const DeviceTimer& t : d->timers)
      numbers.push_back(t.number);
    EXPECT_EQ(numbers, row.timers);
    EXPECT_EQ(d->timer(2) ? d->timer(2)->prescalers.size() : 0, row.timer2Prescalers);
    if (d->timer(1)) {
      EXPECT_EQ(d->timer(1)->twoBitClock(), row.twoBitTimer1Clock);
    }
  }
  EXPECT_EQ(FindDevice("PIC16F1823")->timer(0)->clockSelect[0], "TMR0CS");
  EXPECT_EQ(FindDevice("PIC16F1825")->timer(2)->prescalers.back(), "1:64");
  EXPECT_EQ(FindDevice("PIC18F26K22")->timer(1)->oscillatorEnable, "T1SOSCEN");
  EXPECT_EQ(FindDevice("PIC18F4520")->interruptVector, 0x0008u);
  EXPECT_EQ(FindDevice("PIC16F628A")->interruptVector, 0x0004u);
}

TEST(DeviceNames, LookUpIgnoresCaseAndThePrefix) {
  EXPECT_EQ(FindDevice("pic16f877a"), FindDevice("PIC16F877A"));
  EXPECT_EQ(FindDevice("18f26k22"), FindDevice("PIC18F26K22"));
  ASSERT_NE(FindDevice("PIC16F877A"), nullptr);
  EXPECT_EQ(FindDevice("PIC16F877"), nullptr);
  EXPECT_EQ(FindDevice(""), nullptr);
  EXPECT_EQ(FindDevice("any16"), nullptr);
}

TEST(DeviceNames, ClosestNameForAMistypedOne) {
  EXPECT_EQ(ClosestDevice("PIC16F877"), "PIC16F877A");
  EXPECT_EQ(ClosestDevice("pic18f4550x"), "PIC18F4550");
  EXPECT_EQ(ClosestDevice("16F628"), "PIC16F628A");
  EXPECT_EQ(ClosestDevice("PIC18F26K2"), "PIC18F26K22");
  EXPECT_FALSE(ClosestDevice("").empty());
}

}  // namespace
}  // namespace tw::devices
