// The register listings that the program prints, run on a simulated PIC16F877A and PIC18F4520:
// every bit the listing writes must select what the listing's own summary line says it selects,
// and a wrong prescaler bit or a wrong byte order shows as a wrong number of instruction cycles
// between two interrupts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ChipSimulation.h"

namespace tw::hardware {
namespace {

// Interrupts observed per run: the first period starts from the setup, the rest are steady.
constexpr int kInterrupts = 6;

constexpr const char* kSkipMessage =
    "gputils/gpsim not installed: the listings are not run on a simulated chip "
    "(apt-get install gputils gpsim; ./test.sh installs them)";

struct ChipCase {
  const char* name;
  Chip chip;
  int timer;
  std::vector<std::string> actions;  // driver actions after the series and the timer
  // What the program says it selects; its summary line must say the same.
  int prescaler;
  int postscaler;        // Timer2 only
  long preload;          // the preload, or PR2 for Timer2
  int bits;              // register width
  bool runs = true;      // false: the listing leaves the timer stopped
  bool adjust = false;   // TMR0 Adjust or PR2 Adjust ticked
  int isrCycles = 0;     // ISR overhead and timeout entered
  bool foscDiv4 = true;  // the calculator counts Fosc/4, as the chip's instruction clock does
  double oscillatorHz = 4e6;
};

void PrintTo(const ChipCase& c, std::ostream* os) {
  *os << c.name;
}

// What the listing's summary line says.
struct Claims {
  int prescaler = 0;
  int postscaler = 1;
  long preload = -1;
  int bits = 0;
  double periodNs = -1;
};

double NumberWithGrouping(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if (c != ',') {
      plain += c;
    }
  }
  return std::strtod(plain.c_str(), nullptr);
}

Claims ClaimsOf(const std::string& summary, Chip chip, int timer) {
  Claims claims;
  std::smatch m;
  if (std::regex_search(summary, m, std::regex(R"(Prescaler=1:(\d+))"))) {
    claims.prescaler = std::stoi(m[1].str());
  }
  if (std::regex_search(summary, m, std::regex(R"(PostScaler=1:(\d+))"))) {
    claims.postscaler = std::stoi(m[1].str());
  }
  // The period is shown in the unit of the period button, which a search may have changed.
  if (std::regex_search(summary, m, std::regex("Period ?= ?([0-9,.]+) (ns|\xC2\xB5s|ms|s)$"))) {
    const std::string unit = m[2].str();
    const double toNs = unit == "ns" ? 1.0 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1e3;
    claims.periodNs = NumberWithGrouping(m[1].str()) * toNs;
  }
  if (chip == Chip::Pic18F4520 && timer == 0) {
    if (std::regex_search(summary, m, std::regex(R"((\d+)-Bit Mode)"))) {
      claims.bits = std::stoi(m[1].str());
    }
    if (std::regex_search(summary, m,
                          std::regex(R"(TMRH Preset=([0-9A-F]+); TMRL Preset=([0-9A-F]+))"))) {
      claims.preload =
          std::stol(m[1].str(), nullptr, 16) * 256 + std::stol(m[2].str(), nullptr, 16);
    }
    return claims;
  }
  claims.bits = timer == 0 || timer == 2 ? 8 : 16;
  if (std::regex_search(summary, m, std::regex(R"((?:Preset|PR2)=(\d+))"))) {
    claims.preload = std::stol(m[1].str());
  }
  return claims;
}

// The listing the driver prints for the selected timer, with the mikroC tokens.
std::string ListingOf(Chip chip, int timer, const std::vector<std::string>& actions,
                      std::string& failure) {
  std::string command = ShellQuote(TW_CLI_PATH);
  std::vector<std::string> args = {"--lang",   "mikroC",
                                   "--series", chip == Chip::Pic16F877A ? "16" : "18",
                                   "--timer",  std::to_string(timer)};
  args.insert(args.end(), actions.begin(), actions.end());
  args.push_back("--listing");
  args.push_back(std::to_string(timer));
  for (const std::string& arg : args) {
    command += " " + ShellQuote(arg);
  }
  // The driver's errors go to standard error; keep them apart from the listing.
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("tw-cli-err-" + std::to_string(getpid()));
  const CommandResult run = RunCommand("(" + command + " 2>" + ShellQuote(errFile.string()) + ")");
  if (run.status != 0) {
    std::ifstream err(errFile);
    failure = command + "\nexited " + std::to_string(run.status) + ": " +
              std::string(std::istreambuf_iterator<char>(err), {});
  }
  std::filesystem::remove(errFile);
  return run.output;
}

// The listing's assignments as the setup, and its counter registers reloaded by the routine.
Program ProgramOf(Chip chip, int timer, const ParsedListing& listing) {
  Program program;
  program.chip = chip;
  program.timer = timer;
  program.setup = listing.loaded;
  for (const Assignment& a : listing.loaded) {
    if (a.bit.empty() && IsCounterRegister(a.reg)) {
      program.reload.push_back(a);
    }
  }
  return program;
}

// Hand-written settings, from the chips' register maps and not from the listing: the prescaler
// bypassed and 200 counts to the overflow. What the chip adds to those 200 counts, beside the
// routine's own cycles up to the reload, is its fixed part of the reload latency: the interrupt
// entry and the cycles a write to the timer register keeps it from counting.
constexpr long kCalibrationCounts = 200;

Program Calibration(Chip chip, int timer, int bits) {
  Program p;
  p.chip = chip;
  p.timer = timer;
  const unsigned low = 256 - kCalibrationCounts;
  if (chip == Chip::Pic16F877A && timer == 0) {
    p.setup = {{"OPTION_REG", "", 0x88}, {"TMR0", "", low}};  // T0CS=0, PSA=1
    p.reload = {{"TMR0", "", low}};
  } else if (timer == 0) {
    const unsigned t0con = bits == 8 ? 0xC8 : 0x88;  // TMR0ON, T08BIT, T0CS=0, PSA=1
    p.setup = {{"T0CON", "", t0con}, {"TMR0H", "", 0xFF}, {"TMR0L", "", low}};
    p.reload = {{"TMR0H", "", 0xFF}, {"TMR0L", "", low}};
  } else {
    const std::string n = std::to_string(timer);
    p.setup = {
        {"T" + n + "CON", "", 0x01}, {"TMR" + n + "H", "", 0xFF}, {"TMR" + n + "L", "", low}};
    p.reload = {{"TMR" + n + "H", "", 0xFF}, {"TMR" + n + "L", "", low}};
  }
  return p;
}

// Interrupt, reload and setup cycles of one run, up to the cycle limit.
struct Measured {
  std::vector<long long> interrupts;
  std::vector<long long> reloads;
  long long setup = -1;
};

Measured Collect(const Simulation& sim) {
  Measured m;
  for (const ChipEvent& e : sim.events) {
    switch (e.kind) {
      case ChipEvent::Kind::Interrupt:
        m.interrupts.push_back(e.cycle);
        break;
      case ChipEvent::Kind::Reload:
        m.reloads.push_back(e.cycle);
        break;
      case ChipEvent::Kind::Setup:
        m.setup = e.cycle;
        break;
      case ChipEvent::Kind::Limit:
        return m;
    }
  }
  return m;
}

// Stops for an overflow timer: the setup's write, then an interrupt and a reload each time.
constexpr int kOverflowStops = 1 + 2 * kInterrupts;

long long CycleLimit(long long period) {
  return 1000 + (kInterrupts + 2) * period;
}

class ChipFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool available = SimulatorAvailable();
    if (!available) {
      GTEST_SKIP() << kSkipMessage;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-chip-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    workDir_ = pattern;
  }

  void TearDown() override {
    if (workDir_.empty()) {
      return;
    }
    if (HasFailure()) {
      std::cout << "simulation files kept in " << workDir_ << "\n";
    } else {
      std::filesystem::remove_all(workDir_);
    }
  }

  // A directory of its own for each run, so the files of a failing run can be looked at.
  std::filesystem::path RunDir(const std::string& name) {
    const std::filesystem::path dir = workDir_ / name;
    std::filesystem::create_directories(dir);
    return dir;
  }

  // The parsed listing of the driver for these actions; fails the test on any error.
  ParsedListing Listing(Chip chip, int timer, const std::vector<std::string>& actions) {
    std::string failure;
    const std::string text = ListingOf(chip, timer, actions, failure);
    EXPECT_TRUE(failure.empty()) << failure;
    ParsedListing parsed = ParseMikroCListing(text);
    EXPECT_TRUE(parsed.errors.empty()) << ::testing::PrintToString(parsed.errors) << "\n" << text;
    EXPECT_GE(parsed.comments.size(), 2u) << text;
    return parsed;
  }

  // What the chip adds to the counts of a reload, beside the routine's own cycles; measured
  // once for each chip, timer and width.
  long long ChipLatency(Chip chip, int timer, int bits) {
    static std::map<std::tuple<Chip, int, int>, long long> measured;
    const auto key = std::make_tuple(chip, timer, bits);
    if (const auto found = measured.find(key); found != measured.end()) {
      return found->second;
    }
    const Simulation sim =
        Simulate(Calibration(chip, timer, bits), kOverflowStops, 20000, RunDir("calibration"));
    const Measured m = Collect(sim);
    if (!sim.ran || m.interrupts.size() < 2 || m.setup < 0) {
      ADD_FAILURE() << "the calibration run gave no interrupts\n" << sim.diagnostics;
      return -1;
    }
    const long long latency = m.interrupts[0] - m.setup - kCalibrationCounts;
    measured[key] = latency;
    return latency;
  }

  std::filesystem::path workDir_;
};

class SimulatedChip : public ChipFixture, public ::testing::WithParamInterface<ChipCase> {};

TEST_P(SimulatedChip, RunsThePeriodTheListingSets) {
  const ChipCase& c = GetParam();
  const ParsedListing parsed = Listing(c.chip, c.timer, c.actions);
  ASSERT_FALSE(HasFailure());

  // The listing says what it selects; the program was asked for the same.
  const Claims claims = ClaimsOf(parsed.comments[1], c.chip, c.timer);
  ASSERT_EQ(claims.prescaler, c.prescaler) << parsed.comments[1];
  ASSERT_EQ(claims.postscaler, c.postscaler) << parsed.comments[1];
  ASSERT_EQ(claims.preload, c.preload) << parsed.comments[1];
  ASSERT_EQ(claims.bits, c.bits) << parsed.comments[1];

  const Program program = ProgramOf(c.chip, c.timer, parsed);
  const bool timer2 = c.timer == 2;
  const long counts = timer2 ? c.preload + 1 : (1L << c.bits) - c.preload;
  const long long expected = static_cast<long long>(counts) * c.prescaler * c.postscaler;
  const int stops = timer2 ? kInterrupts : kOverflowStops;
  const Simulation sim = Simulate(program, stops, CycleLimit(expected), RunDir("listing"));
  ASSERT_TRUE(sim.ran) << sim.diagnostics;
  const Measured m = Collect(sim);

  if (!c.runs) {
    EXPECT_TRUE(m.interrupts.empty()) << "the timer was expected to stay off";
    return;
  }
  ASSERT_EQ(m.interrupts.size(), static_cast<std::size_t>(kInterrupts))
      << "interrupts before cycle " << CycleLimit(expected) << "\n"
      << sim.diagnostics << AssemblerSource(program);

  // The calculator's period in instruction cycles, and what it counts beyond the register:
  // the ISR cycles, and the adjustment (TMR0: 2 counts; PR2: 1), all as counts of the timer.
  const double calculatorCycles = claims.periodNs * c.oscillatorHz / 4 / 1e9;
  const long long scaling = static_cast<long long>(c.prescaler) * c.postscaler;
  const long long calculatorExtra = (c.isrCycles + (c.adjust ? (timer2 ? 1 : 2) : 0)) * scaling;

  long long period = 0;
  if (timer2) {
    // Timer2 clears itself on the match: no reload, no latency, PR2 + 1 counts.
    for (int k = 1; k + 1 < kInterrupts; ++k) {
      period = m.interrupts[k + 1] - m.interrupts[k];
      EXPECT_EQ(period, expected) << "period " << k << ": (PR2 + 1) x " << c.prescaler << " x "
                                  << c.postscaler;
    }
    // The calculator counts PR2 where the chip counts PR2 + 1.
    EXPECT_EQ(period, calculatorCycles - calculatorExtra + scaling);
    std::cout << ChipName(c.chip) << " " << c.name << ": " << period << " cycles = (" << c.preload
              << " + 1) x " << c.prescaler << " x " << c.postscaler << "; calculator "
              << calculatorCycles << "\n";

    // The bits the listing describes in its comment lines select the same as its T2CON value.
    ASSERT_EQ(parsed.described.size(), 7u);
    Program described = program;
    described.setup = parsed.described;
    for (const Assignment& a : parsed.loaded) {
      if (a.reg != "T2CON") {
        described.setup.push_back(a);
      }
    }
    const Measured d =
        Collect(Simulate(described, stops, CycleLimit(expected), RunDir("described")));
    ASSERT_EQ(d.interrupts.size(), static_cast<std::size_t>(kInterrupts));
    EXPECT_EQ(d.interrupts[kInterrupts - 1] - d.interrupts[kInterrupts - 2], expected);
    return;
  }

  const long long chip = ChipLatency(c.chip, c.timer, c.bits);
  ASSERT_GE(chip, 0);
  ASSERT_GE(m.setup, 0) << "the setup wrote no timer register";
  ASSERT_GE(m.reloads.size(), static_cast<std::size_t>(kInterrupts - 1));
  // From the setup's write to the first interrupt: the counts, scaled, plus the chip's part. A
  // wrong byte order shows here even where the steady periods would hide it.
  EXPECT_EQ(m.interrupts[0] - m.setup, expected + chip) << "from the setup to the first interrupt";
  long long latency = 0;
  for (int k = 0; k + 1 < kInterrupts; ++k) {
    latency = m.reloads[k] - m.interrupts[k] + chip;
    period = m.interrupts[k + 1] - m.interrupts[k];
    EXPECT_EQ(period, expected + latency)
        << "period " << k + 1 << ": (" << (1L << c.bits) << " - " << c.preload << ") x "
        << c.prescaler << " + reload latency " << latency;
  }
  if (c.foscDiv4) {
    // The calculator leaves the reload latency out and counts its own extras instead.
    EXPECT_EQ(period, calculatorCycles - calculatorExtra + latency);
  }
  std::cout << ChipName(c.chip) << " " << c.name << ": " << period << " cycles = ("
            << (1L << c.bits) << " - " << c.preload << ") x " << c.prescaler << " + " << latency
            << " (routine " << latency - chip << ", chip " << chip << "); calculator "
            << calculatorCycles << "\n";
}

// The check itself must see a fault: the same listings, with one thing changed, give another
// period.
TEST_F(ChipFixture, NoticesTheLowByteWrittenFirst) {
  const ParsedListing parsed =
      Listing(Chip::Pic18F4520, 0, {"--mode", "16", "--fosc4", "on", "--preload", "65280"});
  ASSERT_FALSE(HasFailure());
  Program program = ProgramOf(Chip::Pic18F4520, 0, parsed);
  ASSERT_GE(program.setup.size(), 2u);
  std::swap(program.setup[program.setup.size() - 2], program.setup.back());
  ASSERT_EQ(program.setup.back().reg, "TMR0H");
  ASSERT_EQ(program.setup[program.setup.size() - 2].reg, "TMR0L");

  const long long chip = ChipLatency(Chip::Pic18F4520, 0, 16);
  const Measured m = Collect(Simulate(program, kOverflowStops, CycleLimit(1L << 16), RunDir("lh")));
  ASSERT_FALSE(m.interrupts.empty());
  ASSERT_GE(m.setup, 0);
  // TMR0H reaches the counter only with the next write of TMR0L.
  EXPECT_NE(m.interrupts[0] - m.setup, 256 + chip);
  std::cout << "TMR0L before TMR0H: " << m.interrupts[0] - m.setup
            << " cycles to the first interrupt instead of " << 256 + chip << "\n";
}

TEST_F(ChipFixture, NoticesAWrongPrescalerBit) {
  const ParsedListing parsed =
      Listing(Chip::Pic16F877A, 0, {"--fosc4", "on", "--prescaler", "1:4", "--preload", "6"});
  ASSERT_FALSE(HasFailure());
  Program program = ProgramOf(Chip::Pic16F877A, 0, parsed);
  bool flipped = false;
  for (Assignment& a : program.setup) {
    if (a.bit == "PS0") {
      a.value ^= 1;
      flipped = true;
    }
  }
  ASSERT_TRUE(flipped);
  const long long chip = ChipLatency(Chip::Pic16F877A, 0, 8);
  const Measured m = Collect(Simulate(program, kOverflowStops, CycleLimit(1000), RunDir("ps0")));
  ASSERT_FALSE(m.interrupts.empty());
  ASSERT_GE(m.setup, 0);
  EXPECT_NE(m.interrupts[0] - m.setup, 250 * 4 + chip);
  std::cout << "PS0 flipped: " << m.interrupts[0] - m.setup
            << " cycles to the first interrupt instead of " << 250 * 4 + chip << "\n";
}

using S = std::vector<std::string>;
constexpr Chip k16 = Chip::Pic16F877A;
constexpr Chip k18 = Chip::Pic18F4520;

INSTANTIATE_TEST_SUITE_P(
    Listings, SimulatedChip,
    ::testing::Values(
        // PIC16F877A Timer0: OPTION_REG's PSA and PS2:PS0, TMR0.
        ChipCase{"P16Timer0Bypassed", k16, 0, S{"--fosc4", "on", "--preload", "6"}, 1, 1, 6, 8},
        ChipCase{"P16Timer0SearchOneMs", k16, 0, S{"--fosc4", "on", "--search-period", "1ms"}, 4, 1,
                 6, 8},
        ChipCase{"P16Timer0OneToTwo", k16, 0,
                 S{"--fosc4", "on", "--prescaler", "1:2", "--preload", "131"}, 2, 1, 131, 8},
        ChipCase{"P16Timer0OneToThirtyTwo", k16, 0,
                 S{"--fosc4", "on", "--prescaler", "1:32", "--preload", "0"}, 32, 1, 0, 8},
        ChipCase{"P16Timer0OneTo256", k16, 0,
                 S{"--fosc4", "on", "--prescaler", "1:256", "--preload", "250"}, 256, 1, 250, 8},
        // With Fosc/4 cleared the calculator counts Fosc; T0CS = 0 still counts instruction
        // cycles on the chip.
        ChipCase{.name = "P16Timer0FoscDiv4Cleared",
                 .chip = k16,
                 .timer = 0,
                 .actions = S{"--fosc4", "off", "--prescaler", "1:8", "--preload", "100"},
                 .prescaler = 8,
                 .postscaler = 1,
                 .preload = 100,
                 .bits = 8,
                 .foscDiv4 = false},
        // An ISR overhead equal to the reload latency (10 cycles) makes the calculator's
        // period the chip's, at 1:1.
        ChipCase{.name = "P16Timer0IsrOverheadOfTheLatency",
                 .chip = k16,
                 .timer = 0,
                 .actions = S{"--fosc4", "on", "--preload", "6", "--isr-overhead", "10"},
                 .prescaler = 1,
                 .postscaler = 1,
                 .preload = 6,
                 .bits = 8,
                 .isrCycles = 10},
        // TMR0 Adjust adds 2 x 4 to the preload 100.
        ChipCase{
            "P16Timer0Tmr0Adjust", k16, 0,
            S{"--fosc4", "on", "--prescaler", "1:4", "--preload", "100", "--tmr0-adjust", "on"}, 4,
            1, 108, 8, true, true},
        // PIC16F877A Timer1: T1CKPS1:T1CKPS0, TMR1CS, TMR1H before TMR1L.
        ChipCase{"P16Timer1OneToOne", k16, 1, S{"--fosc4", "on", "--preload", "65036"}, 1, 1, 65036,
                 16},
        ChipCase{"P16Timer1OneToTwo", k16, 1,
                 S{"--fosc4", "on", "--prescaler", "1:2", "--preload", "4660"}, 2, 1, 4660, 16},
        ChipCase{"P16Timer1OneToFourHighByte", k16, 1,
                 S{"--fosc4", "on", "--prescaler", "1:4", "--preload", "65280"}, 4, 1, 65280, 16},
        ChipCase{"P16Timer1OneToEight", k16, 1,
                 S{"--fosc4", "on", "--prescaler", "1:8", "--preload", "3036"}, 8, 1, 3036, 16},
        // PIC16F877A Timer2: T2CON's postscaler, TMR2ON and prescaler bits, PR2.
        ChipCase{"P16Timer2OneToOne", k16, 2, S{"--preload", "99"}, 1, 1, 99, 8},
        ChipCase{.name = "P16Timer2SearchOneMsAt20MHz",
                 .chip = k16,
                 .timer = 2,
                 .actions = S{"--osc", "20", "--search-period", "1ms"},
                 .prescaler = 4,
                 .postscaler = 5,
                 .preload = 250,
                 .bits = 8,
                 .oscillatorHz = 20e6},
        ChipCase{"P16Timer2OneToFourOneToTen", k16, 2,
                 S{"--prescaler", "1:4", "--postscaler", "1:10", "--preload", "124"}, 4, 10, 124,
                 8},
        ChipCase{"P16Timer2Longest", k16, 2,
                 S{"--prescaler", "1:16", "--postscaler", "1:16", "--preload", "255"}, 16, 16, 255,
                 8},
        // PR2 Adjust adds 1 to the match value 99 and the count the calculator leaves out.
        ChipCase{
            "P16Timer2Pr2Adjust", k16, 2,
            S{"--prescaler", "1:4", "--postscaler", "1:2", "--preload", "99", "--pr2-adjust", "on"},
            4, 2, 100, 8, true, true},
        // PR2 Adjust ticked before the value is typed: 249 on the chip is 250 counts, 1 ms at
        // 20 MHz, and so is the calculator's figure.
        ChipCase{.name = "P16Timer2OneMsWithPr2Adjust",
                 .chip = k16,
                 .timer = 2,
                 .actions = S{"--osc", "20", "--prescaler", "1:4", "--postscaler", "1:5",
                              "--pr2-adjust", "on", "--preload", "249"},
                 .prescaler = 4,
                 .postscaler = 5,
                 .preload = 249,
                 .bits = 8,
                 .adjust = true,
                 .oscillatorHz = 20e6},
        // PR2 0: the listing writes TMR2ON = 0, so Timer2 never runs.
        ChipCase{"P16Timer2Pr2ZeroStaysOff", k16, 2, S{"--preload", "0"}, 1, 1, 0, 8, false},
        // PIC18F4520 Timer0: T0CON with T08BIT, TMR0H before TMR0L.
        ChipCase{"P18Timer0EightBitBypassed", k18, 0,
                 S{"--mode", "8", "--fosc4", "on", "--preload", "6"}, 1, 1, 6, 8},
        ChipCase{"P18Timer0EightBitOneTo64", k18, 0,
                 S{"--mode", "8", "--fosc4", "on", "--prescaler", "1:64", "--preload", "131"}, 64,
                 1, 131, 8},
        ChipCase{"P18Timer0SixteenBitHighByte", k18, 0,
                 S{"--mode", "16", "--fosc4", "on", "--preload", "65280"}, 1, 1, 65280, 16},
        ChipCase{"P18Timer0SixteenBitOneToEight", k18, 0,
                 S{"--mode", "16", "--fosc4", "on", "--prescaler", "1:8", "--preload", "4660"}, 8,
                 1, 4660, 16},
        ChipCase{"P18Timer0SixteenBitOneTo256", k18, 0,
                 S{"--mode", "16", "--fosc4", "on", "--prescaler", "1:256", "--preload", "65000"},
                 256, 1, 65000, 16},
        // The adjustment is added only to a preload below 254: 100 + 2 x 2.
        ChipCase{"P18Timer0SixteenBitTmr0Adjust", k18, 0,
                 S{"--mode", "16", "--fosc4", "on", "--prescaler", "1:2", "--preload", "100",
                   "--tmr0-adjust", "on"},
                 2, 1, 104, 16, true, true},
        // PIC18F4520 Timer1 and Timer3.
        ChipCase{"P18Timer1OneToOne", k18, 1, S{"--fosc4", "on", "--preload", "65036"}, 1, 1, 65036,
                 16},
        ChipCase{"P18Timer1OneToFour", k18, 1,
                 S{"--fosc4", "on", "--prescaler", "1:4", "--preload", "4660"}, 4, 1, 4660, 16},
        ChipCase{"P18Timer1OneToEight", k18, 1,
                 S{"--fosc4", "on", "--prescaler", "1:8", "--preload", "3036"}, 8, 1, 3036, 16},
        ChipCase{"P18Timer3OneToOne", k18, 3, S{"--fosc4", "on", "--preload", "65036"}, 1, 1, 65036,
                 16},
        ChipCase{"P18Timer3OneToTwoHighByte", k18, 3,
                 S{"--fosc4", "on", "--prescaler", "1:2", "--preload", "61440"}, 2, 1, 61440, 16},
        ChipCase{"P18Timer3OneToEight", k18, 3,
                 S{"--fosc4", "on", "--prescaler", "1:8", "--preload", "32768"}, 8, 1, 32768, 16},
        // PIC18F4520 Timer2.
        ChipCase{"P18Timer2OneToSixteenOneToThree", k18, 2,
                 S{"--prescaler", "1:16", "--postscaler", "1:3", "--preload", "200"}, 16, 3, 200,
                 8},
        ChipCase{"P18Timer2OneToOneOneToSixteen", k18, 2,
                 S{"--postscaler", "1:16", "--preload", "10"}, 1, 16, 10, 8},
        ChipCase{"P18Timer2OneToFour", k18, 2, S{"--prescaler", "1:4", "--preload", "255"}, 4, 1,
                 255, 8},
        // Timer2 restarts itself: ISR cycles lengthen the calculator's period, not the chip's.
        ChipCase{.name = "P18Timer2IsrCyclesStayOffTheChip",
                 .chip = k18,
                 .timer = 2,
                 .actions = S{"--prescaler", "1:4", "--preload", "99", "--isr-timeout", "5"},
                 .prescaler = 4,
                 .postscaler = 1,
                 .preload = 99,
                 .bits = 8,
                 .isrCycles = 5}),
    [](const ::testing::TestParamInfo<ChipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::hardware
