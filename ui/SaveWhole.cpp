#include "ui/SaveWhole.h"

#include "config/TextFile.h"

namespace tw::ui {

std::string SaveWhole(const std::string& path, std::string_view text) {
  if (path.empty()) {
    return "no file name";
  }
  return config::WriteTextFile(path, std::string(text));
}

std::string WithLineEnds(std::string_view text, bool crlf) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;  // the LF that follows writes the line end
    }
    if (text[i] == '\n') {
      out += crlf ? "\r\n" : "\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace tw::ui
