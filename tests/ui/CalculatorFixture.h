#pragma once

// A freshly started main window, driven through the control model as a user would.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "tickwright/BuildSettings.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

class CalculatorTest : public ::testing::Test {
 protected:
  static ProgramValues StartUpValues() {
    ProgramValues values;
    values.homepage = build::kHomepage;
    values.productName = build::kProductName;
    values.copyright = build::kCopyright;
    return values;
  }

  void SetUp() override { form.Form_Load(); }

  ProgramValues values = StartUpValues();
  RecordingMessageBox messages;
  frmCalculator form{values, messages};
};

// Chooses the device (or "Any PIC16", "Any PIC18") from the device list, as a user picks it.
inline void ChooseDevice(frmCalculator& form, std::string_view name) {
  const int index = form.cbDevice.Find(name);
  ASSERT_GE(index, 0) << name;
  form.cbDevice.UserSelect(index);
}

// Oscillator presets by their index in opFreq.
constexpr int k4MHz = 5;
constexpr int k20MHz = 10;

// Inputs given to the window before what a test looks at.
using Action = std::function<void(frmCalculator&)>;

inline void TickFosc(frmCalculator& form) {
  if (!form.chkFosc.Checked()) {
    form.chkFosc.UserClick();
  }
}

// Oscillator preset, timer, then Fosc/4 ticked: the selection of a timer restores its own
// Fosc/4 state, so the box is ticked last.
inline void SetUpTimer(frmCalculator& form, int preset, int timer) {
  form.opFreq[static_cast<std::size_t>(preset)].UserClick();
  if (timer != 0) {
    form.opTmr[static_cast<std::size_t>(timer)].UserClick();
  }
  TickFosc(form);
  ASSERT_TRUE(form.chkFosc.Checked());
  ASSERT_EQ(form.CurrentTimer(), timer);
}

}  // namespace tw::ui
