#include "output/ExampleTexts.h"

#include <array>
#include <span>
#include <string_view>

#include "tickwright/BuildSettings.h"

namespace tw::output {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A line is its fixed text, optionally followed by one build setting.
enum class Setting { None, Copyright, Homepage };

struct ExampleLine {
  std::string_view text;
  Setting setting = Setting::None;
};

// The blanks inside the lines align the comments; the two "timer0 initial value" lines really
// have one blank fewer than their neighbours.
constexpr std::array<ExampleLine, 47> kPic16Lines{{
    {"' *"},
    {"' * Project name:"},
    {"'     Timer Interrupt Test"},
    {"'     Simple demonstration of interrupt handling"},
    {"' * Copyright:"},
    {"'     ", Setting::Copyright},
    {"' * Revision History:"},
    {"'     20080225:"},
    {"'       - initial release."},
    {"' * Description:"},
    {"'     This code demonstrates using interrupts in mikroBasic."},
    {"' * Test configuration:"},
    {"'     MCU:             PIC16F877A"},
    {"'     Dev.Board:       EasyPIC4"},
    {"'     Oscillator:      HS, 08.0000 MHz"},
    {"'     Ext. Modules:    -"},
    {"'     SW:              mikroBasic v7.0"},
    {"' * NOTES:"},
    {"'     Generated with Tickwright"},
    {"'     ", Setting::Homepage},
    {"' *"},
    {""},
    {"program TMR0"},
    {""},
    {"Dim cnt As word"},
    {""},
    {"sub procedure interrupt"},
    {"  Inc (cnt)              ' increment value of cnt on every interrupt"},
    {"  TMR0 = 96"},
    {"  INTCON = $20           ' set T0IE, clear T0IF"},
    {"End Sub"},
    {""},
    {"main:"},
    {"  OPTION_REG = $84       ' Assign prescaler to TMR0"},
    {"  TRISB = 0              ' PORTB is output"},
    {"  PORTB = $FF            ' initialize PORTB"},
    {"  TMR0 = 96             ' timer0 initial value"},
    {"  INTCON = 0xA0          ' enable TMRO interrupt"},
    {"  cnt = 0                ' initialize cnt"},
    {""},
    {"  While True"},
    {"    If (cnt = 400) Then"},
    {"      PORTB = Not PORTB  ' toggle PORTB LEDs"},
    {"      cnt = 0            ' reset cnt"},
    {"    End If"},
    {"  Wend"},
    {"end."},
}};

constexpr std::array<ExampleLine, 48> kPic18Lines{{
    {"' *"},
    {"' * Project name:"},
    {"'     TMR0 (Simple demonstration of interrupt handling)"},
    {"' * Copyright:"},
    {"'     ", Setting::Copyright},
    {"' * Revision History:"},
    {"'     20080225:"},
    {"'       - initial release."},
    {"' * Description:"},
    {"'     This code demonstrates using interrupts in mikroBasic. Program turns on/off"},
    {"'     LEDs on PORTB approximately each second."},
    {"' * Test configuration:"},
    {"'     MCU:             P18F4520"},
    {"'     Dev.Board:       EasyPIC4"},
    {"'     Oscillator:      HS, 08.0000 MHz"},
    {"'     Ext. Modules:    -"},
    {"'     SW:              mikroBasic v7.0"},
    {"' * NOTES:"},
    {"'     None."},
    {"' *"},
    {""},
    {"program TMR0"},
    {""},
    {"Dim cnt As word"},
    {""},
    {"sub procedure interrupt"},
    {"  ADCON1 = 0x0F          ' set AN pins to Digital I/O"},
    {"  Inc (cnt)              ' increment value of cnt on every interrupt"},
    {"  TMR0L = 96"},
    {"  INTCON = $20           ' set T0IE, clear T0IF"},
    {"End Sub"},
    {""},
    {"main:"},
    {"  ADCON1 = 0x0F          ' set AN pins to Digital I/O"},
    {"  T0CON  = 0xC4          ' set TMR0 in 8bit mode, assign "},
    {"  TRISB = 0              ' PORTB is output"},
    {"  PORTB = $FF            ' initialize PORTB"},
    {"  TMR0L = 96             ' timer0 initial value"},
    {"  INTCON = 0xA0          ' enable TMRO interrupt"},
    {"  cnt = 0                ' initialize cnt"},
    {""},
    {"  While True"},
    {"    If (cnt = 400) Then"},
    {"      PORTB = Not PORTB  ' toggle PORTB LEDs"},
    {"      cnt = 0            ' reset cnt"},
    {"    End If"},
    {"  Wend"},
    {"end."},
}};

std::span<const ExampleLine> LinesOf(ExampleSeries series) {
  if (series == ExampleSeries::Pic18) {
    return kPic18Lines;
  }
  return kPic16Lines;
}

void AppendLine(std::string& out, const ExampleLine& line) {
  out += line.text;
  switch (line.setting) {
    case Setting::Copyright:
      out += tw::build::kCopyright;
      break;
    case Setting::Homepage:
      out += tw::build::kHomepage;
      break;
    case Setting::None:
      break;
  }
}

}  // namespace

std::vector<std::string> ExampleLines(ExampleSeries series) {
  const auto lines = LinesOf(series);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const ExampleLine& line : lines) {
    AppendLine(out.emplace_back(), line);
  }
  return out;
}

std::string ExampleText(ExampleSeries series) {
  std::string text;
  for (const ExampleLine& line : LinesOf(series)) {
    AppendLine(text, line);
    text += kLineBreak;
  }
  return text;
}

}  // namespace tw::output
