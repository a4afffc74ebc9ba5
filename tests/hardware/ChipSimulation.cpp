#include "ChipSimulation.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace tw::hardware {

namespace {

// Where each timer raises its interrupt, and whether the peripheral enable must be on too.
struct InterruptSource {
  const char* flagRegister;
  const char* flagBit;
  const char* enableRegister;
  const char* enableBit;
  bool peripheral;
};

InterruptSource SourceOf(Chip chip, int timer) {
  if (chip == Chip::Pic16F877A) {
    switch (timer) {
      case 0:
        return {"INTCON", "T0IF", "INTCON", "T0IE", false};
      case 1:
        return {"PIR1", "TMR1IF", "PIE1", "TMR1IE", true};
      default:
        return {"PIR1", "TMR2IF", "PIE1", "TMR2IE", true};
    }
  }
  switch (timer) {
    case 0:
      return {"INTCON", "TMR0IF", "INTCON", "TMR0IE", false};
    case 1:
      return {"PIR1", "TMR1IF", "PIE1", "TMR1IE", true};
    case 2:
      return {"PIR1", "TMR2IF", "PIE1", "TMR2IE", true};
    default:
      return {"PIR2", "TMR3IF", "PIE2", "TMR3IE", true};
  }
}

// Bank selection on the mid-range chip; the PIC18 reaches every special register through the
// access bank.
class Emitter {
 public:
  explicit Emitter(Chip chip) : pic16_(chip == Chip::Pic16F877A) {}

  void Line(const std::string& text) { out_ << "        " << text << "\n"; }
  void Label(const std::string& name) { out_ << name << ":\n"; }

  void Bit(const char* op, const std::string& reg, const std::string& bit) {
    Select(reg);
    Line(std::string(op) + " " + reg + ", " + bit + Access());
  }

  // `label` names the instruction that does the write, so a breakpoint there stops just
  // before the register changes.
  void Write(const std::string& reg, unsigned value, const std::string& label) {
    Select(reg);
    char literal[16];
    std::snprintf(literal, sizeof literal, "0x%02X", value);
    Line(std::string("movlw ") + literal);
    if (!label.empty()) {
      Label(label);
    }
    Line("movwf " + reg + Access());
  }

  void Assign(const Assignment& a, const std::string& label) {
    if (a.bit.empty()) {
      Write(a.reg, a.value, label);
    } else {
      Bit(a.value != 0 ? "bsf" : "bcf", a.reg, a.bit);
    }
  }

  std::string Text() const { return out_.str(); }

 private:
  void Select(const std::string& reg) {
    if (pic16_) {
      Line("banksel " + reg);
    }
  }
  std::string Access() const { return pic16_ ? "" : ", ACCESS"; }

  bool pic16_;
  std::ostringstream out_;
};

// The index of the last counter write, -1 when there is none.
int LastCounterWrite(const std::vector<Assignment>& assignments) {
  int last = -1;
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    if (assignments[i].bit.empty() && IsCounterRegister(assignments[i].reg)) {
      last = static_cast<int>(i);
    }
  }
  return last;
}

void EmitAll(Emitter& out, const std::vector<Assignment>& assignments, const std::string& label) {
  const int last = LastCounterWrite(assignments);
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    out.Assign(assignments[i], static_cast<int>(i) == last ? label : std::string());
  }
}

bool ParseValue(const std::string& text, unsigned& value) {
  int base = 10;
  std::string digits = text;
  if (text.rfind("0x", 0) == 0) {
    base = 16;
    digits = text.substr(2);
  } else if (text.rfind("0b", 0) == 0) {
    base = 2;
    digits = text.substr(2);
  }
  if (digits.empty()) {
    return false;
  }
  std::size_t used = 0;
  try {
    const unsigned long parsed = std::stoul(digits, &used, base);
    value = static_cast<unsigned>(parsed);
    return used == digits.size() && parsed <= 255;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string_view ChipName(Chip chip) {
  return chip == Chip::Pic16F877A ? "PIC16F877A" : "PIC18F4520";
}

ParsedListing ParseMikroCListing(std::string_view text) {
  // NAME or NAME.BIT, "=", the value, ";", then at most a comment.
  static const std::regex assignment(R"(^([A-Z][A-Z0-9_]*)(?:\.([A-Z][A-Z0-9_]*))?\s*=\s*)"
                                     R"(([0-9A-Za-z]+);\s*(?://.*)?$)");
  ParsedListing parsed;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    } else {
      parsed.errors.push_back("line " + std::to_string(number) + " does not end in CR LF");
    }
    const bool comment = line.rfind("//", 0) == 0;
    const std::string body = comment ? line.substr(2) : line;
    std::smatch m;
    if (!std::regex_match(body, m, assignment)) {
      if (comment) {
        parsed.comments.push_back(body);
      } else if (!line.empty()) {
        parsed.errors.push_back("line " + std::to_string(number) + ": " + line);
      }
      continue;
    }
    Assignment a{m[1].str(), m[2].str(), 0};
    const bool bit = !a.bit.empty();
    if (!ParseValue(m[3].str(), a.value) || (bit && a.value > 1)) {
      parsed.errors.push_back("line " + std::to_string(number) + ": bad value in " + line);
      continue;
    }
    (comment ? parsed.described : parsed.loaded).push_back(a);
  }
  if (!text.empty() && text.back() != '\n') {
    parsed.errors.push_back("no line break after line " + std::to_string(number));
  }
  return parsed;
}

bool IsCounterRegister(std::string_view reg) {
  static constexpr std::array<std::string_view, 7> kCounters = {"TMR0",  "TMR0H", "TMR0L", "TMR1H",
                                                                "TMR1L", "TMR3H", "TMR3L"};
  for (std::string_view counter : kCounters) {
    if (reg == counter) {
      return true;
    }
  }
  return false;
}

std::string AssemblerSource(const Program& program) {
  const bool pic16 = program.chip == Chip::Pic16F877A;
  const InterruptSource source = SourceOf(program.chip, program.timer);
  Emitter out(program.chip);
  if (pic16) {
    out.Line("list p=16f877a");
    out.Line("#include <p16f877a.inc>");
    out.Line("__config _HS_OSC & _WDT_OFF & _LVP_OFF & _PWRTE_OFF");
    out.Line("errorlevel -302");  // the bank is selected before every access
  } else {
    out.Line("list p=18f4520");
    out.Line("#include <p18f4520.inc>");
    out.Line("CONFIG OSC=HS, WDT=OFF, LVP=OFF, PBADEN=OFF");
  }
  out.Line("org 0x0000");
  out.Line("goto start");
  out.Line(pic16 ? "org 0x0004" : "org 0x0008");
  out.Label("isr");
  out.Bit("bcf", source.flagRegister, source.flagBit);
  EmitAll(out, program.reload, "reload_write");
  out.Line("retfie");

  out.Label("start");
  EmitAll(out, program.setup, "setup_write");
  out.Bit("bcf", source.flagRegister, source.flagBit);
  out.Bit("bsf", source.enableRegister, source.enableBit);
  if (source.peripheral) {
    out.Bit("bsf", "INTCON", "PEIE");
  }
  out.Bit("bsf", "INTCON", "GIE");
  out.Label("idle");
  out.Line(pic16 ? "goto idle" : "bra idle");
  out.Line("end");
  return out.Text();
}

std::vector<ChipEvent> ParseSimulatorLog(std::string_view log, bool hasReload, bool hasSetup) {
  std::vector<ChipEvent::Kind> byBreakpoint = {ChipEvent::Kind::Interrupt};
  if (hasReload) {
    byBreakpoint.push_back(ChipEvent::Kind::Reload);
  }
  if (hasSetup) {
    byBreakpoint.push_back(ChipEvent::Kind::Setup);
  }
  static const std::regex execution(R"(^(\d+): \S+ Execution at )");
  static const std::regex cycles(R"(gpsim> (\d+) = 0x[0-9A-Fa-f]+)");

  std::vector<ChipEvent> events;
  bool pending = false;
  ChipEvent::Kind kind = ChipEvent::Kind::Limit;
  std::istringstream lines{std::string(log)};
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, execution)) {
      const std::size_t index = std::stoul(m[1].str());
      kind = index < byBreakpoint.size() ? byBreakpoint[index] : ChipEvent::Kind::Limit;
      pending = true;
    } else if (line.find("cycle break:") != std::string::npos) {
      kind = ChipEvent::Kind::Limit;
      pending = true;
    } else if (pending && std::regex_search(line, m, cycles)) {
      events.push_back({kind, std::stoll(m[1].str())});
      pending = false;
    }
  }
  return events;
}

Simulation Simulate(const Program& program, int stops, long long cycleLimit,
                    const std::filesystem::path& workDir) {
  Simulation sim;
  const std::filesystem::path source = workDir / "listing.asm";
  const std::filesystem::path script = workDir / "run.stc";
  std::ofstream(source) << AssemblerSource(program);

  // Absolute mode gives the .cod file that gpsim takes the program and the labels from.
  const std::string assemble = "cd " + ShellQuote(workDir.string()) + " && gpasm listing.asm";
  const CommandResult assembled = RunCommand(assemble);
  if (assembled.status != 0) {
    sim.diagnostics = assemble + "\n" + assembled.output + "\n" + AssemblerSource(program);
    return sim;
  }

  const bool hasReload = LastCounterWrite(program.reload) >= 0;
  const bool hasSetup = LastCounterWrite(program.setup) >= 0;
  std::ofstream stc(script);
  stc << "load listing.cod\n";
  stc << "break e isr\n";
  if (hasReload) {
    stc << "break e reload_write\n";
  }
  if (hasSetup) {
    stc << "break e setup_write\n";
  }
  // One cycle break for every stop, so that a timer that never interrupts still ends the run.
  for (int i = 0; i < stops; ++i) {
    stc << "break c " << cycleLimit + i << "\n";
  }
  for (int i = 0; i < stops; ++i) {
    stc << "run\ncycles\n";
  }
  stc << "quit\n";
  stc.close();

  const std::string simulate = "cd " + ShellQuote(workDir.string()) +
                               " && timeout 60 gpsim -i -S disable run.stc < /dev/null";
  const CommandResult ran = RunCommand(simulate);
  sim.events = ParseSimulatorLog(ran.output, hasReload, hasSetup);
  sim.ran = ran.status == 0;
  if (!sim.ran || sim.events.empty()) {
    sim.ran = false;
    sim.diagnostics = simulate + "\n" + ran.output;
  }
  return sim;
}

bool SimulatorAvailable() {
  return RunCommand("command -v gpasm && command -v gpsim").status == 0;
}

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ShellQuote(std::string_view argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  return quoted;
}

}  // namespace tw::hardware
