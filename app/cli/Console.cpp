#include "app/cli/Console.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace tw::cli {

namespace {

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

WindowsConsole::WindowsConsole() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (IsConsole(STD_OUTPUT_HANDLE) || IsConsole(STD_ERROR_HANDLE)) {
    previousCodePage_ = GetConsoleOutputCP();
    if (previousCodePage_ == CP_UTF8 || SetConsoleOutputCP(CP_UTF8) == 0) {
      previousCodePage_ = 0;
    }
  }
}

WindowsConsole::~WindowsConsole() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (previousCodePage_ != 0) {
    SetConsoleOutputCP(previousCodePage_);
  }
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    const int length = static_cast<int>(std::wcslen(argv[i]));
    std::string text;
    if (length > 0) {
      const int size =
          WideCharToMultiByte(CP_UTF8, 0, argv[i], length, nullptr, 0, nullptr, nullptr);
      text.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_UTF8, 0, argv[i], length, text.data(), size, nullptr, nullptr);
    }
    arguments.push_back(std::move(text));
  }
  return arguments;
}

}  // namespace tw::cli

#endif
