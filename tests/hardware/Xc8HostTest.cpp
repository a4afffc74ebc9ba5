// No PIC C compiler exists here, so the XC8 program of `--program xc8` is built for the host
// instead: a header made from gputils' include file of the reference device gives every
// register as a variable at its address and every "...bits" structure as bit fields, the
// program's set-up runs from the chip's power-on state, and its interrupt routine runs once.
// The set-up must leave the control registers as the assembler program leaves them on gpsim,
// and the routine must write what the assembler routine writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChipSimulation.h"
#include "DriverInputs.h"
#include "chip/ProgramPlan.h"
#include "devices/CcpModules.h"
#include "devices/Devices.h"
#include "output/ProgramSetup.h"
#include "output/Xc8Names.h"

namespace tw::hardware {
namespace {

// The registers and bits of a gputils include file.
struct IncludeFile {
  std::map<std::string, unsigned> registers;
  std::map<std::string, std::vector<std::pair<std::string, int>>> bits;  // in file order
};

IncludeFile ReadIncludeFile(const std::string& path) {
  static const std::regex equ(R"(^(\w+)\s+EQU\s+H'([0-9A-Fa-f]+)')");
  static const std::regex section(R"(^;-----\s*(\w+)\s+(\w+))");
  IncludeFile inc;
  std::ifstream file(path);
  std::string line;
  std::string part;  // "Register" in the register files, a register name in its bits section
  bool registers = false;
  std::smatch m;
  while (std::getline(file, line)) {
    if (std::regex_search(line, m, section)) {
      registers = m[1].str() == "Register" && m[2].str() == "Files";
      part = m[2].str() == "Bits" ? m[1].str() : std::string();
      continue;
    }
    if (!std::regex_search(line, m, equ)) {
      continue;
    }
    const unsigned value = static_cast<unsigned>(std::stoul(m[2].str(), nullptr, 16));
    if (registers) {
      inc.registers[m[1].str()] = value;
    } else if (!part.empty() && value < 8) {
      inc.bits[part].emplace_back(m[1].str(), static_cast<int>(value));
    }
  }
  return inc;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%03X", value);
  return text;
}

// asm("op f, d, a") of the reload: movlw, addlw, movwf, movf, addwf, addwfc, incf, bcf, bsf,
// btfsc (skipping the next asm()), movlb (no banks on the host). `_reload_lo` is a byte of its
// own; the carry is STATUS bit 0.
constexpr const char* kAsmInterpreter = R"(static unsigned char tw_w, tw_reload_lo;
static int tw_skip;
static volatile unsigned char *tw_file(const char *name) {
  unsigned i;
  if (strcmp(name, "_reload_lo") == 0) return &tw_reload_lo;
  for (i = 0; i < sizeof tw_names / sizeof tw_names[0]; ++i)
    if (strcmp(tw_names[i].name, name) == 0) return &tw_regs[tw_names[i].address];
  abort();
}
static void tw_asm(const char *text) {
  char op[16] = "", a[32] = "", b[16] = "1";
  volatile unsigned char *status = tw_file("STATUS"), *f = 0;
  unsigned v, carry = *status & 1u;
  if (tw_skip) { tw_skip = 0; return; }
  if (sscanf(text, "%15s %31[^,], %15[^,]", op, a, b) < 2) abort();
  if (strcmp(op, "movlw") == 0 || strcmp(op, "addlw") == 0 || strcmp(op, "movlb") == 0) {
    v = (unsigned)strtoul(a, 0, 0);
    if (op[0] == 'a') { v += tw_w; *status = (unsigned char)((*status & ~1u) | (v > 0xFF)); }
    if (op[3] != 'b') tw_w = (unsigned char)v;
    return;
  }
  f = tw_file(a);
  if (strcmp(op, "bcf") == 0) { *f &= (unsigned char)~(1u << atoi(b)); return; }
  if (strcmp(op, "bsf") == 0) { *f |= (unsigned char)(1u << atoi(b)); return; }
  if (strcmp(op, "btfsc") == 0) { tw_skip = !(*f >> atoi(b) & 1u); return; }
  if (strcmp(op, "movwf") == 0) { *f = tw_w; return; }
  if (strcmp(op, "movf") == 0) v = *f;
  else if (strcmp(op, "incf") == 0) v = *f + 1u;
  else if (strcmp(op, "addwf") == 0 || strcmp(op, "addwfc") == 0) {
    v = *f + tw_w + (op[5] == 'c' ? carry : 0u);
    *status = (unsigned char)((*status & ~1u) | (v > 0xFF));
  } else abort();
  if (atoi(b) == 0) tw_w = (unsigned char)v; else *f = (unsigned char)v;
}
#define asm(text) tw_asm(text)
)";

// The host's <xc.h>: registers as bytes of one register file, bit structures as unions of
// bit-field structures (one for each set of names a bit has), the XC8 built-ins as no-ops that
// count.
std::string HostHeader(const IncludeFile& inc, const std::string& source, bool pic18) {
  std::ostringstream h;
  h << "/* Made by the test from " << source << " for the host run of an XC8 program. */\n";
  h << "#ifndef TW_HOST_XC_H\n#define TW_HOST_XC_H\n";
  h << "extern volatile unsigned char tw_regs[0x1000];\n";
  h << "extern unsigned long tw_delay_cycles;\n";
  h << "#define __interrupt(...)\n";
  h << "#define _delay(n) (tw_delay_cycles += (unsigned long)(n))\n";
  // The in-line assembly of the reload, run by a small interpreter of the instructions it uses,
  // on the same register file; the register names are looked up before the macros below
  // replace them.
  h << "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#define __near\n";
  h << "static const struct { const char *name; unsigned address; } tw_names[] = {\n";
  for (const auto& [name, address] : inc.registers) {
    h << "  {\"" << name << "\", " << Hex(address) << "},\n";
  }
  h << "};\n";
  h << kAsmInterpreter;
  for (const auto& [name, address] : inc.registers) {
    h << "#define " << name << " (tw_regs[" << Hex(address) << "])\n";
  }
  for (const auto& [reg, bits] : inc.bits) {
    const auto found = inc.registers.find(reg);
    if (found == inc.registers.end()) {
      continue;
    }
    // Layer k holds the k-th name of every bit.
    std::vector<std::array<std::string, 8>> layers;
    for (const auto& [bit, position] : bits) {
      if (inc.registers.count(bit) != 0) {
        continue;  // a bit named like a register would clash with its macro
      }
      std::size_t layer = 0;
      while (layer < layers.size() && !layers[layer][static_cast<std::size_t>(position)].empty()) {
        ++layer;
      }
      if (layer == layers.size()) {
        layers.emplace_back();
      }
      layers[layer][static_cast<std::size_t>(position)] = bit;
    }
    // The names XC8's headers give where gputils' differ (nT1SYNC on PIC16), in a layer of
    // their own.
    std::array<std::string, 8> renamed;
    for (const auto& [bit, position] : bits) {
      const std::string_view c = output::Xc8BitName(bit, pic18);
      if (c != bit) {
        renamed[static_cast<std::size_t>(position)] = std::string(c);
      }
    }
    if (std::any_of(renamed.begin(), renamed.end(),
                    [](const std::string& b) { return !b.empty(); })) {
      layers.push_back(renamed);
    }
    h << "typedef union {\n";
    for (const auto& layer : layers) {
      h << "  struct {";
      for (const std::string& bit : layer) {
        h << " unsigned char " << bit << " : 1;";
      }
      h << " };\n";
    }
    h << "  unsigned char byte;\n} " << reg << "bits_t;\n";
    h << "#define " << reg << "bits (*(volatile " << reg << "bits_t *)&tw_regs["
      << Hex(found->second) << "])\n";
  }
  h << "#endif\n";
  return h.str();
}

// Runs the program's main in a thread until it enables the interrupts (GIE, its last step),
// reports the registers, presets the ones given before the routine, runs it once and reports
// again. Input lines: "P addr value" (power-on state), "I addr value" (before the routine),
// "R addr" (reported). Output: "S addr value" after the set-up, "A addr value" after the
// routine, "D cycles" of _delay.
constexpr const char* kHarness = R"(#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <unistd.h>
volatile unsigned char tw_regs[0x1000];
unsigned long tw_delay_cycles;
void program_main(void);
void isr(void);
static void *run(void *unused) { (void)unused; program_main(); return 0; }
int main(int argc, char **argv) {
  unsigned gie = 0, presetAt[64], presetValue[64], report[64], presets = 0, reports = 0;
  char kind;
  unsigned a, v;
  (void)argc;
  sscanf(argv[1], "%x", &gie);
  while (scanf(" %c %x", &kind, &a) == 2) {
    if (kind == 'R') { report[reports++] = a; continue; }
    if (scanf(" %x", &v) != 1) return 2;
    if (kind == 'P') tw_regs[a] = (unsigned char)v;
    else { presetAt[presets] = a; presetValue[presets++] = v; }
  }
  pthread_t thread;
  pthread_create(&thread, 0, run, 0);
  while (!(tw_regs[gie] & 0x80)) sched_yield();
  for (unsigned i = 0; i < reports; ++i) printf("S %x %x\n", report[i], tw_regs[report[i]]);
  for (unsigned i = 0; i < presets; ++i) tw_regs[presetAt[i]] = (unsigned char)presetValue[i];
  isr();
  for (unsigned i = 0; i < reports; ++i) printf("A %x %x\n", report[i], tw_regs[report[i]]);
  printf("D %lu\n", tw_delay_cycles);
  fflush(stdout);
  _exit(0);
}
)";

struct HostCase {
  const char* name;
  std::vector<std::string> actions;
};

std::string Printed(const HostCase& c, const std::string& option) {
  return DriverOutput(c.actions, option).output;
}

// What the host run reports: the registers after the set-up and after the routine, and the
// cycles of _delay.
struct HostRun {
  std::map<unsigned, unsigned> setUp, after;
  long long delay = -1;
};

HostRun RunOnHost(const std::filesystem::path& dir, const std::string& command,
                  const std::string& input) {
  std::ofstream(dir / "input.txt") << input;
  const CommandResult ran = RunCommand(command);
  HostRun run;
  std::istringstream lines(ran.output);
  char kind;
  unsigned a, v;
  while (lines >> kind) {
    if (kind == 'D') {
      lines >> std::dec >> run.delay;
      continue;
    }
    lines >> std::hex >> a >> v;
    (kind == 'S' ? run.setUp : run.after)[a] = v;
  }
  return run;
}

// gpsim's register values at `start` (the power-on state) and at `idle` (after the set-up).
bool ReadOnGpsim(const std::string& program, const std::vector<unsigned>& addresses,
                 const std::filesystem::path& dir, std::vector<unsigned>& powerOn,
                 std::vector<unsigned>& setUp, std::string& failure) {
  const GpsimRun assembled = AssembleAndRun(dir, "program", program, {"start"}, 1, 1000);
  if (!assembled.ok) {
    failure = assembled.diagnostics;
    return false;
  }
  std::ofstream stc(dir / "read.stc");
  stc << "load program.cod\nbreak e start\nbreak e idle\n";
  for (int pass = 0; pass < 2; ++pass) {
    stc << "run\n";
    for (unsigned address : addresses) {
      stc << "reg(" << Hex(address) << ")\n";
    }
  }
  stc << "quit\n";
  stc.close();
  const CommandResult read = RunCommand("cd " + ShellQuote(dir.string()) +
                                        " && timeout 60 gpsim -i -S disable read.stc < /dev/null");
  static const std::regex value(R"(\] = \$([0-9a-f]+) =)");
  std::vector<unsigned> values;
  std::istringstream lines(read.output);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, value)) {
      values.push_back(static_cast<unsigned>(std::stoul(m[1].str(), nullptr, 16)));
    }
  }
  if (values.size() != 2 * addresses.size()) {
    failure = "gpsim gave " + std::to_string(values.size()) + " register values\n" + read.output;
    return false;
  }
  powerOn.assign(values.begin(), values.begin() + static_cast<long>(addresses.size()));
  setUp.assign(values.begin() + static_cast<long>(addresses.size()), values.end());
  return true;
}

const std::vector<HostCase>& Cases() {
  static const std::vector<HostCase> cases = {
      {"pic16 timer0 defaults", {}},
      {"pic16 timer0 1:4 preload 6 ISR cycles",
       {"--fosc4", "on", "--prescaler", "1:4", "--preload", "6", "--isr-overhead", "20"}},
      {"pic16 timer1 preload 65036", {"--timer", "1", "--fosc4", "on", "--preload", "65036"}},
      {"pic16 timer1 1:8 external", {"--timer", "1", "--prescaler", "1:8", "--preload", "3036"}},
      {"pic16 timer2 1:4 1:5 PR2 250",
       {"--timer", "2", "--prescaler", "1:4", "--postscaler", "1:5", "--preload", "250"}},
      {"pic18 timer0 8-bit preload 6", {"--series", "18", "--fosc4", "on", "--preload", "6"}},
      {"pic18 timer0 16-bit preload 65280 (carry)",
       {"--mode", "16", "--fosc4", "on", "--preload", "65280"}},
      {"pic18 timer0 16-bit 1:8 preload 4660",
       {"--mode", "16", "--fosc4", "on", "--prescaler", "1:8", "--preload", "4660"}},
      {"pic18 timer1 preload 65535 (carry)",
       {"--series", "18", "--timer", "1", "--fosc4", "on", "--preload", "65500"}},
      {"pic18 timer2 PR2 0 (off)", {"--series", "18", "--timer", "2", "--postscaler", "1:3"}},
      {"pic18 timer3 1:2 preload 61440 timeout 9",
       {"--timer", "3", "--fosc4", "on", "--prescaler", "1:2", "--preload", "61440",
        "--isr-timeout", "9"}},
  };
  return cases;
}

TEST(Xc8OnTheHost, WritesWhatTheAssemblerProgramWrites) {
  if (!SimulatorAvailable() || RunCommand("command -v cc").status != 0) {
    GTEST_SKIP() << "gputils/gpsim or a host C compiler not installed: the XC8 programs are not "
                    "run on a simulated chip";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tw-xc8-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  std::ofstream(root / "harness.c") << kHarness;
  for (const char* device : {"16f877a", "18f4520"}) {
    const std::string inc = std::string("/usr/share/gputils/header/p") + device + ".inc";
    std::filesystem::create_directories(root / device);
    std::ofstream(root / device / "xc.h")
        << HostHeader(ReadIncludeFile(inc), inc, device[0] == '1' && device[1] == '8');
  }

  for (std::size_t i = 0; i < Cases().size(); ++i) {
    const HostCase& c = Cases()[i];
    SCOPED_TRACE(c.name);
    std::string refused;
    const core::CalculatorInputs in = InputsAfter(c.actions, refused);
    ASSERT_EQ(refused, "");
    const chip::ProgramPlan plan = chip::PlanProgram(in);
    const IncludeFile inc = ReadIncludeFile(std::string("/usr/share/gputils/header/p") +
                                            (plan.pic16 ? "16f877a" : "18f4520") + ".inc");
    const auto address = [&inc](std::string_view name) {
      const auto found = inc.registers.find(std::string(name));
      EXPECT_NE(found, inc.registers.end()) << name;
      return found == inc.registers.end() ? 0u : found->second;
    };

    // The registers the programs touch: the listing's, the interrupt ones, RB0's.
    const output::InterruptSource source = output::InterruptSourceOf(plan.pic16, plan.timer);
    std::vector<std::string> names = {"TRISB", plan.pic16 ? "PORTB" : "LATB", "INTCON",
                                      std::string(source.flagRegister),
                                      std::string(source.enableRegister)};
    for (const output::RegisterWrite& w : output::TimerSetup(in)) {
      if (std::find(names.begin(), names.end(), w.reg) == names.end()) {
        names.emplace_back(w.reg);
      }
    }
    std::vector<unsigned> addresses;
    for (const std::string& name : names) {
      addresses.push_back(address(name));
    }

    const std::filesystem::path dir = root / std::to_string(i);
    std::filesystem::create_directories(dir);
    std::vector<unsigned> powerOn, onChip;
    std::string failure;
    ASSERT_TRUE(ReadOnGpsim(Printed(c, "--program asm"), addresses, dir, powerOn, onChip, failure))
        << failure;

    std::ofstream(dir / "program.c") << Printed(c, "--program xc8");
    const std::string build =
        "cd " + ShellQuote(dir.string()) + " && cc -std=gnu11 -O0 -I" +
        ShellQuote((root / (plan.pic16 ? "16f877a" : "18f4520")).string()) +
        " -Dmain=program_main -c program.c && cc -std=gnu11 -c ../harness.c && "
        "cc program.o harness.o -pthread -o host";
    const CommandResult built = RunCommand(build);
    ASSERT_EQ(built.status, 0) << build << "\n" << built.output;

    // Three counts after the overflow, the flag raised: the routine's state at its entry.
    const unsigned counterLow = address(plan.pic16 && plan.timer == 0 ? "TMR0"
                                        : plan.timer == 0             ? "TMR0L"
                                        : plan.timer == 1             ? "TMR1L"
                                        : plan.timer == 3             ? "TMR3L"
                                                                      : "TMR2");
    std::ostringstream input;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
      input << "P " << std::hex << addresses[k] << " " << powerOn[k] << "\n";
      input << "R " << std::hex << addresses[k] << "\n";
    }
    const unsigned flagAddress = address(source.flagRegister);
    std::map<unsigned, unsigned> before;
    if (plan.reload != chip::Reload::None) {
      before[counterLow] = 3;
      if (plan.wide) {
        before[address(plan.timer == 0 ? "TMR0H" : plan.timer == 1 ? "TMR1H" : "TMR3H")] = 0;
      }
    }
    const std::string runCommand =
        "cd " + ShellQuote(dir.string()) + " && ./host " + Hex(address("INTCON")) + " < input.txt";
    const HostRun first = RunOnHost(dir, runCommand, input.str());
    std::map<unsigned, unsigned> setUp = first.setUp;
    // The set-up leaves every control register as the assembler program leaves it on gpsim (the
    // counters run on there, and the flags with them).
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (IsCounterRegister(names[k]) || names[k] == source.flagRegister) {
        continue;
      }
      const unsigned mask = names[k] == "INTCON" ? 0xF8 : 0xFF;
      EXPECT_EQ(setUp[addresses[k]] & mask, onChip[k] & mask) << names[k] << " after the set-up";
    }
    // And the counters hold the listing's preload.
    for (const output::RegisterWrite& w : output::TimerSetup(in)) {
      if (w.bit.empty()) {
        EXPECT_EQ(setUp[address(w.reg)], w.value) << w.reg;
      }
    }

    // The routine, from the state after the set-up with the counter three counts on and the
    // flag raised: it keeps the period as the assembler routine does, clears the flag, toggles
    // RB0 and spends the ISR cycles.
    std::ostringstream withPreset;
    withPreset << input.str();
    for (const auto& [a, v] : before) {
      withPreset << "I " << std::hex << a << " " << v << "\n";
    }
    const int flagBit = [&] {
      for (const auto& [bit, position] : inc.bits.at(std::string(source.flagRegister))) {
        if (bit == source.flagBit) {
          return position;
        }
      }
      return -1;
    }();
    withPreset << "I " << std::hex << flagAddress << " " << (setUp[flagAddress] | (1u << flagBit))
               << "\n";
    const HostRun second = RunOnHost(dir, runCommand, withPreset.str());
    std::map<unsigned, unsigned> after = second.after;
    const long long delay = second.delay;
    EXPECT_EQ(delay, plan.userCycles) << "cycles spent where the user's code runs";
    EXPECT_EQ(after[flagAddress] & (1u << flagBit), 0u) << "the flag is cleared";
    const unsigned rb0 = address(plan.pic16 ? "PORTB" : "LATB");
    EXPECT_EQ(after[rb0] & 1u, (setUp[rb0] & 1u) ^ 1u) << "RB0 toggles";
    if (plan.reload != chip::Reload::None) {
      const long long count =
          plan.reload == chip::Reload::Add ? (3 + plan.reloadValue) % plan.range : plan.reloadValue;
      long long value = after[counterLow];
      if (plan.wide) {
        value += 256LL * after[address(plan.timer == 0   ? "TMR0H"
                                       : plan.timer == 1 ? "TMR1H"
                                                         : "TMR3H")];
      }
      EXPECT_EQ(value, count) << "the counter after the routine";
    }
    // Nothing else changes.
    for (std::size_t k = 0; k < names.size(); ++k) {
      const unsigned a = addresses[k];
      if (IsCounterRegister(names[k]) || a == flagAddress || a == rb0) {
        continue;
      }
      EXPECT_EQ(after[a], setUp[a]) << names[k] << " is not the routine's to change";
    }
    std::cout << c.name << ": set-up and routine as on the chip\n";
  }
  CleanUp(root);
}

// The PWM programs' main loops for ever once the module is in PWM mode (CCPxM3:CCPxM2 = 11, its
// last write): the harness waits for that, then reports the registers.
constexpr const char* kPwmHarness = R"(#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <unistd.h>
volatile unsigned char tw_regs[0x1000];
unsigned long tw_delay_cycles;
void program_main(void);
static void *run(void *unused) { (void)unused; program_main(); return 0; }
int main(int argc, char **argv) {
  unsigned control = 0, report[64], reports = 0, a, v;
  char kind;
  (void)argc;
  sscanf(argv[1], "%x", &control);
  while (scanf(" %c %x", &kind, &a) == 2) {
    if (kind == 'R') { report[reports++] = a; continue; }
    if (scanf(" %x", &v) != 1) return 2;
    tw_regs[a] = (unsigned char)v;
  }
  pthread_t thread;
  pthread_create(&thread, 0, run, 0);
  while ((tw_regs[control] & 0x0C) != 0x0C) sched_yield();
  for (unsigned i = 0; i < reports; ++i) printf("S %x %x\n", report[i], tw_regs[report[i]]);
  fflush(stdout);
  _exit(0);
}
)";

TEST(Xc8OnTheHost, PwmSetUpLeavesTheRegistersAsTheAssemblerProgram) {
  if (!SimulatorAvailable() || RunCommand("command -v cc").status != 0) {
    GTEST_SKIP() << "gputils/gpsim or a host C compiler not installed: the XC8 programs are not "
                    "run on a simulated chip";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tw-xc8-pwm-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  std::ofstream(root / "harness.c") << kPwmHarness;
  struct PwmHostCase {
    const char* device;
    const char* module;
    const char* frequency;
    const char* duty;
    int timer = 2;
  };
  // gpsim's PIC16F690 cannot run its PWM (see PwmOnChipTest), so it is not among them.
  const PwmHostCase cases[] = {
      {"PIC16F877A", "CCP1", "20kHz", "25%"},
      {"PIC16F877A", "CCP2", "1300Hz", "1023"},
      {"PIC18F4520", "CCP1", "5kHz", "75%"},
      {"PIC16F628A", "CCP1", "10kHz", "40%"},
      {"PIC16F1825", "CCP3", "310Hz", "50%"},
      {"PIC18F26K22", "CCP4", "25kHz", "3"},
      // Timer4 and Timer6 chosen in CCPTMRS, CCPTMRS0 and CCPTMRS1.
      {"PIC16F1825", "CCP1", "10kHz", "30%", 4},
      {"PIC18F26K22", "CCP2", "5kHz", "20%", 6},
      {"PIC18F26K22", "CCP5", "40kHz", "70%", 4},
  };
  for (const PwmHostCase& c : cases) {
    const std::string t = std::to_string(c.timer);
    SCOPED_TRACE(std::string(c.device) + " " + c.module + " Timer" + t);
    const std::vector<std::string> args = {"--device",        c.device,    "--preset",    "20 MHz",
                                           "--pwm-frequency", c.frequency, "--pwm-duty",  c.duty,
                                           "--pwm-module",    c.module,    "--pwm-timer", t};
    std::string lower = std::string(c.device).substr(3);
    for (char& ch : lower) {
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    const std::string incPath = "/usr/share/gputils/header/p" + lower + ".inc";
    const IncludeFile inc = ReadIncludeFile(incPath);
    const std::filesystem::path dir = root / (lower + c.module);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "xc.h") << HostHeader(inc, incPath, lower.starts_with("18"));
    const std::string n(c.module + 3);
    const devices::Device* device = devices::FindDevice(c.device);
    ASSERT_NE(device, nullptr);
    std::string tris;
    std::string select;
    for (const devices::CcpModule& m : devices::CcpModules(*device)) {
      if (m.name == c.module) {
        tris = m.Tris();
        select = m.timerSelect;
      }
    }
    std::vector<std::string> names = {"PR" + t, "CCPR" + n + "L", "CCP" + n + "CON",
                                      "T" + t + "CON", tris};
    if (c.timer != 2) {
      names.push_back(select);
    }
    std::vector<unsigned> addresses;
    for (const std::string& name : names) {
      ASSERT_EQ(inc.registers.count(name), 1u) << name;
      addresses.push_back(inc.registers.at(name));
    }
    std::vector<unsigned> powerOn, onChip;
    std::string failure;
    ASSERT_TRUE(ReadOnGpsim(DriverOutput(args, "--pwm-program asm").output, addresses, dir, powerOn,
                            onChip, failure))
        << failure;
    std::ofstream(dir / "program.c") << DriverOutput(args, "--pwm-program xc8").output;
    const std::string build = "cd " + ShellQuote(dir.string()) +
                              " && cc -std=gnu11 -O0 -I. -Dmain=program_main -c program.c && "
                              "cc -std=gnu11 -c ../harness.c && cc program.o harness.o -pthread "
                              "-o host";
    const CommandResult built = RunCommand(build);
    ASSERT_EQ(built.status, 0) << build << "\n" << built.output;
    std::ostringstream input;
    for (std::size_t k = 0; k < addresses.size(); ++k) {
      input << "P " << std::hex << addresses[k] << " " << powerOn[k] << "\n";
      input << "R " << std::hex << addresses[k] << "\n";
    }
    HostRun run = RunOnHost(dir,
                            "cd " + ShellQuote(dir.string()) + " && timeout 10 ./host " +
                                Hex(addresses[2]) + " < input.txt",
                            input.str());
    for (std::size_t k = 0; k < names.size(); ++k) {
      EXPECT_EQ(run.setUp[addresses[k]], onChip[k]) << names[k] << " after the set-up";
    }
  }
  CleanUp(root);
}

}  // namespace
}  // namespace tw::hardware
