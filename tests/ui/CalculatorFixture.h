#pragma once

// A freshly started main window, driven through the control model as a user would.

#include <gtest/gtest.h>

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

}  // namespace tw::ui
