// The XC8 and Assembler listings write what the mikroC listing writes: the XC8 listing bit for
// bit, and the assembler listing, inside a minimal program, assembles with gpasm and leaves the
// simulated chip's registers as the mikroC listing's own writes do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "DriverInputs.h"
#include "devices/Devices.h"

namespace tw::hardware {
namespace {

struct LanguageCase {
  const char* name;
  Chip chip;
  int timer;
  std::vector<std::string> actions;
};

std::string Listing(const LanguageCase& c, const std::string& language) {
  std::vector<std::string> actions = {"--lang",   language,
                                      "--series", c.chip == Chip::Pic16F877A ? "16" : "18",
                                      "--timer",  std::to_string(c.timer)};
  actions.insert(actions.end(), c.actions.begin(), c.actions.end());
  return DriverOutput(actions, "--listing " + std::to_string(c.timer)).output;
}

// The assembler listing's writes, as the mikroC parser gives them: "bcf/bsf REG, BIT" and
// "movlw VALUE" + "movwf REG"; banksel lines select and write nothing.
std::vector<Assignment> AssemblerWrites(const std::string& text, std::string& error) {
  static const std::regex bit(R"(^\s+(bsf|bcf)\s+(\w+), (\w+)(, ACCESS)?\s*(;.*)?$)");
  static const std::regex load(R"(^\s+movlw\s+(d'(\d+)'|0x([0-9A-F]+)|b'([01]+)')\s*$)");
  static const std::regex store(R"(^\s+movwf\s+(\w+)(, ACCESS)?\s*(;.*)?$)");
  static const std::regex bank(R"(^\s+banksel\s+\w+\s*$)");
  std::vector<Assignment> writes;
  std::istringstream lines(text);
  std::string line;
  bool loaded = false;
  unsigned w = 0;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.starts_with(";") || std::regex_match(line, bank)) {
      continue;
    }
    if (std::regex_match(line, m, bit)) {
      writes.push_back({m[2].str(), m[3].str(), m[1].str() == "bsf" ? 1u : 0u});
    } else if (std::regex_match(line, m, load)) {
      w = static_cast<unsigned>(m[2].matched   ? std::stoul(m[2].str())
                                : m[3].matched ? std::stoul(m[3].str(), nullptr, 16)
                                               : std::stoul(m[4].str(), nullptr, 2));
      loaded = true;
    } else if (std::regex_match(line, m, store) && loaded) {
      writes.push_back({m[1].str(), "", w});
      loaded = false;
    } else {
      error += "not an instruction of the listing: " + line + "\n";
    }
  }
  return writes;
}

std::string Shown(const std::vector<Assignment>& writes) {
  std::string text;
  for (const Assignment& a : writes) {
    text += a.reg + (a.bit.empty() ? "" : "." + a.bit) + "=" + std::to_string(a.value) + " ";
  }
  return text;
}

// A program that runs `body` once and stops at `done`.
std::string MinimalProgram(Chip chip, const std::string& body) {
  const bool pic16 = chip == Chip::Pic16F877A;
  std::string text = pic16 ? "        list p=16f877a\n        #include <p16f877a.inc>\n"
                           : "        list p=18f4520\n        #include <p18f4520.inc>\n";
  text += "        errorlevel -302\n        org 0x0000\n";
  text += body;
  text += "done:\n        goto done\n        end\n";
  return text;
}

// The control registers the writes name, read on gpsim at `done`, as "NAME=0xNN" lines.
std::string RegistersAtDone(Chip chip, const std::string& source,
                            const std::vector<Assignment>& writes, const std::filesystem::path& dir,
                            std::string& failure) {
  const devices::Device* device = devices::FindDevice(ChipName(chip));
  std::string script;
  std::vector<std::string> names;
  // The counters run on after the writes (and TMR2 is none of the listing's), so they are
  // compared as writes only.
  for (const Assignment& a : writes) {
    if (!IsCounterRegister(a.reg) && std::find(names.begin(), names.end(), a.reg) == names.end()) {
      names.push_back(a.reg);
    }
  }
  GpsimRun run = AssembleAndRun(dir, "listing", source, {"done"}, 1, 100000);
  if (!run.ok) {
    failure = run.diagnostics;
    return {};
  }
  std::ofstream stc(dir / "read.stc");
  stc << "load listing.cod\nbreak e done\nrun\n";
  for (const std::string& name : names) {
    char address[16];
    std::snprintf(address, sizeof address, "0x%X", device ? device->address(name).value_or(0) : 0);
    stc << "reg(" << address << ")\n";
  }
  stc << "quit\n";
  stc.close();
  const CommandResult read = RunCommand("cd " + ShellQuote(dir.string()) +
                                        " && timeout 60 gpsim -i -S disable read.stc < /dev/null");
  static const std::regex value(R"(\] = \$([0-9a-f]+) =)");
  std::string shown;
  std::size_t i = 0;
  std::istringstream lines(read.output);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, value) && i < names.size()) {
      shown += names[i++] + "=0x" + m[1].str() + "\n";
    }
  }
  if (i != names.size()) {
    failure = "gpsim read " + std::to_string(i) + " of " + std::to_string(names.size()) +
              " registers\n" + read.output;
  }
  return shown;
}

const std::vector<LanguageCase>& Cases() {
  static const std::vector<LanguageCase> cases = {
      {"pic16 timer0 defaults", Chip::Pic16F877A, 0, {}},
      {"pic16 timer0 1:64 preload 131",
       Chip::Pic16F877A,
       0,
       {"--prescaler", "1:64", "--preload", "131", "--tmr0-adjust", "on"}},
      {"pic16 timer1 1:8 preload 4660",
       Chip::Pic16F877A,
       1,
       {"--fosc4", "on", "--prescaler", "1:8", "--preload", "4660"}},
      {"pic16 timer2 1:16 1:11 PR2 200",
       Chip::Pic16F877A,
       2,
       {"--prescaler", "1:16", "--postscaler", "1:11", "--preload", "200", "--isr-overhead", "7"}},
      {"pic18 timer0 8-bit 1:2", Chip::Pic18F4520, 0, {"--prescaler", "1:2", "--preload", "99"}},
      {"pic18 timer0 16-bit 1:256 preload 65000",
       Chip::Pic18F4520,
       0,
       {"--mode", "16", "--prescaler", "1:256", "--preload", "65000"}},
      {"pic18 timer1 external", Chip::Pic18F4520, 1, {"--prescaler", "1:4", "--preload", "3036"}},
      {"pic18 timer2 PR2 0", Chip::Pic18F4520, 2, {"--postscaler", "1:16"}},
      {"pic18 timer3 1:2 preload 61440",
       Chip::Pic18F4520,
       3,
       {"--fosc4", "on", "--prescaler", "1:2", "--preload", "61440"}},
  };
  return cases;
}

TEST(ListingLanguagesOnChip, WriteWhatTheMikroCListingWrites) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the listings are not run on a simulated chip";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tw-lang-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  for (std::size_t i = 0; i < Cases().size(); ++i) {
    const LanguageCase& c = Cases()[i];
    SCOPED_TRACE(c.name);
    const ParsedListing mikroC = ParseMikroCListing(Listing(c, "mikroC"));
    ASSERT_TRUE(mikroC.errors.empty()) << ::testing::PrintToString(mikroC.errors);

    // XC8: REGISTERbits.BIT is the mikroC REGISTER.BIT; the PIC16 headers' nT1SYNC is T1SYNC.
    const std::string xc8 = std::regex_replace(
        std::regex_replace(Listing(c, "XC8"), std::regex(R"(bits\.nT1SYNC )"), "bits.T1SYNC"),
        std::regex(R"(bits\.)"), std::string("."));
    const ParsedListing fromXc8 = ParseMikroCListing(xc8);
    EXPECT_TRUE(fromXc8.errors.empty()) << ::testing::PrintToString(fromXc8.errors);
    EXPECT_EQ(Shown(fromXc8.loaded), Shown(mikroC.loaded));
    EXPECT_EQ(Shown(fromXc8.described), Shown(mikroC.described));

    std::string error;
    const std::string assembler = Listing(c, "Assembler");
    const std::vector<Assignment> writes = AssemblerWrites(assembler, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Shown(writes), Shown(mikroC.loaded));

    // On the chip: the assembler listing as it stands, and the mikroC writes turned into
    // instructions by the test's own translation, leave the same register values.
    const std::filesystem::path dir = root / std::to_string(i);
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "m");
    std::string failure;
    const std::string fromListing =
        RegistersAtDone(c.chip, MinimalProgram(c.chip, assembler), writes, dir / "a", failure);
    ASSERT_EQ(failure, "") << assembler;
    Program reference;
    reference.chip = c.chip;
    reference.timer = c.timer;
    reference.setup = mikroC.loaded;
    std::string body = AssemblerSource(reference);
    // Only the setup: from `start` to the idle loop.
    body = body.substr(body.find("start:\n"));
    body = body.substr(0, body.find("idle:\n"));
    const std::string fromMikroC =
        RegistersAtDone(c.chip, MinimalProgram(c.chip, body), writes, dir / "m", failure);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(fromListing, fromMikroC);
    std::cout << c.name << ": " << writes.size() << " writes, registers "
              << std::regex_replace(fromListing, std::regex("\n"), std::string(" ")) << "\n";
  }
  CleanUp(root);
}

}  // namespace
}  // namespace tw::hardware
