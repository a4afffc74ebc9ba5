#pragma once

// The start-up module: the program-wide values and the screen check, shared by the window
// program and the headless driver.

#include <functional>
#include <string>

#include "ui/ProgramValues.h"
#include "ui/toolkit/Services.h"

namespace tw::app {

// Sets the homepage address, the product name, the copyright line, the unit divisors, the
// counter mode, the mikroBasic tokens and the line break.
void SetProgramValues(ui::ProgramValues& values);

struct ScreenSize {
  int width;
  int height;
};

// The calculator needs a screen of at least 1024 x 768. Shows the message and returns false on a
// smaller one; the caller then ends the program without opening a window.
bool CheckScreenResolution(ScreenSize screen, ui::MessageBoxService& messages,
                           const ui::ProgramValues& values);

// What the window program's command line asks for. Qt's standard options (-style fusion,
// -platform offscreen, -reverse, each also with two dashes or as -option=value) are accepted
// and left in place for QApplication; besides them the program takes --help and --version.
// "--" ends the options: the next word names the file even when it starts with "-".
struct WindowCommandLine {
  enum class Request { Start, Help, Version, Error };
  Request request = Request::Start;
  std::string error;  // for Error: the line that says what is wrong, without a line break
  std::string file;   // a configuration file to open at start; empty for none
  // The arguments QApplication is given: those before "--", which ends the options.
  int qtArgumentCount = 0;
};
WindowCommandLine ReadWindowCommandLine(int argc, const char* const* argv);

// The help of the window program.
std::string WindowUsage();

}  // namespace tw::app
