// The Qt binding on its own: single controls of the model shown by single widgets, driven
// through the widgets as a user would and changed from code as the handlers do.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include <gtest/gtest.h>

#include "tests/ui/qt/QStringPrinter.h"
#include "tests/ui/qt/UserInput.h"
#include "ui/qt/Binding.h"
#include "ui/qt/CustomWidgets.h"

namespace tw::ui {
namespace {

using testing::ClickIndicator;

// A shown window holding the widgets under test, and the binding that joins them to their
// controls. Widgets are added before the window is shown.
class BindingTest : public ::testing::Test {
 protected:
  template <class W>
  W* Add(W* widget) {
    layout_->addWidget(widget);
    return widget;
  }

  void Show() {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  QWidget window_;
  QVBoxLayout* layout_ = new QVBoxLayout(&window_);
};

TEST_F(BindingTest, RadioClickRunsTheClickOnceAndTheGroupFollows) {
  OptionGroup group;
  OptionButton first("first", "First", group);
  OptionButton second("second", "Second", group);
  int firstClicks = 0;
  int secondClicks = 0;
  first.OnClick = [&] { ++firstClicks; };
  second.OnClick = [&] { ++secondClicks; };
  first.SetValue(true);
  firstClicks = 0;
  auto* firstRadio = Add(new QRadioButton);
  auto* secondRadio = Add(new QRadioButton);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(first, *firstRadio);
  binding.Bind(second, *secondRadio);
  Show();
  EXPECT_EQ(secondRadio->text(), "Second");
  EXPECT_TRUE(firstRadio->isChecked());

  ClickIndicator(secondRadio);
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 0);
  EXPECT_TRUE(second.Value());
  EXPECT_TRUE(secondRadio->isChecked());
  EXPECT_FALSE(firstRadio->isChecked());

  // A click on the selected button runs its handling again; the button stays selected, though
  // a radio button that is not exclusive would untick itself.
  ClickIndicator(secondRadio);
  EXPECT_EQ(secondClicks, 2);
  EXPECT_TRUE(secondRadio->isChecked());
}

TEST_F(BindingTest, RadioShowsSelectionAndBoldSetFromCode) {
  OptionGroup group;
  OptionButton first("first", "First", group);
  OptionButton second("second", "Second", group);
  auto* firstRadio = Add(new QRadioButton);
  auto* secondRadio = Add(new QRadioButton);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(first, *firstRadio);
  binding.Bind(second, *secondRadio);
  second.SetValue(true);
  second.SetBold(true);
  EXPECT_TRUE(secondRadio->isChecked());
  EXPECT_TRUE(secondRadio->font().bold());
  first.SetValue(true);
  second.SetBold(false);
  EXPECT_TRUE(firstRadio->isChecked());
  EXPECT_FALSE(secondRadio->isChecked());
  EXPECT_FALSE(secondRadio->font().bold());
}

TEST_F(BindingTest, SliderSetFromCodeRunsNothingButAKeyMoveDoes) {
  Slider model("slider", 10);
  int moves = 0;
  model.OnUserMove = [&] { ++moves; };
  auto* slider = Add(new RangeSlider);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *slider);
  Show();
  EXPECT_EQ(slider->maximum(), 10);

  model.SetValue(7);
  model.SetSelStart(7);
  EXPECT_EQ(slider->value(), 7);
  EXPECT_EQ(slider->highlightStart(), 7);
  model.SetMax(5);
  EXPECT_EQ(slider->maximum(), 5);
  EXPECT_EQ(slider->value(), 5);
  EXPECT_EQ(moves, 0);

  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(model.Value(), 4);
}

TEST_F(BindingTest, SliderFollowsAHandlerThatMovesItElsewhere) {
  Slider model("slider", 100);
  // A handler that snaps every move to a multiple of ten.
  model.OnUserMove = [&] { model.SetValue(model.Value() / 10 * 10); };
  auto* slider = Add(new QSlider(Qt::Horizontal));
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *slider);
  Show();
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_PageUp);  // page step 10
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(model.Value(), 10);
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(BindingTest, ComboSelectionFromCodeRunsTheClickEvenForTheSameEntry) {
  ComboBox model("list");
  for (const char* item : {"1:1", "1:2", "1:4"}) {
    model.AddItem(item);
  }
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  auto* combo = Add(new QComboBox);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *combo);
  Show();
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "1:4");
  EXPECT_EQ(combo->currentIndex(), -1);

  model.SetListIndex(1);
  model.SetListIndex(1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(combo->currentIndex(), 1);

  // The user's choice: the keyboard moves the choice in a closed list.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(model.ListIndex(), 2);

  model.Clear();
  model.AddItem("1:8");
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), "1:8");
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(BindingTest, ComboShowsTheHighlightColour) {
  ComboBox model("list");
  model.AddItem("1:1");
  auto* combo = Add(new QComboBox);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *combo);
  const QColor normal = combo->palette().color(QPalette::Button);
  model.SetBack(BackColor::Yellow);
  EXPECT_EQ(combo->palette().color(QPalette::Button), QColor(255, 255, 0));
  model.SetBack(BackColor::Window);
  EXPECT_EQ(combo->palette().color(QPalette::Button), normal);
}

TEST_F(BindingTest, CheckBoxClickTogglesTheControlOnce) {
  CheckBox model("check", "Check");
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  auto* check = Add(new QCheckBox);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *check);
  Show();
  ClickIndicator(check);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(model.Value(), 1);
  EXPECT_TRUE(check->isChecked());

  model.SetEnabled(false);
  EXPECT_FALSE(check->isEnabled());
  ClickIndicator(check);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(check->isChecked());
}

TEST_F(BindingTest, CheckBoxFollowsAHandlerThatUndoesTheClick) {
  CheckBox model("check", "Check");
  model.OnClick = [&] { model.SetValue(0); };
  auto* check = Add(new QCheckBox);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *check);
  Show();
  ClickIndicator(check);
  EXPECT_EQ(model.Value(), 0);
  EXPECT_FALSE(check->isChecked());
}

TEST_F(BindingTest, TypingIsAUserEditAndTheBoxShowsWhatTheHandlingMadeOfIt) {
  TextBox model("box", "1");
  model.SetMaxLength(4);
  int changes = 0;
  // Letters become "0", as the value boxes do it.
  model.OnChange = [&] {
    ++changes;
    if (model.Text().find_first_not_of("0123456789") != std::string::npos) {
      model.SetText("0");
    }
  };
  auto* edit = Add(new QLineEdit);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *edit);
  Show();
  EXPECT_EQ(edit->text(), "1");
  EXPECT_EQ(edit->maxLength(), 4);

  edit->setCursorPosition(0);
  QTest::keyClicks(edit, "23");
  EXPECT_EQ(model.Text(), "231");
  EXPECT_EQ(edit->text(), "231");
  // The handling kept the text: the cursor stays after what was typed.
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_EQ(changes, 2);

  QTest::keyClicks(edit, "x");
  EXPECT_EQ(model.Text(), "0");
  EXPECT_EQ(edit->text(), "0");

  model.SetText("42");
  EXPECT_EQ(edit->text(), "42");
  model.SetLocked(true);
  EXPECT_TRUE(edit->isReadOnly());
}

TEST_F(BindingTest, FocusArrivalRunsTheHandlingAndShowsItsSelection) {
  TextBox model("box", "12345");
  model.OnGotFocus = [&] { model.SelectAll(); };
  auto* edit = Add(new QLineEdit);
  auto* other = Add(new QLineEdit);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *edit);
  Show();
  window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  other->setFocus();
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
  QTest::qWait(20);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), "12345");
}

TEST_F(BindingTest, TabClickSelectsTheTabAndCodeSelectsItToo) {
  TabStrip model("tabs", {"A", "B", "C"});
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  auto* tabs = Add(new QTabBar);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *tabs);
  Show();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), "C");

  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(model.Selected(), 3);
  EXPECT_EQ(tabs->currentIndex(), 2);

  model.Select(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(BindingTest, TabBarFollowsAHandlerThatSelectsAnotherTab) {
  TabStrip model("tabs", {"A", "B", "C"});
  // A handler that never leaves the first tab.
  model.OnClick = [&] {
    if (model.Selected() != 1) {
      model.Select(1);
    }
  };
  auto* tabs = Add(new QTabBar);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *tabs);
  Show();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QTest::qWait(20);
  EXPECT_EQ(model.Selected(), 1);
  EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(BindingTest, LabelShowsItsCaptionAndAClickLabelTakesClicksAndKeys) {
  Label model("unit", "ns");
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  auto* label = Add(new ClickLabel);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *label);
  Show();
  EXPECT_EQ(label->text(), "ns");
  EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
  model.SetCaption("\u00b5s");
  EXPECT_EQ(label->text(), QString::fromUtf8("\u00b5s"));

  QTest::mouseClick(label, Qt::LeftButton);
  QTest::keyClick(label, Qt::Key_Space);
  QTest::keyClick(label, Qt::Key_Return);
  EXPECT_EQ(clicks, 3);
}

TEST_F(BindingTest, DesignedBoldStaysWhenTheControlIsNotBold) {
  Label model("note", "VALUE ADJUSTED");
  auto* label = Add(new QLabel);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *label);
  model.SetCaption("other");
  EXPECT_TRUE(label->font().bold());
}

TEST_F(BindingTest, VisibleEnabledAndToolTipFollowTheControl) {
  CommandButton model("button", "&Info");
  model.SetToolTip("Shows the details");
  int clicks = 0;
  model.OnClick = [&] { ++clicks; };
  auto* button = Add(new QPushButton);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *button);
  Show();
  EXPECT_EQ(button->text(), "&Info");
  EXPECT_EQ(button->toolTip(), "Shows the details");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  model.SetVisible(false);
  EXPECT_TRUE(button->isHidden());
  model.SetVisible(true);
  EXPECT_TRUE(button->isVisible());
  model.SetEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(BindingTest, ControlHiddenBeforeTheWindowIsShownStaysHidden) {
  Frame model("frame", "Frame");
  model.SetVisible(false);
  auto* frame = Add(new QGroupBox);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *frame);
  Show();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->title(), "Frame");
  model.SetVisible(true);
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(BindingTest, ListingShowsTheLastTextOfEachTurnOfTheEventLoop) {
  TextBox model("listing");
  model.SetMultiLine(true);
  model.SetLocked(true);
  auto* listing = Add(new QPlainTextEdit);
  Binding binding;  // after the controls it binds, so it lets go of them first
  binding.Bind(model, *listing);
  Show();
  EXPECT_TRUE(listing->isReadOnly());
  EXPECT_TRUE(listing->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  EXPECT_EQ(listing->lineWrapMode(), QPlainTextEdit::NoWrap);

  model.SetText("first\r\nlisting");
  model.SetText("second\r\nlisting");
  QTest::qWait(10);
  EXPECT_EQ(listing->toPlainText(), "second\nlisting");
  EXPECT_EQ(listing->document()->blockCount(), 2);

  model.SetText("third");
  binding.SyncAll();
  EXPECT_EQ(listing->toPlainText(), "third");
}

TEST_F(BindingTest, WidgetLeftAloneOnceTheBindingIsGone) {
  Label model("label", "before");
  auto* label = Add(new QLabel);
  {
    Binding shortLived;
    shortLived.Bind(model, *label);
  }
  model.SetCaption("after");
  EXPECT_EQ(label->text(), "before");
}

// During the user's action the widgets wait and then show where the action ended; a frame
// hidden and shown again on the way stays shown. What changed so far can be shown at once (a
// dialog opening over the window).
TEST_F(BindingTest, WidgetsShowWhereTheUsersActionEnds) {
  CommandButton button("button", "Go");
  Label caption("caption", "before");
  Frame frame("frame", "Frame");
  auto* push = Add(new QPushButton);
  auto* label = Add(new QLabel);
  auto* box = Add(new QGroupBox);
  Binding binding;
  binding.Bind(button, *push);
  binding.Bind(caption, *label);
  binding.Bind(frame, *box);
  Show();
  QString duringAction;
  button.OnClick = [&] {
    caption.SetCaption("passing");
    frame.SetVisible(false);
    duringAction = label->text();
    caption.SetCaption("after");
    frame.SetVisible(true);
  };
  QTest::mouseClick(push, Qt::LeftButton);
  EXPECT_EQ(duringAction, "before");
  EXPECT_EQ(label->text(), "after");
  EXPECT_TRUE(box->isVisible());

  // The model's own user action ends the same way.
  button.OnClick = [&] {
    caption.SetCaption("shown so far");
    Binding::ShowDeferred();
    duringAction = label->text();
    caption.SetCaption("done");
  };
  button.UserClick();
  EXPECT_EQ(duringAction, "shown so far");
  EXPECT_EQ(label->text(), "done");
}

}  // namespace
}  // namespace tw::ui
