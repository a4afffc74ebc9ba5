#pragma once

// How the driver meets its process on Windows: standard output and standard error carry the
// bytes the driver writes and nothing else (the listings keep their CR LF, no CR is added to a
// LF), a console window shows those bytes as UTF-8 whatever its code page, and the command line
// reaches the driver as UTF-8 whatever the system's code page. Elsewhere the process already
// works that way and none of this is needed.

#ifdef _WIN32

#include <string>
#include <vector>

namespace tw::cli {

// Binary standard streams and, while it lives, a UTF-8 console; the console's code page is
// restored on destruction.
class WindowsConsole {
 public:
  WindowsConsole();
  ~WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

 private:
  unsigned previousCodePage_ = 0;  // 0: no console on the output, nothing to restore
};

// The arguments of wmain in UTF-8; an unpaired surrogate becomes U+FFFD.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

}  // namespace tw::cli

#endif
