// The PWM set-up of every CCP module of every device, in every listing language and as both
// programs: the names are the include file's (XC8's where they differ), the values the
// setting's, and the order the data sheet's set-up steps (the module's mode comes last).

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "devices/CcpModules.h"
#include "output/PwmOutput.h"
#include "output/Xc8Names.h"

namespace tw::output {
namespace {

TEST(PwmOutput, EveryModuleInEveryLanguageNamesOnlyWhatTheIncludeFileDefines) {
  const std::regex xc8Bit(R"(\b([A-Z][A-Z0-9_]*)bits\.([A-Za-z][A-Za-z0-9_]*))");
  const std::regex dotBit(R"(^([A-Z][A-Z0-9_]*)\.([A-Z][A-Z0-9_]*) (=|:=) )");
  int modules = 0;
  for (const devices::Device& device : devices::AllDevices()) {
    for (devices::CcpModule module : devices::CcpModules(device)) {
      for (const int timer : module.timers) {
        module.timer = timer;
        const std::string t = std::to_string(timer);
        SCOPED_TRACE(std::string(device.name) + " " + module.name + " Timer" + t);
        ++modules;
        // 1:16, PR2 = 200, duty 601 = 0b1001011001: CCPRxL 150, the low bits 01.
        const PwmOutputInputs in{&device, &module, 20e6, {16, 200, 601}};
        for (const LanguageEntry& language : kLanguages) {
          SCOPED_TRACE(std::string(language.name));
          const std::string listing = BuildPwmListing(in, language.tokens);
          EXPECT_NE(listing.find(module.dutyHigh), std::string::npos);
          EXPECT_NE(listing.find("150"), std::string::npos) << listing;
          EXPECT_LT(listing.find("PR" + t), listing.find(module.mode[0])) << listing;
          // Timer4/Timer6 are chosen before anything else; Timer2 needs no CCPTMRS.
          EXPECT_EQ(listing.find("CCPTMRS") != std::string::npos, timer != 2) << listing;
          if (timer != 2) {
            EXPECT_LT(listing.find("CCPTMRS"), listing.find("PR" + t)) << listing;
          }
          EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
          if (language.tokens.syntax == ListingSyntax::Tokens) {
            std::size_t at = 0;
            for (std::size_t end; (end = listing.find("\r\n", at)) != std::string::npos;
                 at = end + 2) {
              const std::string line = listing.substr(at, end - at);
              std::smatch m;
              if (std::regex_search(line, m, dotBit)) {
                EXPECT_TRUE(device.hasBit(m[1].str(), m[2].str())) << line;
              }
            }
          }
        }
        const std::string xc8 = BuildPwmProgram(in, ProgramLanguage::Xc8);
        int bits = 0;
        for (auto it = std::sregex_iterator(xc8.begin(), xc8.end(), xc8Bit);
             it != std::sregex_iterator(); ++it, ++bits) {
          EXPECT_TRUE(HasXc8Bit(device, (*it)[1].str(), (*it)[2].str())) << (*it)[0];
        }
        // Two duty bits, the TRIS bit, two mode bits, and the two timer selection bits.
        EXPECT_EQ(bits, timer == 2 ? 5 : 7) << xc8;
        EXPECT_NE(xc8.find("T" + t + "CON = 0b00000110;"), std::string::npos) << xc8;  // on, 1:16
        const std::string assembler = BuildPwmProgram(in, ProgramLanguage::Assembler);
        EXPECT_NE(assembler.find(std::string(device.registers->header)), std::string::npos);
        EXPECT_EQ(assembler.find('\r'), std::string::npos);
      }
    }
  }
  // 35 modules, the 4 of the PIC16F1825 and the 5 of the PIC18F26K22 also from Timer4 and Timer6.
  EXPECT_EQ(modules, 35 + 2 * (4 + 5));
}

TEST(PwmOutput, NoModuleNoSetUp) {
  EXPECT_EQ(BuildPwmListing({}, kLanguages[0].tokens), "NOT AVAILABLE");
}

}  // namespace
}  // namespace tw::output
