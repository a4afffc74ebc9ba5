#include "ChipSimulation.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "output/ProgramSetup.h"

namespace tw::hardware {

namespace {

using output::InterruptSource;

InterruptSource SourceOf(Chip chip, int timer) {
  return output::InterruptSourceOf(chip == Chip::Pic16F877A, timer);
}

// Bank selection on the mid-range chip; the PIC18 reaches every special register through the
// access bank.
class Emitter {
 public:
  explicit Emitter(Chip chip) : pic16_(chip == Chip::Pic16F877A) {}

  void Line(const std::string& text) { out_ << "        " << text << "\n"; }
  void Label(const std::string& name) { out_ << name << ":\n"; }

  void Bit(const char* op, std::string_view reg, std::string_view bit) {
    Select(std::string(reg));
    Line(std::string(op) + " " + std::string(reg) + ", " + std::string(bit) + Access());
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

std::vector<Stop> ParseStops(std::string_view log) {
  static const std::regex execution(R"(^(\d+): \S+ Execution at )");
  static const std::regex cycles(R"(gpsim> (\d+) = 0x[0-9A-Fa-f]+)");
  std::vector<Stop> stops;
  bool pending = false;
  int breakpoint = -1;
  std::istringstream lines{std::string(log)};
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, m, execution)) {
      breakpoint = std::stoi(m[1].str());
      pending = true;
    } else if (line.find("cycle break:") != std::string::npos) {
      breakpoint = -1;
      pending = true;
    } else if (pending && std::regex_search(line, m, cycles)) {
      stops.push_back({breakpoint, std::stoll(m[1].str())});
      pending = false;
    }
  }
  return stops;
}

std::vector<ChipEvent> ParseSimulatorLog(std::string_view log, bool hasReload, bool hasSetup) {
  std::vector<ChipEvent::Kind> byBreakpoint = {ChipEvent::Kind::Interrupt};
  if (hasReload) {
    byBreakpoint.push_back(ChipEvent::Kind::Reload);
  }
  if (hasSetup) {
    byBreakpoint.push_back(ChipEvent::Kind::Setup);
  }
  std::vector<ChipEvent> events;
  for (const Stop& stop : ParseStops(log)) {
    const auto index = static_cast<std::size_t>(stop.breakpoint);
    const ChipEvent::Kind kind = stop.breakpoint >= 0 && index < byBreakpoint.size()
                                     ? byBreakpoint[index]
                                     : ChipEvent::Kind::Limit;
    events.push_back({kind, stop.cycle});
  }
  return events;
}

GpsimRun AssembleAndRun(const std::filesystem::path& dir, const std::string& name,
                        const std::string& source, const std::vector<std::string>& labels,
                        int stops, long long cycleLimit) {
  GpsimRun run;
  std::ofstream(dir / (name + ".asm")) << source;
  const std::string assemble = "cd " + ShellQuote(dir.string()) + " && gpasm " + name + ".asm";
  const CommandResult assembled = RunCommand(assemble);
  if (assembled.status != 0) {
    run.diagnostics = assemble + "\n" + assembled.output + "\n" + source;
    return run;
  }
  std::ofstream stc(dir / "run.stc");
  stc << "load " << name << ".cod\n";
  for (const std::string& label : labels) {
    stc << "break e " << label << "\n";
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
  const std::string simulate =
      "cd " + ShellQuote(dir.string()) + " && timeout 60 gpsim -i -S disable run.stc < /dev/null";
  const CommandResult ran = RunCommand(simulate);
  run.log = ran.output;
  run.ok = ran.status == 0;
  if (!run.ok) {
    run.diagnostics = simulate + "\n" + ran.output;
  }
  return run;
}

Simulation Simulate(const Program& program, int stops, long long cycleLimit,
                    const std::filesystem::path& workDir) {
  Simulation sim;
  const bool hasReload = LastCounterWrite(program.reload) >= 0;
  const bool hasSetup = LastCounterWrite(program.setup) >= 0;
  std::vector<std::string> labels = {"isr"};
  if (hasReload) {
    labels.push_back("reload_write");
  }
  if (hasSetup) {
    labels.push_back("setup_write");
  }
  const GpsimRun ran =
      AssembleAndRun(workDir, "listing", AssemblerSource(program), labels, stops, cycleLimit);
  sim.events = ParseSimulatorLog(ran.log, hasReload, hasSetup);
  sim.ran = ran.ok && !sim.events.empty();
  if (!sim.ran) {
    sim.diagnostics = ran.diagnostics.empty() ? ran.log : ran.diagnostics;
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
