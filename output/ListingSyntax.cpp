#include "output/ListingSyntax.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "devices/Devices.h"
#include "output/Xc8Names.h"

namespace tw::output {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kComment = "//";

// One line of the mikroC form: "[//]NAME[.BIT] = VALUE;[//COMMENT]", with the blanks the
// listing puts between the parts.
struct Assignment {
  bool commented = false;  // a line that describes a bit inside a comment (Timer2)
  std::string_view name;   // "OPTION_REG.T0CS" or "TMR0"
  std::string_view padding;
  std::string_view assigned;  // from the assignment token to the end of the line
  std::string_view value;
  std::optional<std::string_view> comment;  // the text after "//"
};

bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

std::optional<Assignment> ParseAssignment(std::string_view line) {
  Assignment a;
  if (line.starts_with(kComment)) {
    a.commented = true;
    line.remove_prefix(kComment.size());
  }
  if (line.empty() || std::isalpha(static_cast<unsigned char>(line[0])) == 0) {
    return std::nullopt;
  }
  std::size_t at = 0;
  while (at < line.size() && NameChar(line[at])) {
    ++at;
  }
  a.name = line.substr(0, at);
  const std::size_t padEnd = line.find_first_not_of(' ', at);
  if (padEnd == std::string_view::npos || line[padEnd] != '=') {
    return std::nullopt;
  }
  a.padding = line.substr(at, padEnd - at);
  a.assigned = line.substr(padEnd);
  const std::size_t valueStart = line.find_first_not_of(' ', padEnd + 1);
  const std::size_t end = line.find(';', padEnd);
  if (valueStart == std::string_view::npos || end == std::string_view::npos || end < valueStart) {
    return std::nullopt;
  }
  a.value = line.substr(valueStart, end - valueStart);
  std::string_view rest = line.substr(end + 1);
  const std::size_t commentStart = rest.find_first_not_of(' ');
  if (commentStart != std::string_view::npos) {
    rest.remove_prefix(commentStart);
    if (!rest.starts_with(kComment)) {
      return std::nullopt;
    }
    a.comment = rest.substr(kComment.size());
  }
  return a;
}

// XC8 reaches a bit through the register's bit-field structure: REGISTERbits.BIT, with the C
// header's name of the bit; the assignment keeps its column where the name changes length.
void RenderXc8(std::string_view line, bool pic18, std::string& out) {
  const std::optional<Assignment> a = ParseAssignment(line);
  const std::size_t dot = a ? a->name.find('.') : std::string_view::npos;
  if (dot == std::string_view::npos) {
    out += line;
    return;
  }
  if (a->commented) {
    out += kComment;
  }
  const std::string_view bit = a->name.substr(dot + 1);
  const std::string_view name = Xc8BitName(bit, pic18);
  out += a->name.substr(0, dot);
  out += "bits.";
  out += name;
  const std::size_t width = bit.size() + a->padding.size();
  out.append(width > name.size() ? width - name.size() : 1, ' ');
  out += a->assigned;
}

class AssemblerLines {
 public:
  AssemblerLines(bool pic18, const devices::Device& device, std::string& out)
      : pic18_(pic18), device_(device), out_(out) {}

  void Comment(std::string_view text) {
    out_ += ';';
    out_ += text;
    out_ += kLineBreak;
  }

  void Assign(const Assignment& a) {
    const std::size_t dot = a.name.find('.');
    const std::string_view reg = a.name.substr(0, dot);
    if (dot != std::string_view::npos) {
      if (a.value != "0" && a.value != "1") {
        Unwritten(a);
        return;
      }
      Bank(reg);
      Start(a.value == "1" ? "bsf" : "bcf");
      out_ += reg;
      out_ += ", ";
      out_ += a.name.substr(dot + 1);
      Access(reg);
      End(a.comment);
      return;
    }
    if (!Loadable(a.value)) {
      Unwritten(a);
      return;
    }
    Bank(reg);
    Start("movlw");
    Value(a.value);
    End(std::nullopt);
    Start("movwf");
    out_ += reg;
    Access(reg);
    End(a.comment);
  }

 private:
  // The op in its column, the operands from column 16.
  void Start(std::string_view op) {
    lineStart_ = out_.size();
    out_ += "        ";
    out_ += op;
    PadTo(16);
  }

  void End(std::optional<std::string_view> comment) {
    if (comment && !comment->empty()) {
      PadTo(40);
      out_ += ';';
      out_ += *comment;
    }
    out_ += kLineBreak;
  }

  void PadTo(std::size_t column) {
    const std::size_t width = out_.size() - lineStart_;
    out_.append(width < column ? column - width : 1, ' ');
  }

  bool Banked(std::string_view reg) const { return pic18_ && !device_.inAccessBank(reg); }

  void Access(std::string_view reg) {
    if (pic18_) {
      out_ += Banked(reg) ? ", BANKED" : ", ACCESS";
    }
  }

  static bool Loadable(std::string_view value) {
    if ((value.starts_with("0x") || value.starts_with("0b")) && value.size() > 2) {
      return true;
    }
    return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
  }

  // The value as gpasm reads it: its default radix is hexadecimal.
  void Value(std::string_view value) {
    if (value.starts_with("0x")) {
      out_ += value;
      return;
    }
    const bool binary = value.starts_with("0b");
    out_ += binary ? "b'" : "d'";
    out_ += binary ? value.substr(2) : value;
    out_ += '\'';
  }

  // The PIC16 reaches a register through its bank; the PIC18 listing uses the access bank
  // where the register lies in it.
  void Bank(std::string_view reg) {
    if (pic18_ && Banked(reg) && !bank_.empty() &&
        *device_.address(reg) >> 8 == *device_.address(bank_) >> 8) {
      return;
    }
    if ((!pic18_ || Banked(reg)) && reg != bank_) {
      Start("banksel");
      out_ += reg;
      End(std::nullopt);
      bank_ = reg;
    }
  }

  // A line whose value no instruction can load stays visible as a comment.
  void Unwritten(const Assignment& a) {
    out_ += ';';
    out_ += a.name;
    out_ += a.padding;
    out_ += a.assigned;
    out_ += kLineBreak;
  }

  bool pic18_;
  const devices::Device& device_;
  std::string& out_;
  std::size_t lineStart_ = 0;
  std::string_view bank_;  // a view into the listing being rendered
};

void RenderAssembler(std::string_view line, AssemblerLines& out) {
  const std::optional<Assignment> a = ParseAssignment(line);
  if (a && !a->commented) {
    out.Assign(*a);
    return;
  }
  if (line.starts_with(kComment)) {
    line.remove_prefix(kComment.size());
  }
  out.Comment(line);
}

}  // namespace

void RenderListingSyntax(ListingSyntax syntax, bool pic18, std::string& text, std::string& scratch,
                         const devices::Device& device) {
  if (syntax == ListingSyntax::Tokens || text.find(kLineBreak) == std::string::npos) {
    return;
  }
  scratch.clear();
  AssemblerLines assembler(pic18, device, scratch);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find(kLineBreak);
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    if (syntax == ListingSyntax::Xc8) {
      RenderXc8(line, pic18, scratch);
      scratch += kLineBreak;
    } else {
      RenderAssembler(line, assembler);
    }
  }
  text.assign(scratch);
}

}  // namespace tw::output
