#include "output/PwmOutput.h"

#include <sstream>
#include <vector>

#include "core/NumberFormat.h"
#include "output/ConfigurationNames.h"
#include "output/ListingSyntax.h"

namespace tw::output {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::string Grouped(double value, std::string_view pattern = "#,###,###,##0.##") {
  return core::FormatPattern(value, pattern);
}

// One write of the set-up: a whole register or one bit.
struct PwmWrite {
  std::string reg;
  std::string bit;  // empty for a whole register
  unsigned value = 0;
  bool binary = false;  // shown as eight binary digits
  std::string comment;
};

std::string Binary8(unsigned value) {
  std::string digits;
  for (int i = 7; i >= 0; --i) {
    digits += (value >> i & 1u) != 0 ? '1' : '0';
  }
  return digits;
}

// T2CON with TMR2ON and the prescaler bits set, the postscaler at 1:1: the positions from the
// include file.
unsigned Timer2Control(const devices::Device& device, const devices::DeviceTimer& timer,
                       int prescaler) {
  unsigned value = 0;
  if (const std::optional<int> on = device.bitPosition(timer.control, timer.on)) {
    value |= 1u << *on;
  }
  // The prescaler's code is its place in the timer's list (00 1:1, 01 1:4, 1x 1:16, 11 1:64).
  unsigned code = 0;
  for (std::size_t i = 0; i < timer.prescalers.size(); ++i) {
    if (timer.prescalers[i] == "1:" + std::to_string(prescaler)) {
      code = static_cast<unsigned>(i);
    }
  }
  for (int b = 0; b < 2; ++b) {
    const std::string_view name = timer.prescalerBits[static_cast<std::size_t>(b)];
    if (const std::optional<int> at = device.bitPosition(timer.control, name)) {
      if ((code >> (1 - b) & 1u) != 0) {
        value |= 1u << *at;
      }
    }
  }
  return value;
}

std::vector<PwmWrite> SetupWrites(const PwmOutputInputs& in) {
  const devices::Device& device = *in.device;
  const devices::CcpModule& m = *in.module;
  const devices::DeviceTimer* timer = device.timer(m.timer);
  const pwm::PwmSetting& s = in.setting;
  const std::string pr(timer->period);
  std::vector<PwmWrite> w;
  // A time base other than Timer2 is chosen first, before its timer is set up; Timer2 is the
  // reset choice and needs no write.
  if (m.timer != 2 && !m.timerSelect.empty()) {
    const unsigned code = devices::TimerSelectCode(m.timer);
    w.push_back({m.timerSelect, m.timerSelectBits[0], code >> 1 & 1u, false,
                 m.name + " from Timer" + std::to_string(m.timer) + " (" + m.timerSelectBits[0] +
                     ":" + m.timerSelectBits[1] + " = " + std::to_string(code >> 1 & 1u) +
                     std::to_string(code & 1u) + ")"});
    w.push_back({m.timerSelect, m.timerSelectBits[1], code & 1u, false, {}});
  }
  w.push_back({pr,
               {},
               static_cast<unsigned>(s.period),
               false,
               "PWM period: (" + pr + " + 1) x 4 x Tosc x " + std::to_string(s.prescaler)});
  w.push_back({m.dutyHigh,
               {},
               static_cast<unsigned>(s.duty >> 2),
               false,
               "duty " + std::to_string(s.duty) + ": its bits 9..2"});
  w.push_back(
      {m.control, m.dutyLow[0], static_cast<unsigned>(s.duty >> 1 & 1), false, "duty bit 1"});
  w.push_back({m.control, m.dutyLow[1], static_cast<unsigned>(s.duty & 1), false, "duty bit 0"});
  w.push_back({m.Tris(), m.Tris() + std::to_string(m.bit), 0, false,
               m.PinName() + " (" + m.name + ") as output"});
  w.push_back({std::string(timer->control),
               {},
               Timer2Control(device, *timer, s.prescaler),
               true,
               std::string(timer->on) + " = 1, prescaler 1:" + std::to_string(s.prescaler) +
                   ", postscaler 1:1"});
  // 11xx selects PWM; on an ECCP, P1M1:P1M0 stay 00 from reset: a single output.
  w.push_back({m.control, m.mode[0], 1, false,
               m.name + " in PWM mode (" + m.mode[0] + ":" + m.mode[1] + " = 11)"});
  w.push_back({m.control, m.mode[1], 1, false, {}});
  return w;
}

std::vector<std::string> Description(const PwmOutputInputs& in) {
  const pwm::PwmFigures f = pwm::Figures(in.oscillatorHz, in.setting);
  const devices::CcpModule& m = *in.module;
  return {
      "PWM on " + m.name + ", pin " + m.PinName() + " of the " + std::string(in.device->name) +
          ", from Timer" + std::to_string(m.timer) + " at " + Grouped(in.oscillatorHz) + " Hz",
      Grouped(f.frequencyHz) + " Hz (period " + Grouped(f.periodNs) + " ns), duty " +
          Grouped(f.dutyPercent) + " % (" + std::to_string(in.setting.duty) + " of " +
          std::to_string(f.fullDuty) + "), " + Grouped(f.resolutionBits) + " bits",
  };
}

std::string ValueText(const PwmWrite& w, const LanguageTokens& tokens) {
  if (w.binary) {
    return std::string(tokens.BinPrefix) + Binary8(w.value);
  }
  return std::to_string(w.value);
}

std::string Listing(const PwmOutputInputs& in, const LanguageTokens& tokens) {
  std::string text;
  for (const std::string& line : Description(in)) {
    text += std::string(tokens.CommentPrefix) + " " + line + std::string(kLineBreak);
  }
  for (const PwmWrite& w : SetupWrites(in)) {
    std::string line = w.bit.empty() ? w.reg : w.reg + "." + w.bit;
    line += " ";
    line += tokens.AssignOp;
    line += " ";
    line += ValueText(w, tokens);
    line += tokens.StatementEnd;
    if (!w.comment.empty()) {
      line.resize(std::max<std::size_t>(line.size() + 1, 28), ' ');
      line += tokens.CommentPrefix;
      line += " ";
      line += w.comment;
    }
    // A blank that ends a statement before the line break is no part of the line.
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    text += line + std::string(kLineBreak);
  }
  return text;
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

std::string AssemblerProgram(const PwmOutputInputs& in) {
  const devices::Device& device = *in.device;
  const bool pic16 = device.series == devices::Series::Pic16;
  std::ostringstream out;
  for (const std::string& line : Description(in)) {
    out << "; " << line << "\n";
  }
  out << "; Written by Tickwright. Assemble: gpasm " << device.processor << "-pwm.asm\n\n";
  out << "        list    p=" << device.name.substr(3) << "\n";
  out << "        include \"" << device.registers->header << "\"\n";
  for (const ConfigurationLine& line : AssemblerConfiguration(device, in.oscillatorHz)) {
    std::string directive = "        " + line.directive;
    directive.resize(std::max<std::size_t>(directive.size() + 1, 16), ' ');
    out << directive << line.operands << "\n";
  }
  out << "\n        org     0x0000\n";
  out << "start:\n";
  LanguageTokens asmTokens = kLanguages[4].tokens;
  std::string listing = Listing(in, asmTokens);
  std::string scratch;
  RenderListingSyntax(ListingSyntax::Assembler, !pic16, listing, scratch, device);
  // The listing's two heading lines are the program's heading already.
  std::string body = WithoutCarriageReturns(listing);
  for (int i = 0; i < 2; ++i) {
    body.erase(0, body.find('\n') + 1);
  }
  out << body;
  out << "idle:\n";
  out << (pic16 ? "        goto    idle\n" : "        bra     idle\n");
  out << "        end\n";
  return out.str();
}

std::string Xc8Program(const PwmOutputInputs& in) {
  const devices::Device& device = *in.device;
  const bool pic16 = device.series == devices::Series::Pic16;
  std::ostringstream out;
  out << "/*\n";
  for (const std::string& line : Description(in)) {
    out << " * " << line << "\n";
  }
  out << " * Written by Tickwright. MPLAB XC8: xc8-cc -mcpu=" << device.name.substr(3)
      << " program.c\n */\n";
  out << "#include <xc.h>\n\n";
  std::string line;
  for (const devices::ConfigSetting& s : devices::ProgramConfiguration(device, in.oscillatorHz)) {
    line += (line.empty() ? "" : ", ") +
            (pic16 ? Pic16Setting(s.option) : Pic18Setting(s.option, " = "));
  }
  out << "#pragma config " << line << "\n\n";
  out << "void main(void)\n{\n";
  std::string listing = Listing(in, kLanguages[3].tokens);
  std::string scratch;
  RenderListingSyntax(ListingSyntax::Xc8, !pic16, listing, scratch, device);
  std::string body = WithoutCarriageReturns(listing);
  for (int i = 0; i < 2; ++i) {
    body.erase(0, body.find('\n') + 1);
  }
  std::istringstream lines(body);
  for (std::string statement; std::getline(lines, statement);) {
    out << "    " << statement << "\n";
  }
  out << "    for (;;) {\n    }\n}\n";
  return out.str();
}

}  // namespace

std::string BuildPwmListing(const PwmOutputInputs& in, const LanguageTokens& tokens) {
  if (in.device == nullptr || in.module == nullptr) {
    return "NOT AVAILABLE";
  }
  std::string text = Listing(in, tokens);
  std::string scratch;
  RenderListingSyntax(tokens.syntax, in.device->series == devices::Series::Pic18, text, scratch,
                      *in.device);
  return text;
}

std::string BuildPwmProgram(const PwmOutputInputs& in, ProgramLanguage language) {
  if (in.device == nullptr || in.module == nullptr) {
    return "; The device has no CCP module for PWM.\n";
  }
  return language == ProgramLanguage::Assembler ? AssemblerProgram(in) : Xc8Program(in);
}

}  // namespace tw::output
