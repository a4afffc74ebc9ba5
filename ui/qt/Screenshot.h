#pragma once

// Pictures of the main window for the documentation, taken by the window program itself so
// that they show exactly what a user sees (fonts, style, scaling):
//   TICKWRIGHT_SCREENSHOT=FILE.png          the window once it is shown, then the program ends
//   TICKWRIGHT_SCREENSHOT_ACTIONS=STEPS     read only together with the first: user actions
//                                           performed before the picture, separated by ';'
// A step is a control's name, which clicks it ("opFreq(10)", "btnSearchInt", "cmdSearch"), or
// NAME=TEXT, which types TEXT into a box or picks the entry TEXT of a list ("txtSearchInt=1",
// "cbComment=mikroC"). A step that opens a message or a dialog waits for it like the user would.

#include <string>
#include <string_view>

namespace tw::ui {

class MainWindow;
class frmCalculator;

// Performs the steps in order. Returns "" when all were done, otherwise what stopped them (the
// steps after it are not performed).
std::string PerformSteps(frmCalculator& form, std::string_view steps);

// When TICKWRIGHT_SCREENSHOT is set: performs the steps of TICKWRIGHT_SCREENSHOT_ACTIONS once
// the shown window has settled, saves the picture and ends the event loop with 0, or with 1
// when a step failed or the file could not be written. Returns whether a picture was asked for.
bool ScheduleScreenshot(MainWindow& window);

}  // namespace tw::ui
