#pragma once

// A small, display-free model of the window controls. It alone implements the notification
// rules the handlers rely on:
//  - a value written from code runs the control's own handling at once, nested, but only when
//    the value really changes (option buttons, check boxes, text boxes, label captions);
//  - selecting a combo box entry always runs its click handling, even for the same entry;
//  - a slider set from code runs nothing; only a user move notifies;
//  - selecting a tab runs the tab strip's click handling;
//  - selecting an option button deselects the other buttons of its group.
// The Qt binding and the headless driver are two front ends on the same model.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::ui {

enum class ControlKind {
  Label,
  TextBox,
  OptionButton,
  CheckBox,
  ComboBox,
  CommandButton,
  Slider,
  TabStrip,
  Frame,
  PictureBox
};

// Background colours the program uses: the system window colour and the highlight yellow.
enum class BackColor { Window, Yellow };

using Handler = std::function<void()>;

// The user's action on a control, from its start until its handling, nested handlers included,
// is over. One action can change a control several times over (a timer selection passes through
// neutral inputs on its way to the new timer's); a front end that would rather show only where
// it ends learns when the outermost action is over. Every User... call below is one.
class UserAction {
 public:
  UserAction();
  ~UserAction();
  UserAction(const UserAction&) = delete;
  UserAction& operator=(const UserAction&) = delete;

  // True while a user action runs, however deeply nested.
  static bool Running();
  // The front end's hook: runs each time the outermost user action is over.
  static void SetEndListener(Handler listener);
};

class Control {
 public:
  Control(std::string name, ControlKind kind) : name_(std::move(name)), kind_(kind) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::string& ToolTip() const { return toolTip_; }
  void SetToolTip(std::string toolTip);

  // The front end's hook: runs after any property of the control changed, so a widget can
  // follow the model. The model never depends on it.
  void SetViewListener(Handler listener) { viewListener_ = std::move(listener); }

  // A control the user can act on: visible and enabled.
  bool Usable() const { return visible_ && enabled_; }

 protected:
  void NotifyView() const {
    if (viewListener_) {
      viewListener_();
    }
  }
  static void Run(const Handler& handler) {
    if (handler) {
      handler();
    }
  }

 private:
  std::string name_;
  ControlKind kind_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string toolTip_;
  Handler viewListener_;
};

class Frame : public Control {
 public:
  explicit Frame(std::string name, std::string caption = {})
      : Control(std::move(name), ControlKind::Frame), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

class Label : public Control {
 public:
  explicit Label(std::string name, std::string caption = {})
      : Control(std::move(name), ControlKind::Label), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  // Runs OnChange when the caption differs from the one shown.
  void SetCaption(std::string_view caption);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);
  // A click on the label (the unit labels step their unit).
  void UserClick() const {
    const UserAction action;
    Run(OnClick);
  }

  Handler OnChange;
  Handler OnClick;

 private:
  std::string caption_;
  bool bold_ = false;
};

class TextBox : public Control {
 public:
  explicit TextBox(std::string name, std::string text = {})
      : Control(std::move(name), ControlKind::TextBox), text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  // Writing from code: runs OnChange when the text differs.
  void SetText(std::string_view text);
  // The user replaces the whole text in one edit (typing over the selection, pasting); the
  // maximum length cuts the text as a paste would.
  void UserEdit(std::string_view text);
  // The user moves the focus into the box.
  void UserFocus() const {
    const UserAction action;
    Run(OnGotFocus);
  }

  bool Locked() const { return locked_; }
  void SetLocked(bool locked);
  // A one-line box holds at most this many characters, as Qt's line edit does: a longer text,
  // from the user or from code, is cut, so that no handler computes with text the box does not
  // show.
  static constexpr int kLineCharactersMax = 32767;
  // Maximum length in characters (0: no limit of its own).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }

  // Selection in characters.
  int SelStart() const { return selStart_; }
  int SelLength() const { return selLength_; }
  void SetSelection(int start, int length);
  // Selection start 0, length the text's length in characters.
  void SelectAll();

  BackColor Back() const { return back_; }
  void SetBack(BackColor back);

  Handler OnChange;
  Handler OnGotFocus;
  // Runs after a user edit, once the change handling is done.
  Handler OnUserEdited;

 private:
  std::string text_;
  bool locked_ = false;
  int maxLength_ = 0;
  bool multiLine_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
  BackColor back_ = BackColor::Window;
};

class OptionButton;

// The buttons of one frame (or of the window): at most one is selected.
class OptionGroup {
 public:
  void Add(OptionButton* button) { members_.push_back(button); }
  const std::vector<OptionButton*>& Members() const { return members_; }

 private:
  std::vector<OptionButton*> members_;
};

class OptionButton : public Control {
 public:
  OptionButton(std::string name, std::string caption, OptionGroup& group)
      : Control(std::move(name), ControlKind::OptionButton),
        caption_(std::move(caption)),
        group_(&group) {
    group.Add(this);
  }
  const std::string& Caption() const { return caption_; }
  bool Value() const { return value_; }
  // Selecting from code deselects the group's other buttons and runs OnClick, only when the
  // button was not selected already. Deselecting from code runs nothing.
  void SetValue(bool value);
  // A user click on an enabled, visible button: it becomes selected and OnClick runs, also when
  // it was selected already unless the button reacts only to changes.
  void UserClick();
  // Shows the button selected (the group's others deselected) without running its handling:
  // for a selection that only mirrors a state reached otherwise.
  void SelectWithoutClick() {
    if (!value_) {
      Select();
    }
  }
  // Some buttons (the counter mode) react only when the selection really changes.
  void SetClickOnlyOnChange(bool onlyOnChange) { clickOnlyOnChange_ = onlyOnChange; }

  bool Bold() const { return bold_; }
  void SetBold(bool bold);

  Handler OnClick;

 private:
  void Select();

  std::string caption_;
  OptionGroup* group_;
  bool value_ = false;
  bool bold_ = false;
  bool clickOnlyOnChange_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string name, std::string caption)
      : Control(std::move(name), ControlKind::CheckBox), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int Value() const { return value_; }
  bool Checked() const { return value_ != 0; }
  // From code: runs OnClick when the state changes.
  void SetValue(int value);
  // A user click toggles the box and runs OnClick; a disabled or hidden box takes no click.
  bool UserClick();

  Handler OnClick;

 private:
  std::string caption_;
  int value_ = 0;
};

class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name) : Control(std::move(name), ControlKind::ComboBox) {}

  void Clear();
  void AddItem(std::string item);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  const std::vector<std::string>& Items() const { return items_; }
  const std::string& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
  int ListIndex() const { return listIndex_; }
  // The text of the selected entry, empty when none is selected.
  const std::string& Text() const;
  // Selecting from code always runs OnClick, also for the entry already selected. An index
  // outside the list selects nothing and runs nothing.
  void SetListIndex(int index);
  // The user picks an entry of the list.
  void UserSelect(int index) {
    const UserAction action;
    SetListIndex(index);
  }
  // The index of the entry with this text, -1 when there is none.
  int Find(std::string_view item) const;

  BackColor Back() const { return back_; }
  void SetBack(BackColor back);
  // An editable list takes typed text: typing narrows the entries shown to those that hold the
  // text (in any case), and a text that leaves one entry selects it.
  bool Editable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }
  // The entries a typed text stands for: the one of that name, compared without regard to
  // case, else every entry that holds the text, as the narrowed list shows them.
  std::vector<int> Matches(std::string_view text) const;
  // The user types a text and confirms it: a text that stands for one entry selects it, as a
  // pick from the list would. Any other text selects nothing and runs OnNoMatch, with the text
  // in EnteredText(). True when an entry was selected.
  bool UserEnter(std::string_view text);
  const std::string& EnteredText() const { return entered_; }

  Handler OnClick;
  Handler OnNoMatch;

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
  bool editable_ = false;
  std::string entered_;
  BackColor back_ = BackColor::Window;
};

class CommandButton : public Control {
 public:
  CommandButton(std::string name, std::string caption)
      : Control(std::move(name), ControlKind::CommandButton), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  bool IsDefault() const { return isDefault_; }
  void SetDefault(bool isDefault) { isDefault_ = isDefault; }
  bool IsCancel() const { return isCancel_; }
  void SetCancel(bool isCancel) { isCancel_ = isCancel; }
  // A click runs OnClick when the button is enabled and visible; returns whether it did.
  bool UserClick() const;

  Handler OnClick;

 private:
  std::string caption_;
  bool isDefault_ = false;
  bool isCancel_ = false;
};

class Slider : public Control {
 public:
  explicit Slider(std::string name, int max = 10)
      : Control(std::move(name), ControlKind::Slider), max_(max) {}
  int Min() const { return 0; }
  int Max() const { return max_; }
  // A new maximum pulls the value and the highlight into range.
  void SetMax(int max);
  int Value() const { return value_; }
  // From code: clamped to 0..Max, runs no handling.
  void SetValue(int value);
  int TickFrequency() const { return tickFrequency_; }
  void SetTickFrequency(int tickFrequency);
  // Start of the highlighted range (which runs up to the maximum).
  int SelStart() const { return selStart_; }
  void SetSelStart(int selStart);
  // The user drags the slider or moves it by keyboard: clamped to the range, then OnUserMove.
  void UserMove(int value);

  Handler OnUserMove;

 private:
  int max_;
  int value_ = 0;
  int tickFrequency_ = 1;
  int selStart_ = 0;
};

class TabStrip : public Control {
 public:
  TabStrip(std::string name, std::vector<std::string> tabs)
      : Control(std::move(name), ControlKind::TabStrip),
        tabs_(std::move(tabs)),
        tabShown_(tabs_.size(), true) {}
  const std::vector<std::string>& Tabs() const { return tabs_; }
  // The selected tab, 1-based.
  int Selected() const { return selected_; }
  // Selecting a tab, from code or by the user, runs OnClick. Indexes outside the tabs do nothing,
  // and neither does the user's selection of a hidden tab.
  void Select(int tab);
  void UserSelect(int tab);
  // A tab can be hidden on its own (1-based); every tab is shown at first.
  bool TabVisible(int tab) const;
  void SetTabVisible(int tab, bool visible);

  Handler OnClick;

 private:
  std::vector<std::string> tabs_;
  std::vector<bool> tabShown_;
  int selected_ = 1;
};

class PictureBox : public Control {
 public:
  explicit PictureBox(std::string name) : Control(std::move(name), ControlKind::PictureBox) {}
  int Left() const { return left_; }
  int Top() const { return top_; }
  void Move(int left, int top);

 private:
  int left_ = 0;
  int top_ = 0;
};

// Number of characters (code points) of a UTF-8 text.
int CharacterCount(std::string_view text);

}  // namespace tw::ui
