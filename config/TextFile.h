#pragma once

// Reading and writing the files the user names: whole texts, with one clear reason when it
// fails. Writing never leaves half a file: the text goes to a temporary file in the same folder,
// which then replaces the old one.

#include <cstddef>
#include <optional>
#include <string>

namespace tw::config {

struct FileText {
  std::optional<std::string> text;
  std::string problem;  // why it could not be read, one line; empty when it was
};

// The whole file, refused when it is larger than `maxBytes`.
FileText ReadTextFile(const std::string& path, std::size_t maxBytes);

// "" when the file now holds `text`; otherwise why not, and the old file is as it was.
std::string WriteTextFile(const std::string& path, const std::string& text);

// The file's name without its folder, as a title or a message shows it.
std::string FileName(const std::string& path);

}  // namespace tw::config
