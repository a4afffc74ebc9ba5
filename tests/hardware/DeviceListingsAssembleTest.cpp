// Every device's listings in its own names: the assembler listing, inside a minimal program,
// assembles with gpasm for that device, and the XC8 listing names only registers and bits the
// device's include file defines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ChipSimulation.h"
#include "devices/Devices.h"
#include "output/Xc8Names.h"

namespace tw::hardware {
namespace {

// The values the mikroC listing leaves in the control and period registers of Timer4 to Timer6
// (0 at reset, or written whole), to be read back from the simulated chip.
std::vector<std::pair<std::string, unsigned>> ControlValues(const devices::Device& device,
                                                            const std::string& mikroC) {
  std::vector<std::pair<std::string, unsigned>> values;
  const ParsedListing parsed = ParseMikroCListing(mikroC);
  EXPECT_TRUE(parsed.errors.empty()) << mikroC;
  for (const Assignment& a : parsed.loaded) {
    if (a.reg.starts_with("TMR")) {
      continue;  // the counters count on
    }
    auto it =
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == a.reg; });
    if (it == values.end()) {
      it = values.insert(values.end(), {a.reg, 0u});
    }
    if (a.bit.empty()) {
      it->second = a.value;
    } else {
      const unsigned mask = 1u << device.bitPosition(a.reg, a.bit).value_or(0);
      it->second = a.value != 0 ? it->second | mask : it->second & ~mask;
    }
  }
  return values;
}

std::string Listing(const devices::Device& device, int timer, std::string_view language) {
  const CommandResult run =
      RunCommand(ShellQuote(TW_CLI_PATH) + " --device " + std::string(device.name) + " --timer " +
                 std::to_string(timer) + " --fosc4 on --prescaler 1:4 --preload 200 --lang " +
                 std::string(language) + " --listing " + std::to_string(timer) + " 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

TEST(DeviceListings, AssemblerListingAssemblesForItsDevice) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils not installed: the listings are not assembled";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tw-devlist-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  int assembled = 0;
  int readBack = 0;
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(t.number));
      std::string body = Listing(device, t.number, "Assembler");
      body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
      const std::string source = "        list p=" + std::string(device.processor.substr(1)) +
                                 "\n        #include <" + std::string(device.processor) +
                                 ".inc>\n        errorlevel -302\n        org 0x0000\n" + body +
                                 "done:\n        goto done\n        end\n";
      const std::filesystem::path file = dir / "listing.asm";
      std::ofstream(file) << source;
      const CommandResult gpasm =
          RunCommand("cd " + ShellQuote(dir.string()) + " && gpasm -q listing.asm 2>&1");
      EXPECT_EQ(gpasm.status, 0) << gpasm.output << "\n" << source;
      ++assembled;
      if (t.number <= 3 || gpasm.status != 0) {
        continue;
      }
      // Assembling proves the names; the registers read back prove the banks (an access-bank
      // operand for a K22 register below F60h assembles, and writes a RAM cell instead).
      std::ofstream(dir / "read.stc") << "load listing.cod\nbreak c 300\nrun\n";
      std::string script;
      const auto expected = ControlValues(device, Listing(device, t.number, "mikroC"));
      for (const auto& [reg, value] : expected) {
        std::string lower = reg;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        script += lower + "\n";
      }
      std::ofstream(dir / "read.stc", std::ios::app) << script << "quit\n";
      const CommandResult gpsim =
          RunCommand("cd " + ShellQuote(dir.string()) +
                     " && timeout 60 gpsim -i -c read.stc < /dev/null 2>&1");
      for (const auto& [reg, value] : expected) {
        std::string lower = reg;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::regex shown(lower + R"( = 0x([0-9a-fA-F]+))");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(gpsim.output, m, shown)) << reg << "\n" << gpsim.output;
        EXPECT_EQ(std::stoul(m[1].str(), nullptr, 16), value) << reg << "\n" << source;
        ++readBack;
      }
    }
  }
  // Timer0 to Timer3 of every device and Timer4 to Timer6 of the two that have them.
  EXPECT_EQ(assembled, 63 + 5);
  EXPECT_EQ(readBack, 2 * 2 + 2 * 2 + 1);
  std::filesystem::remove_all(dir);
}

TEST(DeviceListings, Xc8ListingNamesOnlyWhatTheIncludeFileDefines) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "the driver's listings are checked with the gputils tests";
  }
  const std::regex bitWrite(R"(^(?://)?(\w+)bits\.(\w+)\s*=)");
  const std::regex registerWrite(R"(^(?://)?([A-Z]\w*)\s*=)");
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(t.number));
      std::istringstream lines(Listing(device, t.number, "XC8"));
      int names = 0;
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, bitWrite)) {
          EXPECT_TRUE(output::HasXc8Bit(device, m[1].str(), m[2].str())) << line;
          ++names;
        } else if (std::regex_search(line, m, registerWrite)) {
          EXPECT_TRUE(device.address(m[1].str())) << line;
          ++names;
        }
      }
      EXPECT_GE(names, 3);
    }
  }
}

}  // namespace
}  // namespace tw::hardware
