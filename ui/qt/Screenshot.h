#pragma once

// Pictures of the main window for the documentation, taken by the window program itself so
// that they show exactly what a user sees (fonts, style, scaling):
//   TICKWRIGHT_SCREENSHOT=FILE.png          the window once it is shown, then the program ends
//   TICKWRIGHT_SCREENSHOT_ACTIONS=STEPS     read only together with the first: user actions
//                                           performed before the picture, separated by ';'
// A step is a control's name, which clicks it ("opFreq(10)", "btnSearchInt", "cmdSearch"), or
// NAME=TEXT, which types TEXT into a box or picks the entry TEXT of a list ("txtSearchInt=1",
// "cbComment=mikroC"), or the keys of one of the window's shortcuts ("Ctrl+S"). A step that opens
// a message or a dialog waits for it like the user would.

#include <functional>
#include <string>
#include <string_view>

namespace tw::ui {

class MainWindow;
class frmCalculator;

// Presses the keys named ("Ctrl+S"); false when nothing answers them.
using KeyPress = std::function<bool(std::string_view keys)>;

// Performs the steps in order; a step that names no control goes to pressKeys. Returns "" when
// all were done, otherwise what stopped them (the steps after it are not performed).
std::string PerformSteps(frmCalculator& form, std::string_view steps,
                         const KeyPress& pressKeys = {});

// When TICKWRIGHT_SCREENSHOT is set: performs the steps of TICKWRIGHT_SCREENSHOT_ACTIONS once
// the shown window has settled, saves the picture and ends the event loop with 0, or with 1
// when a step failed or the file could not be written. Returns whether a picture was asked for.
bool ScheduleScreenshot(MainWindow& window);

}  // namespace tw::ui
