#pragma once

// Reading and writing the files the user names (configurations, listings, programs, CSV): whole
// texts, with one clear reason when it fails.
//
// Reading opens regular files only, and without waiting: a FIFO, a device or a folder is refused
// at once instead of blocking the program.
//
// Writing never leaves half a file and never writes anything but the file named: the text goes
// to a new file in the same folder, created exclusively (no file and no symbolic link of that
// name may be there) and readable by its owner alone until it has the old file's permissions;
// it is flushed to the disk and then renamed over the old file. Only a regular file is
// replaced: a folder, a device, a FIFO or a socket is refused, and so is a write-protected file.
// A symbolic link stays as it is: the file it points to is written (in that file's folder).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::config {

struct FileText {
  std::optional<std::string> text;
  std::string problem;  // why it could not be read, one line; empty when it was
};

// The whole file, refused when it is larger than `maxBytes`.
FileText ReadTextFile(const std::string& path, std::size_t maxBytes);

// "" when the file now holds `text`; otherwise why not, and the old file is as it was.
std::string WriteTextFile(const std::string& path, std::string_view text);

// The text with every line ended by CR LF (`crlf`) or by LF alone, whichever it had before.
std::string WithLineEnds(std::string_view text, bool crlf);

// The file's name without its folder, as a title or a message shows it.
std::string FileName(const std::string& path);

}  // namespace tw::config
