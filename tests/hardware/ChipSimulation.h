#pragma once

// Runs a register listing on a simulated chip: the mikroC listing becomes a gpasm program whose
// interrupt routine reloads the timer registers the listing loads, gpsim runs it, and the
// simulator's cycle counter is read at every interrupt and at every reload.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::hardware {

enum class Chip { Pic16F877A, Pic18F4520 };

std::string_view ChipName(Chip chip);

// One assignment of the listing: a whole register ("TMR0 = 6;") or one bit of it
// ("OPTION_REG.PSA  = 0;").
struct Assignment {
  std::string reg;
  std::string bit;  // empty for a whole register
  unsigned value = 0;
};

struct ParsedListing {
  std::vector<std::string> comments;  // comment lines, without the leading "//"
  std::vector<Assignment> loaded;     // the lines that load a register or a bit, in order
  std::vector<Assignment> described;  // bit assignments inside comment lines (Timer2)
  std::vector<std::string> errors;    // lines that are neither, each with its line number
};

// Reads a listing in the mikroC syntax ("//" comments, "=", ";" after every value, "0x" and
// "0b" literals). Anything else is reported in `errors`, so the listing's syntax is checked too.
ParsedListing ParseMikroCListing(std::string_view text);

// The registers that hold the count itself (TMR0, TMRxH, TMRxL): the interrupt routine writes
// them again; control registers and PR2 keep their value.
bool IsCounterRegister(std::string_view reg);

struct Program {
  Chip chip = Chip::Pic16F877A;
  int timer = 0;
  std::vector<Assignment> setup;   // run once after reset, in order
  std::vector<Assignment> reload;  // run by the interrupt routine, after clearing the flag
};

// The gpasm source. Labels: `isr` at the interrupt vector, `reload_write` at the instruction
// that writes the last counter register in the routine, `setup_write` at the one that writes it
// in the setup (both only where there is such a write). Values are written in hexadecimal,
// since gpasm's default radix is hexadecimal.
std::string AssemblerSource(const Program& program);

struct ChipEvent {
  enum class Kind { Interrupt, Reload, Setup, Limit };
  Kind kind;
  long long cycle;  // gpsim's cycle counter just before the instruction at the label runs
};

// Reads gpsim's console for the breakpoints that AssemblerSource's labels get, set in the order
// interrupt, reload (if any), setup (if any), then the cycle limits.
std::vector<ChipEvent> ParseSimulatorLog(std::string_view log, bool hasReload, bool hasSetup);

// A stop of gpsim: the index of the label breakpoint it hit, in the order the labels were
// given, or -1 for the cycle limit; and the cycle counter just before that instruction runs.
struct Stop {
  int breakpoint;
  long long cycle;
};

// Reads gpsim's console for the stops of a script of "run" and "cycles" commands.
std::vector<Stop> ParseStops(std::string_view log);

struct GpsimRun {
  bool ok = false;          // assembled and simulated
  std::string diagnostics;  // the commands and their output when not
  std::string log;          // gpsim's console
};

// Assembles `source` as `name`.asm in `dir` (absolute mode, for the .cod file with the labels)
// and runs it on gpsim with an execution breakpoint at each label, until `stops` stops or the
// cycle counter reaches `cycleLimit`.
GpsimRun AssembleAndRun(const std::filesystem::path& dir, const std::string& name,
                        const std::string& source, const std::vector<std::string>& labels,
                        int stops, long long cycleLimit);

struct Simulation {
  bool ran = false;
  std::string diagnostics;  // the command and its output when something went wrong
  std::vector<ChipEvent> events;
};

// Assembles and runs the program in `workDir` until `stops` breakpoints have been hit or the
// cycle counter reaches `cycleLimit`.
Simulation Simulate(const Program& program, int stops, long long cycleLimit,
                    const std::filesystem::path& workDir);

// True when gpasm and gpsim can be run.
bool SimulatorAvailable();

struct CommandResult {
  int status = -1;
  std::string output;  // standard output and standard error
};

CommandResult RunCommand(const std::string& command);

// The argument quoted for the shell.
std::string ShellQuote(std::string_view argument);

}  // namespace tw::hardware
