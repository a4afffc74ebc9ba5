// The PWM programs of `tickwright-cli --pwm-frequency F --pwm-duty D --pwm-program asm`, run on
// gpsim with a recorder on the module's pin: in the steady state the rising edges must come
// every period of the model, to the cycle, and the pin must fall in the cycle the model says
// (the duty counts Tosc, a quarter of a cycle; gpsim records the cycle in which the pin
// changes), or stay low at duty 0 and high at 100 %.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "DriverInputs.h"
#include "devices/CcpModules.h"

namespace tw::hardware {
namespace {

// Where gpsim 0.31 departs from the data sheet's PWM.
enum class Departure {
  None,
  // A falling edge inside the cycle of the rising edge (duty 1 to 3 at 1:1): gpsim schedules it
  // no later than the rise and never clears the pin, which stays high (low with PR2 = 0, where
  // every cycle starts a period).
  FallInRisingCycle,
  // gpsim's PIC16F690 stops with a segmentation fault once CCP1CON selects PWM (CCP1M3:CCP1M2 =
  // 11), whether the bits are set one by one or the register is written whole.
  F690Crashes,
  // gpsim's PIC18F26K22 keeps CCP4 and CCP5 on Timer2 whatever CCPTMRS1 says (CCPTMRS0 moves
  // CCP1..CCP3 as it should): with Timer2 off, the pin never moves. The register is read back
  // instead: it must hold the module's CxTSEL1:CxTSEL0.
  CcpTimerSelect1Ignored,
};

struct PwmCase {
  const char* name;
  const char* device;
  std::vector<std::string> request;  // the driver's PWM options
  const char* oscillator = "20 MHz";
  Departure departure = Departure::None;
};

// clang-format off
const std::vector<PwmCase> kCases = {
    // 20 kHz at 20 MHz: PR2 = 249, 1:1, 250 = 62.5 cycles, falling in cycle 62.
    {"F877A_20kHz_25", "PIC16F877A", {"--pwm-frequency", "20kHz", "--pwm-duty", "25%"}},
    {"F877A_prescaler4", "PIC16F877A", {"--pwm-frequency", "5kHz", "--pwm-duty", "25%"}},
    {"F877A_prescaler16", "PIC16F877A", {"--pwm-frequency", "1300Hz", "--pwm-duty", "30%"}},
    {"F877A_pr255_10bits", "PIC16F877A", {"--pwm-frequency", "1220.7Hz", "--pwm-duty", "1023"}},
    {"F877A_8bits", "PIC16F877A", {"--pwm-frequency", "78125Hz", "--pwm-duty", "50%"}},
    {"F877A_pr1", "PIC16F877A", {"--pwm-frequency", "2.5MHz", "--pwm-duty", "50%"}},
    {"F877A_pr0_full", "PIC16F877A", {"--pwm-frequency", "5MHz", "--pwm-duty", "100%"}},
    {"F877A_duty0", "PIC16F877A", {"--pwm-frequency", "20kHz", "--pwm-duty", "0%"}},
    {"F877A_duty100", "PIC16F877A", {"--pwm-frequency", "20kHz", "--pwm-duty", "100%"}},
    {"F877A_duty5_quarters", "PIC16F877A", {"--pwm-frequency", "20kHz", "--pwm-duty", "5"}},
    {"F877A_duty1022", "PIC16F877A", {"--pwm-frequency", "4883Hz", "--pwm-duty", "1022"}},
    {"F877A_ccp2_4MHz", "PIC16F877A",
     {"--pwm-frequency", "1kHz", "--pwm-duty", "10%", "--pwm-module", "CCP2"}, "4 MHz"},
    {"F877A_duty3", "PIC16F877A", {"--pwm-frequency", "20kHz", "--pwm-duty", "3"}, "20 MHz",
     Departure::FallInRisingCycle},
    {"F877A_pr0_duty1", "PIC16F877A", {"--pwm-frequency", "5MHz", "--pwm-duty", "1"}, "20 MHz",
     Departure::FallInRisingCycle},
    {"F4520_20kHz_25", "PIC18F4520", {"--pwm-frequency", "20kHz", "--pwm-duty", "25%"}},
    {"F4520_prescaler4", "PIC18F4520", {"--pwm-frequency", "5kHz", "--pwm-duty", "75%"}},
    {"F4520_pr255_10bits", "PIC18F4520", {"--pwm-frequency", "1220.7Hz", "--pwm-duty", "511"}},
    {"F4520_ccp2_duty0", "PIC18F4520",
     {"--pwm-frequency", "20kHz", "--pwm-duty", "0%", "--pwm-module", "2"}},
    {"F4520_ccp2_duty100", "PIC18F4520",
     {"--pwm-frequency", "20kHz", "--pwm-duty", "100%", "--pwm-module", "2"}},
    {"F628A", "PIC16F628A", {"--pwm-frequency", "10kHz", "--pwm-duty", "40%"}},
    {"F648A", "PIC16F648A", {"--pwm-frequency", "3kHz", "--pwm-duty", "60%"}},
    {"F88", "PIC16F88", {"--pwm-frequency", "10kHz", "--pwm-duty", "33%"}},
    {"F876A_ccp2", "PIC16F876A", {"--pwm-frequency", "10kHz", "--pwm-duty", "33%", "--pwm-module", "2"}},
    {"F886", "PIC16F886", {"--pwm-frequency", "40kHz", "--pwm-duty", "20%"}},
    {"F887_ccp2", "PIC16F887", {"--pwm-frequency", "40kHz", "--pwm-duty", "20%", "--pwm-module", "2"}},
    {"F1823", "PIC16F1823", {"--pwm-frequency", "15kHz", "--pwm-duty", "45%"}},
    {"F1825_ccp1_prescaler64", "PIC16F1825", {"--pwm-frequency", "310Hz", "--pwm-duty", "50%"}},
    {"F1825_ccp2", "PIC16F1825", {"--pwm-frequency", "15kHz", "--pwm-duty", "45%", "--pwm-module", "2"}},
    {"F1825_ccp3", "PIC16F1825", {"--pwm-frequency", "15kHz", "--pwm-duty", "45%", "--pwm-module", "3"}},
    {"F1825_ccp4", "PIC16F1825", {"--pwm-frequency", "15kHz", "--pwm-duty", "45%", "--pwm-module", "4"}},
    {"F2520", "PIC18F2520", {"--pwm-frequency", "8kHz", "--pwm-duty", "12.5%"}},
    {"F2550_ccp2", "PIC18F2550", {"--pwm-frequency", "8kHz", "--pwm-duty", "12.5%", "--pwm-module", "2"}},
    {"F4550", "PIC18F4550", {"--pwm-frequency", "8kHz", "--pwm-duty", "87.5%"}},
    {"F2620", "PIC18F2620", {"--pwm-frequency", "2kHz", "--pwm-duty", "50%"}},
    {"F4620_ccp2", "PIC18F4620", {"--pwm-frequency", "2kHz", "--pwm-duty", "50%", "--pwm-module", "2"}},
    {"F14K22", "PIC18F14K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "25%"}},
    {"F26K22_ccp1", "PIC18F26K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "25%"}},
    {"F26K22_ccp2", "PIC18F26K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "30%", "--pwm-module", "2"}},
    {"F26K22_ccp3", "PIC18F26K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "35%", "--pwm-module", "3"}},
    {"F26K22_ccp4", "PIC18F26K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "40%", "--pwm-module", "4"}},
    {"F26K22_ccp5", "PIC18F26K22", {"--pwm-frequency", "25kHz", "--pwm-duty", "45%", "--pwm-module", "5"}},
    // Timer4 and Timer6 as the time base, chosen in CCPTMRS (CCPTMRS0/1 on the K22). Timer2 stays
    // off in these programs, so a pin that follows the period proves the selection.
    {"F1825_ccp1_timer4", "PIC16F1825",
     {"--pwm-frequency", "10kHz", "--pwm-duty", "30%", "--pwm-timer", "4"}},
    {"F1825_ccp3_timer6", "PIC16F1825",
     {"--pwm-frequency", "1200Hz", "--pwm-duty", "60%", "--pwm-module", "3", "--pwm-timer", "6"}},
    {"F26K22_ccp2_timer4", "PIC18F26K22",
     {"--pwm-frequency", "5kHz", "--pwm-duty", "20%", "--pwm-module", "2", "--pwm-timer", "4"}},
    {"F26K22_ccp1_timer6", "PIC18F26K22",
     {"--pwm-frequency", "40kHz", "--pwm-duty", "70%", "--pwm-timer", "6"}},
    {"F26K22_ccp5_timer6", "PIC18F26K22",
     {"--pwm-frequency", "25kHz", "--pwm-duty", "45%", "--pwm-module", "5", "--pwm-timer", "6"},
     "20 MHz", Departure::CcpTimerSelect1Ignored},
    {"F26K22_ccp4_timer4", "PIC18F26K22",
     {"--pwm-frequency", "2kHz", "--pwm-duty", "50%", "--pwm-module", "4", "--pwm-timer", "4"},
     "20 MHz", Departure::CcpTimerSelect1Ignored},
    {"F690", "PIC16F690", {"--pwm-frequency", "10kHz", "--pwm-duty", "25%"}, "20 MHz",
     Departure::F690Crashes},
};
// clang-format on

struct Edge {
  long long cycle;
  bool high;
};

// The recorder's file: "CYCLE STATE" for the digital state, each followed by a line with the
// node's voltage.
std::vector<Edge> ReadEdges(const std::filesystem::path& file) {
  std::vector<Edge> edges;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    long long cycle = 0;
    std::string state;
    if (!(words >> cycle >> state) || (state != "0" && state != "1")) {
      continue;
    }
    const bool high = state == "1";
    if (edges.empty() || edges.back().high != high) {
      edges.push_back({cycle, high});
    }
  }
  return edges;
}

class PwmOnChip : public testing::TestWithParam<PwmCase> {};

TEST_P(PwmOnChip, PinEdgesAreTheModelsToTheCycle) {
  if (!SimulatorAvailable()) {
    GTEST_SKIP() << "gputils/gpsim not installed: the PWM is not run on a simulated chip";
  }
  const PwmCase& c = GetParam();
  std::vector<std::string> args = {"--device", c.device, "--preset", c.oscillator};
  args.insert(args.end(), c.request.begin(), c.request.end());
  const CommandResult json = DriverOutput(args, "--json");
  ASSERT_EQ(json.status, 0) << json.output;
  const nlohmann::json pwm = nlohmann::json::parse(json.output)["pwm"];
  ASSERT_TRUE(pwm.value("found", false)) << pwm.dump();
  const long long period = pwm["periodCycles"];
  const long long highTosc = pwm["highTosc"];
  const long long periodTosc = pwm["periodTosc"];
  const std::string pin = pwm["pin"];  // "RC2"
  const CommandResult program = DriverOutput(args, "--pwm-program asm");
  ASSERT_EQ(program.status, 0) << program.output;

  std::string pattern = (std::filesystem::temp_directory_path() / "tw-pwm-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "pwm.asm") << program.output;
  const CommandResult assembled =
      RunCommand("cd " + ShellQuote(dir.string()) + " && gpasm pwm.asm");
  ASSERT_EQ(assembled.status, 0) << assembled.output << program.output;
  // gpsim's pin of port C bit 2 is portc2.
  const std::string node = "port" + std::string(1, static_cast<char>(pin[1] - 'A' + 'a')) + pin[2];
  const long long limit = 8 * period + 200;
  std::ofstream(dir / "run.stc") << "load pwm.cod\n"
                                    "module library libgpsim_modules\n"
                                    "module load FileRecorder rec\n"
                                    "rec.digital = true\n"
                                    "rec.file = \"pin.log\"\n"
                                    "node n1\n"
                                 << "attach n1 " << node << " rec.pin\n"
                                 << "break c " << limit << "\n"
                                 << "run\n"
                                 << (c.departure == Departure::CcpTimerSelect1Ignored
                                         ? "reg(0xf48)\n"
                                         : "")
                                 <<  // Naming another file closes the first, which writes it out.
      "rec.file = \"end.log\"\n"
      "quit\n";
  // gpsim's PIC18F26K22 may end with a segmentation fault after the quit; the file is written by
  // then, so the status is not the verdict.
  const CommandResult ran = RunCommand("cd " + ShellQuote(dir.string()) +
                                       " && timeout 60 gpsim -i -S disable run.stc < /dev/null");
  const std::vector<Edge> edges = ReadEdges(dir / "pin.log");

  if (c.departure == Departure::F690Crashes) {
    // Still so: no edge recorded, and gpsim did not end normally.
    EXPECT_NE(ran.status, 0) << "gpsim's PIC16F690 runs its PWM now: measure it";
    EXPECT_TRUE(edges.empty());
    CleanUp(dir);
    return;
  }
  if (c.departure == Departure::CcpTimerSelect1Ignored) {
    const std::string module = pwm["module"];
    const devices::Device* device = devices::FindDevice(c.device);
    ASSERT_NE(device, nullptr);
    unsigned wanted = 0;
    for (const devices::CcpModule& m : devices::CcpModules(*device)) {
      if (m.name == module) {
        ASSERT_EQ(m.timerSelect, "CCPTMRS1");
        ASSERT_EQ(device->address(m.timerSelect), 0xF48u);
        wanted = devices::TimerSelectCode(pwm["timer"])
                 << *device->bitPosition(m.timerSelect, m.timerSelectBits[1]);
      }
    }
    std::smatch value;
    ASSERT_TRUE(std::regex_search(ran.output, value, std::regex(R"(\] = \$([0-9a-f]+) =)")))
        << ran.output;
    EXPECT_EQ(std::stoul(value[1].str(), nullptr, 16), wanted) << "CCPTMRS1 after the set-up";
    // The pin turns output (low) in the set-up's first cycles and stays so.
    ASSERT_FALSE(edges.empty());
    EXPECT_FALSE(edges.back().high);
    EXPECT_LE(edges.back().cycle, 40) << "gpsim runs CCP4/CCP5 from CCPTMRS1's timer now: measure "
                                         "the pin";
    CleanUp(dir);
    return;
  }
  // The set-up's first cycles set the pin's direction; the PWM's own edges start after them.
  std::vector<Edge> steady;
  for (const Edge& e : edges) {
    if (e.cycle > 40) {
      steady.push_back(e);
    }
  }
  if (c.departure == Departure::FallInRisingCycle) {
    // The model's pin falls in the cycle it rose; gpsim's pulse never ends, or never comes back.
    EXPECT_EQ(pwm["fallingEdgeCycle"], 0) << pwm.dump();
    EXPECT_LE(steady.size(), 1u) << "gpsim makes these pulses now: measure them";
    CleanUp(dir);
    return;
  }
  if (highTosc == 0) {
    EXPECT_TRUE(steady.empty() || (steady.size() == 1 && !steady.back().high))
        << "duty 0 keeps the pin low";
    EXPECT_FALSE(!edges.empty() && edges.back().high);
    CleanUp(dir);
    return;
  }
  if (highTosc >= periodTosc) {
    ASSERT_FALSE(edges.empty());
    EXPECT_TRUE(edges.back().high) << "100 % keeps the pin high";
    EXPECT_LE(steady.size(), 1u);
    CleanUp(dir);
    return;
  }
  const long long fall = pwm["fallingEdgeCycle"];
  // Rising edges every period; each falls `fall` cycles after it rose.
  std::vector<long long> rises;
  for (std::size_t i = 0; i < steady.size(); ++i) {
    if (!steady[i].high) {
      continue;
    }
    rises.push_back(steady[i].cycle);
    if (i + 1 < steady.size()) {
      EXPECT_EQ(steady[i + 1].cycle - steady[i].cycle, fall)
          << "high time after the rise at cycle " << steady[i].cycle;
    }
  }
  ASSERT_GE(rises.size(), 4u) << ran.output;
  for (std::size_t i = 1; i < rises.size(); ++i) {
    EXPECT_EQ(rises[i] - rises[i - 1], period) << "period ending at cycle " << rises[i];
  }
  CleanUp(dir);
}

INSTANTIATE_TEST_SUITE_P(Configurations, PwmOnChip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PwmCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tw::hardware
