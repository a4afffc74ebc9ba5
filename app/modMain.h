#pragma once

// The start-up module: the program-wide values and the screen check, shared by the window
// program and the headless driver.

#include <functional>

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

}  // namespace tw::app
