// The XC8 programs of a chosen device name only registers and bits its include file defines
// (no PIC C compiler runs here; the assembler programs are assembled by test_hardware).

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/Calculation.h"
#include "devices/Devices.h"
#include "output/Program.h"
#include "output/Xc8Names.h"

namespace tw::output {
namespace {

TEST(DevicePrograms, Xc8ProgramNamesOnlyWhatTheIncludeFileDefines) {
  const std::regex bitName(R"(\b([A-Z][A-Z0-9_]*)bits\.([A-Za-z][A-Z0-9_]*))");
  const std::regex registerWrite(R"(^\s+([A-Z][A-Z0-9_]*) (=|\^=|\+=) )");
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& timer : device.timers) {
      // Both reloads: an addition at 1:1, a write at a fixed point with a prescaler.
      for (const std::string_view prescaler : {timer.prescalers.front(), timer.prescalers.back()}) {
        SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(timer.number) + " " +
                     std::string(prescaler));
        core::CalculatorInputs in;
        in.device = &device;
        in.series =
            device.series == devices::Series::Pic18 ? core::Series::Pic18 : core::Series::Pic16;
        in.CurrentTimer = timer.number;
        in.CounterMode = timer.kind == devices::TimerKind::Counter16 ? 1 : 0;
        in.OscillatorHz = 4e6;
        in.FoscDiv4 = true;
        in.PrescalerRatio = std::stod(std::string(prescaler.substr(2)));
        in.Preload = 200;
        const std::string program = BuildProgram(in, ProgramLanguage::Xc8);
        int names = 0;
        for (auto it = std::sregex_iterator(program.begin(), program.end(), bitName);
             it != std::sregex_iterator(); ++it, ++names) {
          EXPECT_TRUE(HasXc8Bit(device, (*it)[1].str(), (*it)[2].str())) << (*it)[0];
        }
        std::istringstream lines(program);
        for (std::string line; std::getline(lines, line);) {
          std::smatch m;
          if (std::regex_search(line, m, registerWrite)) {
            EXPECT_TRUE(device.address(m[1].str())) << line;
            ++names;
          }
        }
        EXPECT_GE(names, 6) << program;
      }
    }
  }
}

}  // namespace
}  // namespace tw::output
