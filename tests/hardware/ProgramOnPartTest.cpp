// What a user flashing `tickwright-cli --program asm` onto the part would meet, on gpsim: the
// pin toggles on every device, the routine keeps its period whatever bank the interrupted code
// selected, and the set-up leaves each timer register the listing names exactly as the listing
// writes it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "DriverInputs.h"
#include "chip/ChipModel.h"
#include "devices/Devices.h"

namespace tw::hardware {
namespace {

// The register values gpsim prints at each stop of a run that breaks at `labels` and prints
// the registers at `addresses` there (gpsim's reg(address); its names differ in case between
// devices): one entry per stop, with the label's index and the values in address order.
struct Snapshot {
  int label = -1;
  long long cycle = 0;
  std::vector<unsigned> values;
};

struct PartRun {
  std::string failure;
  std::vector<Snapshot> stops;
};

PartRun RunOnPart(const std::filesystem::path& dir, const std::string& source,
                  const std::vector<std::string>& labels,
                  const std::vector<std::uint32_t>& addresses, int stops, long long cycleLimit) {
  PartRun run;
  std::ofstream(dir / "program.asm") << source;
  const CommandResult assembled =
      RunCommand("cd " + ShellQuote(dir.string()) + " && gpasm program.asm");
  if (assembled.status != 0) {
    run.failure = assembled.output + "\n" + source;
    return run;
  }
  std::ofstream stc(dir / "run.stc");
  stc << "load program.cod\n";
  for (const std::string& label : labels) {
    stc << "break e " << label << "\n";
  }
  stc << "break c " << cycleLimit << "\n";
  for (int i = 0; i < stops; ++i) {
    stc << "run\ncycles\n";
    for (const std::uint32_t address : addresses) {
      char command[32];
      std::snprintf(command, sizeof command, "reg(0x%X)\n", address);
      stc << command;
    }
  }
  stc << "quit\n";
  stc.close();
  const CommandResult ran = RunCommand("cd " + ShellQuote(dir.string()) +
                                       " && timeout 60 gpsim -i -S disable run.stc < /dev/null");
  if (ran.status != 0) {
    run.failure = ran.output;
    return run;
  }
  // Each stop is the cycle counter's line, then one "NAME[...] = $VALUE = 0b..." line per
  // register.
  const std::vector<Stop> parsed = ParseStops(ran.output);
  const std::regex value(R"(\] = \$([0-9A-Fa-f]+) = 0b)");
  std::vector<std::vector<unsigned>> printed;
  std::istringstream lines(ran.output);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!addresses.empty() && std::regex_search(line, m, value)) {
      if (count++ % addresses.size() == 0) {
        printed.emplace_back();
      }
      printed.back().push_back(static_cast<unsigned>(std::stoul(m[1].str(), nullptr, 16)));
    }
  }
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (parsed[i].breakpoint < 0) {
      break;
    }
    Snapshot s{parsed[i].breakpoint, parsed[i].cycle, {}};
    if (i < printed.size()) {
      s.values = printed[i];
    }
    run.stops.push_back(std::move(s));
  }
  return run;
}

std::filesystem::path MakeRoot(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                            : std::filesystem::path();
}

std::string Program(const std::vector<std::string>& actions) {
  return DriverOutput(actions, "--program asm").output;
}

// Every device's Timer0 program: the pin it names reads back as toggled at every interrupt,
// so an analog pin (the PIC16F886's RB0 is AN12 at reset) is made digital first.
TEST(ProgramOnPart, PinTogglesOnEveryDevice) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  const std::filesystem::path root = MakeRoot("tw-pin");
  ASSERT_FALSE(root.empty());
  struct Case {
    const devices::Device* device;
    std::string port;
    int bit;
    std::future<PartRun> run;
  };
  std::vector<Case> cases;
  for (const devices::Device& device : devices::AllDevices()) {
    const std::filesystem::path dir = root / std::string(device.name);
    std::filesystem::create_directories(dir);
    const std::string port = std::string("PORT") + device.togglePort;
    const std::string source =
        Program({"--device", std::string(device.name), "--fosc4", "on", "--preload", "6"});
    cases.push_back(
        {&device, port, device.toggleBit,
         std::async(std::launch::async, RunOnPart, dir, source, std::vector<std::string>{"isr"},
                    std::vector<std::uint32_t>{*device.address(port)}, 5, 20000)});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.device->name));
    const PartRun run = c.run.get();
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    ASSERT_EQ(run.stops.size(), 5u);
    // At each entry the pin holds what the previous routine left: 0, 1, 0, 1, 0.
    for (std::size_t k = 0; k < run.stops.size(); ++k) {
      ASSERT_EQ(run.stops[k].values.size(), 1u);
      const unsigned pin = (run.stops[k].values[0] >> c.bit) & 1;
      EXPECT_EQ(pin, k % 2) << c.port << " at interrupt " << k;
    }
  }
  CleanUp(root);
}

// The routine selects its own bank: with the interrupted code in bank 1 (or BSR = 1 on the
// enhanced mid-range) the periods are still the chip model's.
TEST(ProgramOnPart, RoutineKeepsItsPeriodWithTheIdleLoopInAnotherBank) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  const std::filesystem::path root = MakeRoot("tw-bank");
  ASSERT_FALSE(root.empty());
  const struct {
    const char* name;
    std::vector<std::string> actions;
    const char* select;  // the instruction that leaves bank 0 before the idle loop
  } rows[] = {
      {"PIC16F1823 timer0",
       {"--device", "PIC16F1823", "--fosc4", "on", "--preload", "6"},
       "movlb 1"},
      {"PIC16F1825 timer1",
       {"--device", "PIC16F1825", "--timer", "1", "--fosc4", "on", "--preload", "65036"},
       "movlb 1"},
      {"PIC16F1823 timer2",
       {"--device", "PIC16F1823", "--timer", "2", "--prescaler", "1:4", "--preload", "99"},
       "movlb 1"},
      {"PIC16F877A timer0",
       {"--device", "PIC16F877A", "--fosc4", "on", "--preload", "6"},
       "bsf STATUS, RP0"},
      {"PIC16F877A timer1",
       {"--device", "PIC16F877A", "--timer", "1", "--fosc4", "on", "--preload", "65036"},
       "bsf STATUS, RP0"},
  };
  std::vector<std::future<PartRun>> runs;
  std::vector<long long> periods;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    std::string source = Program(rows[i].actions);
    const std::size_t idle = source.find("\nidle:");
    EXPECT_NE(idle, std::string::npos) << source;
    source.insert(idle + 1, std::string("        ") + rows[i].select + "\n");
    std::string failure;
    const chip::ChipResult model = chip::ModelChip(InputsAfter(rows[i].actions, failure));
    periods.push_back(model.cycles.value_or(-1));
    const std::filesystem::path dir = root / std::to_string(i);
    std::filesystem::create_directories(dir);
    runs.push_back(std::async(std::launch::async, RunOnPart, dir, source,
                              std::vector<std::string>{"isr"}, std::vector<std::uint32_t>{}, 5,
                              10 * std::max<long long>(periods.back(), 1000)));
  }
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const PartRun run = runs[i].get();
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    ASSERT_GT(periods[i], 0);
    ASSERT_EQ(run.stops.size(), 5u) << "the routine stopped interrupting";
    for (std::size_t k = 2; k < run.stops.size(); ++k) {
      EXPECT_EQ(run.stops[k].cycle - run.stops[k - 1].cycle, periods[i]) << "period " << k;
    }
  }
  CleanUp(root);
}

// The registers the set-up (from `start:` to `idle:`) writes beyond the listing's, the
// interrupt's flag and enables, and the pin's TRIS, port or latch and analog select.
std::vector<std::string> UnlistedSetupWrites(const std::string& program,
                                             const std::vector<Assignment>& listed,
                                             const devices::Device& device,
                                             const devices::DeviceTimer& t) {
  std::vector<std::string> allowed = {"INTCON",
                                      std::string(t.flag.reg),
                                      std::string(t.enable.reg),
                                      std::string("TRIS") + device.togglePort,
                                      std::string("PORT") + device.togglePort,
                                      std::string("LAT") + device.togglePort,
                                      std::string(device.analogSelect.reg),
                                      std::string(t.counterLow),
                                      std::string(t.counterHigh)};
  for (const Assignment& a : listed) {
    allowed.push_back(a.reg);
  }
  const std::regex write(R"(^\s+(?:bcf|bsf|movwf|clrf)\s+([A-Za-z0-9_]+))");
  std::vector<std::string> unlisted;
  const std::size_t start = program.find("\nstart:");
  const std::size_t idle = program.find("\nidle:");
  std::istringstream lines(program.substr(start, idle - start));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, write) &&
        std::find(allowed.begin(), allowed.end(), m[1].str()) == allowed.end()) {
      unlisted.push_back(line);
    }
  }
  return unlisted;
}

// The registers the listing writes, except the counters, which run on: after the program's
// set-up each holds what it held at reset with the listing's bits (or whole value) written, and
// nothing more, on every device and timer, at Fosc/4 and with it cleared; and the set-up writes
// no other register but the interrupt's and the pin's.
TEST(ProgramOnPart, SetupLeavesTheListingsRegisters) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  const std::filesystem::path root = MakeRoot("tw-setup");
  ASSERT_FALSE(root.empty());
  struct Case {
    std::string name;
    const devices::Device* device;
    std::vector<Assignment> listed;
    std::vector<std::string> registers;
    std::vector<std::uint32_t> addresses;
    std::vector<std::string> unlisted;  // registers the set-up writes that it should not
    std::future<PartRun> run;
  };
  std::vector<Case> cases;
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      for (const bool fosc4 : {true, false}) {
        if (!fosc4 && t.kind == devices::TimerKind::Match8) {
          continue;  // Timer2 counts Fosc/4 only
        }
        const std::string timer = std::to_string(t.number);
        std::vector<std::string> actions = {"--device",    std::string(device.name),
                                            "--timer",     timer,
                                            "--fosc4",     fosc4 ? "on" : "off",
                                            "--prescaler", "1:4",
                                            "--preload",   "100"};
        if (t.kind == devices::TimerKind::Match8) {
          actions.insert(actions.end(), {"--postscaler", "1:3"});
        }
        std::vector<std::string> listingActions = actions;
        listingActions.insert(listingActions.end(), {"--lang", "mikroC"});
        const ParsedListing listing =
            ParseMikroCListing(DriverOutput(listingActions, "--listing " + timer).output);
        Case c;
        c.name = std::string(device.name) + " timer" + timer + (fosc4 ? " Fosc/4" : " Fosc/4 off");
        c.device = &device;
        for (const Assignment& a : listing.loaded) {
          if (a.reg.starts_with("TMR")) {
            continue;  // the counter, running by the time the set-up ends
          }
          c.listed.push_back(a);
          if (std::find(c.registers.begin(), c.registers.end(), a.reg) == c.registers.end()) {
            c.registers.push_back(a.reg);
            c.addresses.push_back(device.address(a.reg).value_or(0));
          }
        }
        const std::filesystem::path dir = root / std::to_string(cases.size());
        std::filesystem::create_directories(dir);
        const std::string program = Program(actions);
        c.unlisted = UnlistedSetupWrites(program, c.listed, device, t);
        c.run = std::async(std::launch::async, RunOnPart, dir, program,
                           std::vector<std::string>{"start", "idle"}, c.addresses, 2, 100000);
        cases.push_back(std::move(c));
      }
    }
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.unlisted.empty()) << ::testing::PrintToString(c.unlisted);
    const PartRun run = c.run.get();
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    ASSERT_FALSE(c.registers.empty());
    ASSERT_EQ(run.stops.size(), 2u);
    ASSERT_EQ(run.stops[0].label, 0);
    ASSERT_EQ(run.stops[1].label, 1);
    ASSERT_EQ(run.stops[0].values.size(), c.registers.size());
    ASSERT_EQ(run.stops[1].values.size(), c.registers.size());
    std::vector<unsigned> expected = run.stops[0].values;
    for (const Assignment& a : c.listed) {
      const auto at = std::find(c.registers.begin(), c.registers.end(), a.reg);
      unsigned& value = expected[static_cast<std::size_t>(at - c.registers.begin())];
      if (a.bit.empty()) {
        value = a.value;
        continue;
      }
      const std::optional<int> position = c.device->bitPosition(a.reg, a.bit);
      ASSERT_TRUE(position) << a.reg << "." << a.bit;
      value = (value & ~(1u << *position)) | (a.value << *position);
    }
    for (std::size_t i = 0; i < c.registers.size(); ++i) {
      EXPECT_EQ(run.stops[1].values[i], expected[i]) << c.registers[i];
    }
  }
  CleanUp(root);
}

// gpasm reports every banked access unless the program turns Message 302 off, as it does on
// both series: the programs assemble without a message, the K22's banked Timer4 to Timer6
// included.
TEST(ProgramOnPart, ProgramsAssembleWithoutMessages) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  const std::filesystem::path root = MakeRoot("tw-messages");
  ASSERT_FALSE(root.empty());
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      SCOPED_TRACE(std::string(device.name) + " timer" + std::to_string(t.number));
      std::ofstream(root / "program.asm")
          << Program({"--device", std::string(device.name), "--timer", std::to_string(t.number),
                      "--fosc4", "on", "--preload", "200"});
      const CommandResult assembled =
          RunCommand("cd " + ShellQuote(root.string()) + " && gpasm program.asm");
      EXPECT_EQ(assembled.status, 0) << assembled.output;
      EXPECT_EQ(assembled.output.find("Message["), std::string::npos) << assembled.output;
    }
    // The configurations of the presets above 20 MHz: the PLL settings assemble too.
    for (const char* preset : {"24 MHz", "32 MHz", "40 MHz", "48 MHz", "64 MHz"}) {
      SCOPED_TRACE(std::string(device.name) + " " + preset);
      std::ofstream(root / "program.asm")
          << Program({"--device", std::string(device.name), "--preset", preset});
      const CommandResult assembled =
          RunCommand("cd " + ShellQuote(root.string()) + " && gpasm program.asm");
      EXPECT_EQ(assembled.status, 0) << assembled.output;
      EXPECT_EQ(assembled.output.find("Message["), std::string::npos) << assembled.output;
    }
  }
  CleanUp(root);
}

// The XC8 program's reload is in-line assembly: its instructions, in the operand style both
// XC8's assembler and MPASM take, assemble for the device without a warning (the register
// names are the include file's, as XC8's headers define them for assembly too; gpasm's bank
// reminder, which it gives for the access bank too, is off as in the programs).
TEST(ProgramOnPart, Xc8InlineReloadAssembles) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the programs are not run on a simulated chip";
  }
  const std::filesystem::path root = MakeRoot("tw-inline");
  ASSERT_FALSE(root.empty());
  const std::regex inline_(R"re(^\s+asm\("([^"]*)"\);)re");
  int checked = 0;
  for (const devices::Device& device : devices::AllDevices()) {
    for (const devices::DeviceTimer& t : device.timers) {
      for (const std::string_view prescaler : {t.prescalers.front(), t.prescalers.back()}) {
        std::vector<std::string> actions = {"--device",    std::string(device.name),
                                            "--timer",     std::to_string(t.number),
                                            "--fosc4",     "on",
                                            "--prescaler", std::string(prescaler),
                                            "--preload",   "200"};
        if (t.kind == devices::TimerKind::Counter16) {
          actions.back() = "65036";
        }
        SCOPED_TRACE(std::string(device.name) + " timer" + std::to_string(t.number) + " " +
                     std::string(prescaler));
        std::istringstream lines(DriverOutput(actions, "--program xc8").output);
        std::string body;
        for (std::string line; std::getline(lines, line);) {
          std::smatch m;
          if (std::regex_search(line, m, inline_)) {
            body += "        " + m[1].str() + "\n";
          }
        }
        if (t.kind == devices::TimerKind::Match8) {
          EXPECT_EQ(body, "") << "Timer2 restarts by itself: no reload";
          continue;
        }
        ASSERT_NE(body, "");
        std::ofstream(root / "inline.asm")
            << "        list p=" << device.processor.substr(1) << "\n        #include <"
            << device.processor << ".inc>\n        errorlevel -302\n_reload_lo equ 0x20\n"
            << "        org 0\n"
            << body << "        end\n";
        const CommandResult assembled =
            RunCommand("cd " + ShellQuote(root.string()) + " && gpasm inline.asm");
        EXPECT_EQ(assembled.status, 0) << assembled.output << body;
        EXPECT_EQ(assembled.output.find("Message["), std::string::npos) << assembled.output;
        EXPECT_EQ(assembled.output.find("Warning["), std::string::npos) << assembled.output;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50);
  CleanUp(root);
}

}  // namespace
}  // namespace tw::hardware
