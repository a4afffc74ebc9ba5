// The listings of a chosen device: every register and bit they name is one the device's include
// file defines, in every language, and the names that differ between families are the device's.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "devices/Devices.h"
#include "output/Listing.h"
#include "output/Xc8Names.h"
#include "tests/output/ListingSamples.h"

namespace tw::output {
namespace {

// The name a register line assigns to, with a commented-out line's comment prefix taken off;
// empty for the header, summary and comment-only lines.
// The assembler names them in its instructions: "bcf REG, BIT" and "movwf REG" (with ", ACCESS"
// on the PIC18).
std::string InstructionName(const std::string& line) {
  std::istringstream words(line);
  std::string op, reg, bit;
  words >> op >> reg >> bit;
  if (!reg.empty() && reg.back() == ',') {
    reg.pop_back();
  }
  if (!bit.empty() && bit.back() == ',') {
    bit.pop_back();
  }
  if (op == "bsf" || op == "bcf") {
    return reg + "." + bit;
  }
  return op == "movwf" ? reg : std::string();
}

std::string AssignedName(std::string line, std::string_view comment, ListingSyntax syntax) {
  if (syntax == ListingSyntax::Assembler) {
    if (!line.starts_with(";")) {
      return InstructionName(line);
    }
    comment = ";";  // the bits the Timer2 listing describes in comment lines
  }
  if (line.starts_with(comment)) {
    line.erase(0, comment.size());
  }
  if (line.empty() || line[0] == ' ') {
    return {};
  }
  return line.substr(0, line.find(' '));
}

TEST(DeviceListings, NameOnlyWhatTheIncludeFileDefines) {
  for (const devices::Device& device : devices::AllDevices()) {
    for (const LanguageEntry& language : kLanguages) {
      for (const devices::DeviceTimer& timer : device.timers) {
        SCOPED_TRACE(std::string(device.name) + " Timer" + std::to_string(timer.number) + " " +
                     std::string(language.name));
        Listings out;
        ASSERT_TRUE(BuildListings(DeviceInputs(device, timer.number), language.tokens, out));
        const std::string& text = out[static_cast<std::size_t>(timer.number)];
        int names = 0;
        for (std::size_t at = 0; at < text.size();) {
          const std::size_t end = text.find("\r\n", at);
          ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
          const std::string name = AssignedName(
              text.substr(at, end - at), language.tokens.CommentPrefix, language.tokens.syntax);
          at = end + 2;
          if (name.empty()) {
            continue;
          }
          ++names;
          // XC8 reaches a bit as REGISTERbits.BIT.
          std::string plain = name;
          if (const std::size_t bits = plain.find("bits.");
              language.tokens.syntax == ListingSyntax::Xc8 && bits != std::string::npos) {
            plain.erase(bits, 4);
          }
          const std::size_t dot = plain.find('.');
          if (dot == std::string::npos) {
            EXPECT_TRUE(device.address(plain)) << name;
          } else if (language.tokens.syntax == ListingSyntax::Xc8) {
            EXPECT_TRUE(HasXc8Bit(device, plain.substr(0, dot), plain.substr(dot + 1))) << name;
          } else {
            EXPECT_TRUE(device.hasBit(plain.substr(0, dot), plain.substr(dot + 1))) << name;
          }
        }
        EXPECT_GE(names, 7);
      }
    }
  }
}

TEST(DeviceListings, FamiliesWriteTheirOwnNames) {
  struct Row {
    std::string_view device;
    int timer;
    std::vector<std::string_view> present;
    std::vector<std::string_view> absent;
  };
  const std::vector<Row> rows = {
      {"PIC16F1823", 0, {"OPTION_REG.TMR0CS = 0 ", "OPTION_REG.TMR0SE = 0 "}, {"T0CS "}},
      {"PIC16F1823",
       1,
       {"T1CON.TMR1CS1 = 0 ", "T1CON.TMR1CS0 = 1 ", "T1CON.NOT_T1SYNC = 1 "},
       {"TMR1CS  ", "T1CKI"}},
      {"PIC16F628A", 1, {"T1CON.NOT_T1SYNC = 1 ", "T1CON.TMR1CS  = 1 "}, {"T1SYNC  "}},
      {"PIC16F877A", 2, {"'T2CON.TOUTPS3 = 0 ", "PR2 = 200 "}, {"T2OUTPS"}},
      {"PIC18F4520", 2, {"'T2CON.T2OUTPS3 = 0 "}, {"TOUTPS"}},
      {"PIC18F26K22",
       1,
       {"T1CON.T1SOSCEN = 0 ", "T1CON.TMR1CS1 = 0 ", "T1CON.TMR1CS0 = 1 "},
       {"T1OSCEN"}},
      {"PIC18F26K22", 3, {"T3CON.TMR3CS1 = 0 ", "T3CON.NOT_T3SYNC = 1 "}, {"TMR3CS  "}},
      // Timer4 to Timer6 in the form of the series' timer of their kind, named as themselves.
      {"PIC16F1825",
       4,
       {"' Timer4 Registers:\r\n", "; TMR4 PostScaler=1:3; PR4=200 ", "'T4CON |       = 16 ",
        "'T4CON.T4OUTPS3 = 0 ", "'T4CON.TMR4ON  = 1 ' Timer4 on bit: 1=Timer4 is on;",
        "T4CON = %00010101 ", "PR4 = 200            ' PR4 (Timer4 Match value) "},
       {"T2", "TMR2", "PR2", "Timer2", "TOUTPS"}},
      {"PIC16F1825",
       6,
       {"' Timer6 Registers:", "'T6CON.T6CKPS1 = 0 ", "PR6 = 200 "},
       {"PR4", "T2", "PR2"}},
      {"PIC18F26K22",
       4,
       {"' Timer4 Registers:", "'T4CON.T4CKPS0 = 1 ", "PR4 = 200            ' PR4 (Timer4 "},
       {"T2", "PR2"}},
      {"PIC18F26K22",
       5,
       {"' Timer5 Registers:\r\n", "; TMR5 Preset=200; ", "T5CON.T5CKPS1 = 0 ",
        "T5CON.NOT_T5SYNC = 1 ' bit 2 Timer5 External", "T5CON.TMR5CS1 = 0 ",
        "T5CON.TMR5CS0 = 1 ' bit 6 TMR5CS0: ", "T5CON.TMR5ON  = 1 ", "TMR5H = $0 ", "TMR5L = $C8 ",
        "preset for timer5 LSB"},
       {"T3", "TMR3", "Timer3", "timer3", "TMR5CS  "}},
      {"PIC18F26K22",
       6,
       {"' Timer6 Registers:", "T6CON = %00010101 ", "PR6 = 200 "},
       {"T4", "PR2"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.device) + " Timer" + std::to_string(row.timer));
    const devices::Device* device = devices::FindDevice(row.device);
    ASSERT_NE(device, nullptr);
    Listings out;
    ListingInputs in = DeviceInputs(*device, row.timer);
    in.foscDiv4 = false;
    ASSERT_TRUE(BuildListings(in, kLanguages[0].tokens, out));
    const std::string& text = out[static_cast<std::size_t>(row.timer)];
    for (std::string_view piece : row.present) {
      EXPECT_NE(text.find(piece), std::string::npos) << piece << " in\n" << text;
    }
    for (std::string_view piece : row.absent) {
      EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in\n" << text;
    }
  }
}

TEST(DeviceListings, MissingTimersAreNotAvailable) {
  Listings out;
  const devices::Device& f84 = *devices::FindDevice("PIC16F84");
  ASSERT_TRUE(BuildListings(DeviceInputs(f84, 0), kLanguages[1].tokens, out));
  EXPECT_EQ(out[1], kNotAvailable);
  EXPECT_EQ(out[2], kNotAvailable);
  EXPECT_EQ(out[3], kNotAvailable);
  EXPECT_EQ(out[4], kNotAvailable);
  EXPECT_EQ(out[5], kNotAvailable);
  EXPECT_EQ(out[6], kNotAvailable);
  EXPECT_TRUE(out[0].starts_with("// Timer0 Registers: \r\n"));
  // The PIC16F1825 has Timer4 and Timer6, not Timer5.
  ASSERT_TRUE(BuildListings(DeviceInputs(*devices::FindDevice("PIC16F1825"), 4),
                            kLanguages[1].tokens, out));
  EXPECT_EQ(out[3], kNotAvailable);
  EXPECT_EQ(out[5], kNotAvailable);
  EXPECT_TRUE(out[4].starts_with("// Timer4 Registers:\r\n"));
  EXPECT_TRUE(out[6].starts_with("// Timer6 Registers:\r\n"));
}

}  // namespace
}  // namespace tw::output
