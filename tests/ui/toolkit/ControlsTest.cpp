// The notification rules every handler of the windows relies on.
#include "ui/toolkit/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::ui {
namespace {

TEST(ControlsTest, CodeWritesRunHandlingOnlyWhenTheValueChanges) {
  int textChanges = 0, captionChanges = 0, checkClicks = 0, optionClicks = 0;
  TextBox box("box", "0");
  box.OnChange = [&] { ++textChanges; };
  Label label("label", "a");
  label.OnChange = [&] { ++captionChanges; };
  CheckBox check("check", "c");
  check.OnClick = [&] { ++checkClicks; };
  OptionGroup group;
  OptionButton option("option", "o", group);
  option.OnClick = [&] { ++optionClicks; };

  box.SetText("0");
  label.SetCaption("a");
  check.SetValue(0);
  option.SetValue(false);
  EXPECT_EQ(textChanges + captionChanges + checkClicks + optionClicks, 0);

  box.SetText("1");
  label.SetCaption("b");
  check.SetValue(1);
  option.SetValue(true);
  option.SetValue(true);
  EXPECT_EQ(textChanges, 1);
  EXPECT_EQ(captionChanges, 1);
  EXPECT_EQ(checkClicks, 1);
  EXPECT_EQ(optionClicks, 1);
}

TEST(ControlsTest, NestedHandlingFinishesBeforeTheWriterGoesOn) {
  // A change handler that corrects its own text runs once more, nested, and the outer run then
  // sees the corrected text.
  TextBox box("box", "0");
  std::vector<std::string> seen;
  box.OnChange = [&] {
    if (box.Text() == "bad") {
      box.SetText("0");
    }
    seen.push_back(box.Text());
  };
  box.UserEdit("bad");
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(box.Text(), "0");
}

TEST(ControlsTest, ComboSelectionAlwaysRunsTheClick) {
  ComboBox combo("combo");
  combo.AddItem("1:1");
  combo.AddItem("1:2");
  int clicks = 0;
  combo.OnClick = [&] { ++clicks; };
  combo.SetListIndex(0);
  combo.SetListIndex(0);
  combo.SetListIndex(5);  // no such entry: nothing selected, nothing runs
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(combo.Text(), "1:1");
  combo.Clear();
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(clicks, 2);
}

TEST(ControlsTest, SliderRunsNothingFromCodeAndClampsUserMoves) {
  Slider slider("slider", 255);
  int moves = 0;
  slider.OnUserMove = [&] { ++moves; };
  slider.SetValue(300);
  EXPECT_EQ(slider.Value(), 255);
  EXPECT_EQ(moves, 0);
  slider.UserMove(-4);
  EXPECT_EQ(slider.Value(), 0);
  EXPECT_EQ(moves, 1);
  slider.SetValue(200);
  slider.SetSelStart(200);
  slider.SetMax(100);
  EXPECT_EQ(slider.Value(), 100);
  EXPECT_EQ(slider.SelStart(), 100);
}

TEST(ControlsTest, SelectingATabRunsItsClick) {
  TabStrip tabs("tabs", {"A", "B"});
  int clicks = 0;
  tabs.OnClick = [&] { ++clicks; };
  tabs.Select(2);
  tabs.Select(2);
  tabs.Select(3);
  EXPECT_EQ(tabs.Selected(), 2);
  EXPECT_EQ(clicks, 2);
  // A hidden tab takes no click of the user's; code still selects it.
  tabs.SetTabVisible(1, false);
  tabs.UserSelect(1);
  EXPECT_EQ(tabs.Selected(), 2);
  EXPECT_EQ(clicks, 2);
  tabs.Select(1);
  EXPECT_EQ(tabs.Selected(), 1);
  EXPECT_FALSE(tabs.TabVisible(1));
  EXPECT_TRUE(tabs.TabVisible(2));
}

TEST(ControlsTest, OptionButtonsDeselectTheirGroup) {
  OptionGroup group, other;
  OptionButton a("a", "A", group), b("b", "B", group), c("c", "C", other);
  a.SetValue(true);
  c.SetValue(true);
  b.SetValue(true);
  EXPECT_FALSE(a.Value());
  EXPECT_TRUE(b.Value());
  EXPECT_TRUE(c.Value()) << "another group is not touched";
}

TEST(ControlsTest, UserClicksOnOptionButtons) {
  OptionGroup group;
  OptionButton plain("plain", "P", group), mode("mode", "M", group);
  mode.SetClickOnlyOnChange(true);
  int plainClicks = 0, modeClicks = 0;
  plain.OnClick = [&] { ++plainClicks; };
  mode.OnClick = [&] { ++modeClicks; };

  plain.UserClick();
  plain.UserClick();  // a click on the selected button still runs its handling
  mode.UserClick();
  mode.UserClick();  // ...except where only a change counts
  EXPECT_EQ(plainClicks, 2);
  EXPECT_EQ(modeClicks, 1);

  plain.SetEnabled(false);
  plain.UserClick();
  EXPECT_EQ(plainClicks, 2) << "a disabled button takes no click";
  EXPECT_TRUE(mode.Value());
}

TEST(ControlsTest, UserEditObeysTheMaximumLengthInCharacters) {
  TextBox box("box");
  box.SetMaxLength(3);
  box.UserEdit("\xC2\xB5\xC2\xB5\xC2\xB5\xC2\xB5");  // four micro signs
  EXPECT_EQ(box.Text(), "\xC2\xB5\xC2\xB5\xC2\xB5");
  box.SelectAll();
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), 3);
}

TEST(ControlsTest, CheckBoxUserClickTogglesOnlyWhenUsable) {
  CheckBox check("check", "c");
  int clicks = 0;
  check.OnClick = [&] { ++clicks; };
  EXPECT_TRUE(check.UserClick());
  EXPECT_EQ(check.Value(), 1);
  check.SetVisible(false);
  EXPECT_FALSE(check.UserClick());
  EXPECT_EQ(check.Value(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST(ControlsTest, ViewListenerFollowsEveryPropertyChange) {
  Label label("label", "a");
  int updates = 0;
  label.SetViewListener([&] { ++updates; });
  label.SetCaption("a");
  label.SetCaption("b");
  label.SetBold(true);
  label.SetVisible(false);
  label.SetVisible(false);
  EXPECT_EQ(updates, 3);
}

}  // namespace
}  // namespace tw::ui
