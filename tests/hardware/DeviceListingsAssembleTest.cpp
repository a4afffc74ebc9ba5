// Every device's listings in its own names: the assembler listing, inside a minimal program,
// assembles with gpasm for that device, and the XC8 listing names only registers and bits the
// device's include file defines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ChipSimulation.h"
#include "devices/Devices.h"

namespace tw::hardware {
namespace {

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
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      if (t.number > 3) {
        continue;
      }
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
    }
  }
  EXPECT_EQ(assembled, 63);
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
      if (t.number > 3) {
        continue;
      }
      SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(t.number));
      std::istringstream lines(Listing(device, t.number, "XC8"));
      int names = 0;
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, bitWrite)) {
          EXPECT_TRUE(device.hasBit(m[1].str(), m[2].str())) << line;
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
