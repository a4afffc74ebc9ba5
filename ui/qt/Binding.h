#pragma once

// Shows the display-free controls of a window with Qt widgets. Each bound widget follows every
// change of its control (a setter is called only when the shown value differs, so nothing is
// redrawn when nothing changed), and each user action on the widget becomes the same user
// action on the control, whose handling then runs exactly as it does in the headless driver.
// Changes the program makes to a widget never count as user actions. While the user's action
// on a control runs, the widgets wait for its end and then each shows where it ended.

#include <memory>
#include <vector>

#include "ui/toolkit/Controls.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;
class QWidget;

namespace tw::ui {

class Binding {
 public:
  Binding();
  // Detaches every control from its widget.
  ~Binding();
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  // Each Bind shows the control's current state on the widget at once and keeps following it.
  // The control and the widget must outlive the binding, or the widget be deleted first (a
  // deleted widget is simply no longer updated).
  void Bind(Frame& model, QGroupBox& widget);
  // A ClickLabel passes its clicks to the label's click handling.
  void Bind(Label& model, QLabel& widget);
  void Bind(TextBox& model, QLineEdit& widget);
  // Multi-line boxes: read-only text that can be selected and copied. Their text is rewritten
  // once per turn of the event loop, however often the control changed in between.
  void Bind(TextBox& model, QPlainTextEdit& widget);
  void Bind(OptionButton& model, QRadioButton& widget);
  void Bind(CheckBox& model, QCheckBox& widget);
  void Bind(ComboBox& model, QComboBox& widget);
  void Bind(CommandButton& model, QPushButton& widget);
  // A RangeSlider also shows the control's highlighted range.
  void Bind(Slider& model, QSlider& widget);
  void Bind(TabStrip& model, QTabBar& widget);
  void Bind(PictureBox& model, QWidget& widget);

  // Brings every widget up to date now, the multi-line boxes included.
  void SyncAll();

  // During a user's action the widgets wait for its end and then show where it ended; this
  // shows what changed so far now (a dialog opens over the window).
  static void ShowDeferred();

  class Bound;

 private:
  std::vector<std::unique_ptr<Bound>> bound_;
};

}  // namespace tw::ui
