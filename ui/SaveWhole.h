#pragma once

#include <string>
#include <string_view>

namespace tw::ui {

// Writes `text` to the file at `path` whole or not at all: into a new file beside it first,
// which then takes the place of the old one, so that a full disk or a crash never leaves half a
// file. Returns "" when saved, otherwise why not (the old file, if any, is then untouched).
std::string SaveWhole(const std::string& path, std::string_view text);

// The text with every line ended by CR LF (`crlf`) or by LF alone, whichever it had before.
std::string WithLineEnds(std::string_view text, bool crlf);

}  // namespace tw::ui
