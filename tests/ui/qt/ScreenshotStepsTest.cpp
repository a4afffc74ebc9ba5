// The user actions the window program performs before it takes a picture for the documentation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/CalculatorFixture.h"
#include "ui/frmCalculator.h"
#include "ui/qt/Screenshot.h"

namespace tw::ui {
namespace {

class ScreenshotStepsTest : public CalculatorTest {};

TEST_F(ScreenshotStepsTest, SearchOfTheReadmeClicksTypesAndSearchesAsAUser) {
  EXPECT_EQ(PerformSteps(form,
                         " opFreq(10); opTmr(2);btnSearchInt;btnSearchInt;"
                         "txtSearchInt=1;cmdSearch;"),
            "");
  EXPECT_EQ(form.btnSearchInt.Caption(), "ms");
  EXPECT_EQ(form.txtSearchInt.Text(), "1");
  EXPECT_EQ(form.cbPre.Text(), "1:4");
  EXPECT_EQ(form.cbPost.Text(), "1:5");
  EXPECT_EQ(form.txtRegVal.Text(), "250");
  EXPECT_EQ(form.lblInterrupt.Caption(), "1.00");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ScreenshotStepsTest, ListEntryIsPickedByItsText) {
  EXPECT_EQ(PerformSteps(form, "cbComment=mikroC"), "");
  EXPECT_EQ(form.cbComment.Text(), "mikroC");
}

TEST_F(ScreenshotStepsTest, StopsAtTheFirstStepThatCannotBeDone) {
  const struct {
    const char* steps;
    const char* failure;
  } cases[] = {
      {"opTmr(1);nothing;opTmr(2)", "no control nothing"},
      {"cbPre=1:3", "cannot perform cbPre=1:3"},
      // "Timer4" exists but is hidden and disabled.
      {"opTmr(4)", "cannot perform opTmr(4)"},
      {"txtRegVal", "cannot perform txtRegVal"},
      {"cmdSearch=1", "cannot perform cmdSearch=1"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(PerformSteps(form, entry.steps), entry.failure) << entry.steps;
  }
  // The first case clicked Timer1 and stopped before Timer2.
  EXPECT_EQ(form.CurrentTimer(), 1);
}

TEST_F(ScreenshotStepsTest, AStepThatNamesNoControlPressesItsKeys) {
  std::vector<std::string> pressed;
  const KeyPress keys = [&pressed](std::string_view step) {
    pressed.emplace_back(step);
    return step == "Ctrl+S";
  };
  EXPECT_EQ(PerformSteps(form, "opTmr(2); Ctrl+S ;Ctrl+Q;opTmr(1)", keys), "no control Ctrl+Q");
  EXPECT_EQ(pressed, (std::vector<std::string>{"Ctrl+S", "Ctrl+Q"}));
  EXPECT_EQ(form.CurrentTimer(), 2);
}

}  // namespace
}  // namespace tw::ui
