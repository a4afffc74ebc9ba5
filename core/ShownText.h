#pragma once

// Outside text (the command line, a file's keys and values, a file's name) as the programs' own
// messages repeat it: safe for a terminal, one line, and of bounded length.

#include <cstddef>
#include <string>
#include <string_view>

namespace tw::core {

// Arguments longer than this many characters are cut when they are repeated.
inline constexpr std::size_t kShownCharactersMax = 200;

// An argument as an error or warning line shows it. Printable characters of valid UTF-8 stay as
// they are; a byte that is no part of valid UTF-8 is written \xff, a C0 control or DEL \x1b, and
// any other control, format or bidirectional character (C1 controls, U+202E, U+2066, zero-width
// characters, line and paragraph separators, byte order marks, tag characters, noncharacters)
// \u202e or \U000e0041. The text is quoted when it is empty or holds blanks. Beyond
// kShownCharactersMax characters it is cut with "..." and followed by its length, as in
// "aaa..." (5000 characters).
std::string ShownArgument(std::string_view argument);

// The same, always in double quotes: "text", "aaa..." (5000 characters).
std::string ShownQuoted(std::string_view text);

}  // namespace tw::core
