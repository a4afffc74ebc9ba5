#include "output/Program.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "chip/ChipModel.h"
#include "chip/ProgramPlan.h"
#include "core/NumberFormat.h"
#include "devices/Devices.h"
#include "output/ConfigurationNames.h"
#include "output/ProgramSetup.h"
#include "output/Xc8Names.h"

namespace tw::output {

namespace {

using chip::ProgramPlan;
using chip::Reload;

// The counter registers the routine reloads, high byte first; the control register and the bit
// that stops the timer while a 16-bit count is added to.
struct Counter {
  std::string_view high, low, control, on;
};

// The routine reloads only a timer the device has.
Counter CounterOf(const ProgramPlan& plan, const core::CalculatorInputs& in) {
  const devices::DeviceTimer& t = *chip::ProgramDevice(in).timer(plan.timer);
  // In 8-bit mode TMR0H plays no part.
  return {plan.wide ? t.counterHigh : std::string_view{}, t.counterLow, t.control, t.on};
}

std::string Hex(long long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02llX", value & 0xFF);
  return text;
}

std::string Hex16(long long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04llX", value & 0xFFFF);
  return text;
}

std::string Grouped(double value) {
  return core::FormatPattern(value, "#,###,###,##0.###");
}

// The pin the routine toggles: RB0, or the device's own.
struct Pin {
  char port = 'B';
  int bit = 0;
  devices::BitRef analog;  // its analog select, where it is an analog input at reset
  std::string Port() const { return std::string("PORT") + port; }
  std::string Latch() const { return std::string("LAT") + port; }
  std::string Tris() const { return std::string("TRIS") + port; }
  std::string Name() const { return std::string("R") + port + std::to_string(bit); }
};

Pin PinOf(const core::CalculatorInputs& in) {
  const devices::Device& device = chip::ProgramDevice(in);
  return {device.togglePort, device.toggleBit, device.analogSelect};
}

// The device's configuration lines for gpasm: one __config per PIC16 word (the word's name only
// where the device has more than one), CONFIG settings on PIC18.
class Assembler;
void EmitDeviceConfiguration(Assembler& a, const devices::Device& device, double hz);

std::string TimerLabel(const ProgramPlan& plan, const core::CalculatorInputs& in) {
  std::string label = "Timer" + std::to_string(plan.timer);
  if (!plan.pic16 && plan.timer == 0) {
    label += in.CounterMode == 0 ? " (8-bit)" : " (16-bit)";
  }
  return label;
}

// What the header says about the settings and the period the chip makes.
std::vector<std::string> Description(const core::CalculatorInputs& in, const ProgramPlan& plan,
                                     const chip::ChipResult& chip) {
  std::vector<std::string> lines;
  lines.push_back(TimerLabel(plan, in) + " on the " + chip.device + " at " +
                  Grouped(in.OscillatorHz) + " Hz, written by Tickwright.");
  const devices::ClockPlan clock = devices::PlanClock(chip::ProgramDevice(in), in.OscillatorHz);
  if (clock.kind == devices::ClockPlan::Kind::Pll) {
    lines.push_back("The configuration runs a crystal of " + Grouped(clock.crystalHz) + " Hz " +
                    (clock.cpuDivider != 0
                         ? "through the 96 MHz PLL divided by " + std::to_string(clock.cpuDivider)
                         : std::string("through the 4x PLL")) +
                    ".");
  }
  std::string settings = "Prescaler 1:" + std::to_string(plan.prescaler);
  if (plan.form == 2) {
    settings += ", postscaler 1:" + std::to_string(plan.postscaler) + ", PR" +
                std::to_string(plan.timer) + " = " + std::to_string(in.Preload);
  } else {
    settings += ", preload " + std::to_string(in.Preload);
  }
  settings += std::string(", clock ") + std::string(chip::ClockName(chip.clock)) + ".";
  lines.push_back(settings);
  if (chip.cycles) {
    lines.push_back("The chip's period: " + Grouped(static_cast<double>(*chip.cycles)) +
                    " instruction cycles (" + Grouped(chip.periodNs.value_or(0)) +
                    " ns); the window shows " + Grouped(chip.shownPeriodNs) + " ns.");
  } else if (chip.periodNs) {
    lines.push_back("The chip's period with such a clock: " + Grouped(*chip.periodNs) + " ns.");
  } else {
    lines.push_back("The chip makes no steady period with these settings.");
  }
  for (const chip::Cause& cause : chip.causes) {
    lines.push_back("- " + cause.text + cause.advice);
  }
  lines.push_back(PinOf(in).Name() + " toggles at every interrupt, so a scope shows the period.");
  return lines;
}

// Writes cycle-exact code: the number of instruction cycles each emitted part takes is the one
// chip/RoutineCycles counts.
class Assembler {
 public:
  Assembler(bool pic16, const devices::Device& device) : pic16_(pic16), device_(device) {}

  void Comment(std::string_view text) {
    out_ << (text.empty() ? ";" : "; " + std::string(text)) << "\n";
  }
  void Blank() { out_ << "\n"; }
  void Label(std::string_view name) { out_ << name << ":\n"; }
  void Op(std::string_view op, std::string_view operands = {}, std::string_view note = {}) {
    std::string line = "        " + std::string(op);
    if (!operands.empty()) {
      line.resize(std::max<std::size_t>(line.size() + 1, 16), ' ');
      line += operands;
    }
    if (!note.empty()) {
      line.resize(std::max<std::size_t>(line.size() + 1, 40), ' ');
      line += "; ";
      line += note;
    }
    out_ << line << "\n";
  }

  // A special register operand: the PIC18 reaches them through the access bank, those of a
  // device below it (the K22's Timer4 to Timer6) through the bank BSR selects.
  std::string F(std::string_view reg, std::string_view rest = {}) const {
    std::string text(reg);
    if (!rest.empty()) {
      text += ", ";
      text += rest;
    }
    if (!pic16_) {
      text += Banked(reg) ? ", BANKED" : ", ACCESS";
    }
    return text;
  }

  bool Banked(std::string_view reg) const { return !pic16_ && !device_.inAccessBank(reg); }

  // Selects the bank of `reg` unless the last selection was for the same register (on PIC18,
  // for a register of the same bank).
  void Bank(std::string_view reg) {
    if (!pic16_ && (!Banked(reg) || (!bank_.empty() &&
                                     *device_.address(reg) >> 8 == *device_.address(bank_) >> 8))) {
      return;
    }
    if (reg != bank_) {
      Op("banksel", reg);
      bank_ = std::string(reg);
    }
  }

  void SetBit(std::string_view reg, std::string_view bit, bool on) {
    Op(on ? "bsf" : "bcf", F(reg, bit));
  }

  void Load(std::string_view reg, long long value, std::string_view note = {}) {
    Op("movlw", Hex(value));
    Op("movwf", F(reg), note);
  }

  // Exactly `cycles` instruction cycles: a two-byte count-down loop and up to four nops. The
  // loop takes 3 x low + 5 cycles, plus 770 for every further pass of the high byte.
  void Delay(long long cycles) {
    if (cycles <= 0) {
      return;
    }
    if (cycles < 8) {
      for (long long i = 0; i < cycles; ++i) {
        Op("nop");
      }
      return;
    }
    const long long passes = (cycles - 8) / 770;
    const long long rest = cycles - 770 * passes;
    const long long low = std::min<long long>((rest - 5) / 3, 256);
    Op("movlw", Hex(low));
    Op("movwf", F("delay_lo"));
    Op("movlw", Hex(passes + 1));
    Op("movwf", F("delay_hi"));
    Label("delay_loop");
    Op("decfsz", F("delay_lo", "F"));
    Op(pic16_ ? "goto" : "bra", "delay_loop");
    Op("decfsz", F("delay_hi", "F"));
    Op(pic16_ ? "goto" : "bra", "delay_loop");
    for (long long i = 0; i < rest - 3 * low - 5; ++i) {
      Op("nop");
    }
  }

  std::string Text() const { return out_.str(); }

 private:
  bool pic16_;
  const devices::Device& device_;
  std::string bank_;
  std::ostringstream out_;
};

void EmitDeviceConfiguration(Assembler& a, const devices::Device& device, double hz) {
  for (const ConfigurationLine& line : AssemblerConfiguration(device, hz)) {
    a.Op(line.directive, line.operands);
  }
}

void EmitAssemblerReload(Assembler& a, const ProgramPlan& plan, const core::CalculatorInputs& in) {
  const Counter c = CounterOf(plan, in);
  const long long v = plan.reloadValue;
  if (plan.bankCycles > 0) {
    a.Op("banksel", c.low, "the counter lies outside the access bank");
  }
  if (plan.reload == Reload::Add) {
    if (!plan.wide) {
      a.Op("movlw", Hex(v), "the preload, plus the 2 counts the write inhibits");
      a.Label("reload_write");
      a.Op("addwf", a.F(c.low, "F"), "added to the running count: no count is lost");
    } else if (plan.timer == 0) {
      a.Op("movf", a.F("TMR0L", "W"), "reading TMR0L latches TMR0H");
      a.Op("addlw", Hex(v), "low byte of " + Hex16(v));
      a.Op("movwf", a.F("reload_lo"));
      a.Op("movlw", Hex(v >> 8), "high byte");
      a.Op("addwfc", a.F("TMR0H", "F"));
      a.Op("movf", a.F("reload_lo", "W"));
      a.Label("reload_write");
      a.Op("movwf", a.F("TMR0L"), "loads both bytes");
    } else {
      a.SetBit(c.control, c.on, false);
      a.Op("movlw", Hex(v), "low byte of " + Hex16(v) + ": the preload and the stopped counts");
      a.Label("reload_write");
      a.Op("addwf", a.F(c.low, "F"));
      if (plan.pic16) {
        a.Op("btfsc", "STATUS, C");
        a.Op("incf", a.F(c.high, "F"));
        a.Op("movlw", Hex(v >> 8), "high byte");
        a.Op("addwf", a.F(c.high, "F"));
      } else {
        a.Op("movlw", Hex(v >> 8), "high byte");
        a.Op("addwfc", a.F(c.high, "F"));
      }
      a.SetBit(c.control, c.on, true);
    }
    return;
  }
  // Reload::Write
  if (!c.high.empty()) {
    a.Op("movlw", Hex(v >> 8));
    a.Op("movwf", a.F(c.high), "high byte first");
  }
  a.Op(
      "movlw", Hex(v),
      plan.externalClock ? "the preload" : "the preload, raised for the cycles since the overflow");
  a.Label("reload_write");
  a.Op("movwf", a.F(c.low));
}

void EmitSetupAssembler(Assembler& a, const std::vector<RegisterWrite>& writes) {
  for (const RegisterWrite& w : writes) {
    a.Bank(w.reg);
    if (w.bit.empty()) {
      a.Load(w.reg, w.value);
    } else {
      a.SetBit(w.reg, w.bit, w.value != 0);
    }
  }
}

std::string AssemblerProgram(const core::CalculatorInputs& in, const ProgramPlan& plan,
                             const chip::ChipResult& chip) {
  const bool pic16 = plan.pic16;
  const devices::Device& d = chip::ProgramDevice(in);
  Assembler a(pic16, d);
  for (const std::string& line : Description(in, plan, chip)) {
    a.Comment(line);
  }
  a.Comment("");
  a.Comment("gpasm (MPASM syntax): gpasm program.asm. pic-as needs instead: #include <xc.inc>,");
  a.Comment("PSECTs for the reset and interrupt vectors (linked with -Wl,-presetVec=0h and");
  a.Comment(std::string("-Wl,-pintVec=") + (pic16 ? "4h" : "8h") +
            ") in place of org, CONFIG lines in place of " + (pic16 ? "__config" : "CONFIG") + ",");
  a.Comment("the variables in a PSECT in place of cblock, and END resetVec.");
  a.Blank();
  a.Op("list", "p=" + std::string(d.processor.substr(1)));
  a.Op("#include", "<" + std::string(d.processor) + ".inc>");
  EmitDeviceConfiguration(a, d, in.OscillatorHz);
  if (!d.bankMessageNote.empty()) {
    a.Op("errorlevel", "-302", d.bankMessageNote);
  }
  a.Blank();
  a.Op("cblock", Hex(d.commonRam), pic16 ? "shared by all banks" : "access bank");
  if (pic16 && !plan.enhanced) {
    a.Op("w_temp");
    a.Op("status_temp");
  } else if (!pic16) {
    a.Op("reload_lo");
  }
  a.Op("delay_lo");
  a.Op("delay_hi");
  a.Op("endc");
  a.Blank();
  a.Op("org", "0x0000");
  a.Op("goto", "start");
  a.Blank();
  const InterruptSource source = InterruptSourceOf(in);
  a.Op("org", pic16 ? "0x0004" : "0x0008");
  a.Label("isr");
  const bool enhanced = plan.enhanced;
  if (enhanced) {
    // The enhanced mid-range saves W, STATUS, BSR and PCLATH itself and restores them at retfie.
    a.Op("movlb", "0", "bank 0: every register the routine uses");
  } else if (pic16) {
    a.Op("movwf", "w_temp");
    a.Op("swapf", "STATUS, W");
    a.Op("clrf", "STATUS", "bank 0: every register the routine uses");
    a.Op("movwf", "status_temp");
  }
  if (plan.reload != Reload::None && plan.available) {
    EmitAssemblerReload(a, plan, in);
  }
  if (plan.available) {
    a.SetBit(source.flagRegister, source.flagBit, false);
  }
  const Pin pin = PinOf(in);
  if (pic16) {
    a.Op("movlw", Hex(1 << pin.bit));
    a.Op("xorwf", pin.Port() + ", F", pin.Name() + " shows the period");
  } else {
    a.Op("btg", a.F(pin.Latch(), std::to_string(pin.bit)), pin.Name() + " shows the period");
  }
  a.Label("user_code");
  if (plan.userCycles > 0) {
    a.Comment("the ISR cycles (timeout + overhead): your own code runs here");
    a.Delay(plan.userCycles);
  }
  a.Label("user_code_end");
  if (enhanced) {
    a.Op("retfie", {}, "W, STATUS and BSR come back from the shadow registers");
  } else if (pic16) {
    a.Op("swapf", "status_temp, W");
    a.Op("movwf", "STATUS");
    a.Op("swapf", "w_temp, F");
    a.Op("swapf", "w_temp, W");
    a.Op("retfie");
  } else {
    a.Op("retfie", "FAST", "W, STATUS and BSR come back from the shadow registers");
  }
  a.Blank();
  a.Label("start");
  a.Bank(pin.Tris());
  a.SetBit(pin.Tris(), std::to_string(pin.bit), false);
  a.Bank(pin.Port());
  a.SetBit(pic16 ? pin.Port() : pin.Latch(), std::to_string(pin.bit), false);
  if (!pin.analog.reg.empty()) {
    a.Bank(pin.analog.reg);
    a.SetBit(pin.analog.reg, pin.analog.bit, false);
  }
  if (plan.available) {
    a.Comment("the listing's registers");
    EmitSetupAssembler(a, TimerSetup(in));
    a.Comment("interrupts");
    a.Bank(source.flagRegister);
    a.SetBit(source.flagRegister, source.flagBit, false);
    a.Bank(source.enableRegister);
    a.SetBit(source.enableRegister, source.enableBit, true);
    a.Bank("INTCON");
    if (source.peripheral) {
      a.SetBit("INTCON", "PEIE", true);
    }
    a.SetBit("INTCON", "GIE", true);
  }
  a.Label("idle");
  a.Op(pic16 ? "goto" : "bra", "idle");
  a.Blank();
  a.Op("end");
  return a.Text();
}

// XC8 C: the same registers and values; the compiler's code takes its own cycles, so the
// reload values allow for the assembler routine's timing.
class CWriter {
 public:
  void Line(std::string_view text = {}) { out_ << text << "\n"; }
  void Statement(std::string_view text, std::string_view note = {}) {
    std::string line = "    " + std::string(text);
    if (!note.empty()) {
      line.resize(std::max<std::size_t>(line.size() + 1, 44), ' ');
      line += "/* " + std::string(note) + " */";
    }
    out_ << line << "\n";
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

std::string BitRef(std::string_view reg, std::string_view bit) {
  return std::string(reg) + "bits." + std::string(bit);
}

// One instruction of the assembler program as XC8's in-line assembly takes it: the MPASM style
// of operands its assembler accepts (",0"/",1" for the destination and the PIC18's RAM access),
// with bit positions in place of names, which only the C header defines.
std::string InlineInstruction(std::string_view line, const devices::Device& device) {
  std::istringstream words{std::string(line)};
  std::string op;
  words >> op;
  std::string rest;
  std::getline(words, rest);
  rest = rest.substr(0, rest.find(';'));
  std::vector<std::string> operands;
  for (std::size_t at = 0; at < rest.size();) {
    const std::size_t comma = rest.find(',', at);
    std::string operand =
        rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    operand.erase(0, operand.find_first_not_of(' '));
    operand.erase(operand.find_last_not_of(' ') + 1);
    operands.push_back(operand);
    at = comma == std::string::npos ? rest.size() : comma + 1;
  }
  if (op == "banksel") {
    // The PIC18 selects the bank of a counter outside the access bank.
    return "movlb " + Hex(device.address(operands[0]).value_or(0) >> 8);
  }
  if (!operands.empty() && operands[0] == "reload_lo") {
    operands[0] = "_reload_lo";  // the C variable, as XC8's assembler names it
  }
  for (std::size_t i = 1; i < operands.size(); ++i) {
    std::string& o = operands[i];
    if (o == "F" || o == "BANKED") {
      o = "1";
    } else if (o == "W" || o == "ACCESS") {
      o = "0";
    } else if (const std::optional<int> bit = device.bitPosition(operands[0], o)) {
      o = std::to_string(*bit);
    }
  }
  std::string text = op;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    text += (i == 0 ? " " : ", ") + operands[i];
  }
  return text;
}

// The reload as in-line assembly, the assembler program's own instructions: compiled C between
// stopping and restarting a 16-bit timer, or before a written count, would take cycles the
// reload values do not allow for. The routine's bank is selected first (bank 0 for the PIC16's
// registers), since the compiler's code may leave another.
void EmitCReload(CWriter& c, const ProgramPlan& plan, const core::CalculatorInputs& in) {
  const devices::Device& device = chip::ProgramDevice(in);
  std::vector<std::string> lines;
  if (plan.enhanced) {
    lines.push_back("movlb 0x00");
  } else if (plan.pic16) {
    for (const char* bit : {"RP0", "RP1"}) {
      if (const std::optional<int> at = device.bitPosition("STATUS", bit)) {
        lines.push_back("bcf STATUS, " + std::to_string(*at));
      }
    }
  }
  Assembler a(plan.pic16, device);
  EmitAssemblerReload(a, plan, in);
  std::istringstream text(a.Text());
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("        ")) {
      lines.push_back(InlineInstruction(line, device));
    }
  }
  c.Statement("/* the reload: the assembler program's instructions */");
  for (const std::string& line : lines) {
    c.Statement("asm(\"" + line + "\");");
  }
}

// What the XC8 program's header says about its reload and the compiler's own entry code.
std::vector<std::string_view> Xc8ReloadNote(const ProgramPlan& plan) {
  std::vector<std::string_view> lines;
  if (!plan.available || plan.reload == Reload::None) {
    return lines;
  }
  lines.push_back("The reload is the assembler program's own instructions, in asm(), so that no");
  lines.push_back("compiled code stretches it. XC8's entry code runs before it:");
  if (plan.enhanced) {
    lines.push_back("the hardware has saved W, STATUS and BSR, and the reload selects bank 0");
    lines.push_back("(movlb, 1 cycle) as the assembler program does.");
  } else if (plan.pic16) {
    lines.push_back("it saves W, STATUS and PCLATH, where the assembler program takes 4 cycles");
    lines.push_back("for W and STATUS, and the reload first clears RP0 and RP1 (2 cycles).");
  } else {
    lines.push_back("the hardware has saved W, STATUS and BSR in its shadow registers.");
  }
  if (plan.reload == Reload::Add) {
    lines.push_back("The addition keeps the period whatever the entry code takes.");
  } else {
    lines.push_back("The written count allows for the assembler program's cycles up to the");
    lines.push_back("write: each cycle the entry code and the bank selection take beyond them");
    lines.push_back("delays it by one (the compiler's listing file gives the entry's length).");
  }
  return lines;
}

std::string Xc8Program(const core::CalculatorInputs& in, const ProgramPlan& plan,
                       const chip::ChipResult& chip) {
  const bool pic16 = plan.pic16;
  CWriter c;
  c.Line("/*");
  for (const std::string& line : Description(in, plan, chip)) {
    c.Line(" * " + line);
  }
  c.Line(" *");
  const devices::Device& device = chip::ProgramDevice(in);
  const std::string cpu(device.name.substr(3));
  c.Line(" * MPLAB XC8: xc8-cc -mcpu=" + cpu + " program.c");
  for (const std::string_view line : Xc8ReloadNote(plan)) {
    c.Line(" * " + std::string(line));
  }
  c.Line(" */");
  c.Line("#include <xc.h>");
  c.Line();
  std::string line;
  for (const devices::ConfigSetting& s : devices::ProgramConfiguration(device, in.OscillatorHz)) {
    line += (line.empty() ? "" : ", ") +
            (pic16 ? Pic16Setting(s.option) : Pic18Setting(s.option, " = "));
  }
  c.Line("#pragma config " + line);
  c.Line();
  if (plan.available && plan.reload == Reload::Add && plan.wide && plan.timer == 0) {
    c.Line("__near unsigned char reload_lo; /* the reload's low byte, in the access bank */");
    c.Line();
  }
  const InterruptSource source = InterruptSourceOf(in);
  c.Line(pic16 ? "void __interrupt() isr(void)" : "void __interrupt(high_priority) isr(void)");
  c.Line("{");
  if (plan.available && plan.reload != Reload::None) {
    EmitCReload(c, plan, in);
  }
  if (plan.available) {
    c.Statement(BitRef(source.flagRegister, source.flagBit) + " = 0;");
  }
  const Pin pin = PinOf(in);
  c.Statement((pic16 ? pin.Port() : pin.Latch()) + " ^= " + Hex(1 << pin.bit) + ";",
              pin.Name() + " shows the period");
  if (plan.userCycles > 0) {
    c.Statement("_delay(" + std::to_string(plan.userCycles) + ");",
                "the ISR cycles: your own code runs here");
  }
  c.Line("}");
  c.Line();
  c.Line("void main(void)");
  c.Line("{");
  c.Statement(BitRef(pin.Tris(), pin.Tris() + std::to_string(pin.bit)) + " = 0;");
  c.Statement(pic16 ? BitRef(pin.Port(), pin.Name()) + " = 0;"
                    : BitRef(pin.Latch(), pin.Latch() + std::to_string(pin.bit)) + " = 0;");
  if (!pin.analog.reg.empty()) {
    c.Statement(BitRef(pin.analog.reg, pin.analog.bit) + " = 0;", pin.Name() + " digital");
  }
  if (plan.available) {
    c.Statement("/* the listing's registers */");
    for (const RegisterWrite& w : TimerSetup(in)) {
      if (w.bit.empty()) {
        c.Statement(std::string(w.reg) + " = " + Hex(w.value) + ";");
      } else {
        c.Statement(BitRef(w.reg, Xc8BitName(w.bit, !pic16)) + " = " + std::to_string(w.value) +
                    ";");
      }
    }
    c.Statement("/* interrupts */");
    c.Statement(BitRef(source.flagRegister, source.flagBit) + " = 0;");
    c.Statement(BitRef(source.enableRegister, source.enableBit) + " = 1;");
    if (source.peripheral) {
      c.Statement("INTCONbits.PEIE = 1;");
    }
    c.Statement("INTCONbits.GIE = 1;");
  }
  c.Statement("for (;;) {");
  c.Statement("}");
  c.Line("}");
  return c.Text();
}

}  // namespace

std::optional<ProgramLanguage> ProgramLanguageNamed(std::string_view name) {
  if (name == "asm") {
    return ProgramLanguage::Assembler;
  }
  if (name == "xc8") {
    return ProgramLanguage::Xc8;
  }
  return std::nullopt;
}

std::string BuildProgram(const core::CalculatorInputs& in, ProgramLanguage language) {
  const ProgramPlan plan = chip::PlanProgram(in);
  const chip::ChipResult chip = chip::ModelChip(in);
  return language == ProgramLanguage::Assembler ? AssemblerProgram(in, plan, chip)
                                                : Xc8Program(in, plan, chip);
}

}  // namespace tw::output
