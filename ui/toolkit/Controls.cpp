#include "ui/toolkit/Controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tw::ui {

namespace {
// Kept out of the header: MinGW's linker refuses the thread-local initialisation of an inline
// static member that several object files define.
thread_local int actionDepth = 0;
thread_local Handler actionEndListener;
}  // namespace

UserAction::UserAction() {
  ++actionDepth;
}

UserAction::~UserAction() {
  if (--actionDepth == 0 && actionEndListener) {
    actionEndListener();
  }
}

bool UserAction::Running() {
  return actionDepth > 0;
}

void UserAction::SetEndListener(Handler listener) {
  actionEndListener = std::move(listener);
}

int CharacterCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text) {
    // Continuation bytes of a UTF-8 sequence do not start a character.
    if ((c & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

namespace {

// The first `characters` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, int characters) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == characters) {
        return text.substr(0, i);
      }
      ++seen;
    }
  }
  return text;
}

}  // namespace

void Control::SetVisible(bool visible) {
  if (visible_ != visible) {
    visible_ = visible;
    NotifyView();
  }
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ != enabled) {
    enabled_ = enabled;
    NotifyView();
  }
}

void Control::SetToolTip(std::string toolTip) {
  toolTip_ = std::move(toolTip);
  NotifyView();
}

void Frame::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    NotifyView();
  }
}

void CheckBox::SetCaption(std::string caption) {
  if (caption_ != caption) {
    caption_ = std::move(caption);
    NotifyView();
  }
}

void Label::SetCaption(std::string_view caption) {
  if (caption_ == caption) {
    return;
  }
  caption_.assign(caption);
  NotifyView();
  Run(OnChange);
}

void Label::SetBold(bool bold) {
  if (bold_ != bold) {
    bold_ = bold;
    NotifyView();
  }
}

void TextBox::SetText(std::string_view text) {
  if (!multiLine_) {
    text = FirstCharacters(text, kLineCharactersMax);
  }
  if (text_ == text) {
    return;
  }
  text_.assign(text);
  const int length = CharacterCount(text_);
  selStart_ = std::min(selStart_, length);
  selLength_ = std::min(selLength_, length - selStart_);
  NotifyView();
  Run(OnChange);
}

void TextBox::UserEdit(std::string_view text) {
  const UserAction action;
  if (maxLength_ > 0) {
    text = FirstCharacters(text, maxLength_);
  }
  SetText(text);
  Run(OnUserEdited);
}

void TextBox::SetLocked(bool locked) {
  if (locked_ != locked) {
    locked_ = locked;
    NotifyView();
  }
}

void TextBox::SetSelection(int start, int length) {
  const int total = CharacterCount(text_);
  selStart_ = std::clamp(start, 0, total);
  selLength_ = std::clamp(length, 0, total - selStart_);
  NotifyView();
}

void TextBox::SelectAll() {
  SetSelection(0, CharacterCount(text_));
}

void TextBox::SetBack(BackColor back) {
  if (back_ != back) {
    back_ = back;
    NotifyView();
  }
}

void OptionButton::Select() {
  for (OptionButton* other : group_->Members()) {
    if (other != this && other->value_) {
      other->value_ = false;
      other->NotifyView();
    }
  }
  value_ = true;
  NotifyView();
}

void OptionButton::SetValue(bool value) {
  if (value_ == value) {
    return;
  }
  if (!value) {
    value_ = false;
    NotifyView();
    return;
  }
  Select();
  Run(OnClick);
}

void OptionButton::UserClick() {
  const UserAction action;
  if (!Usable()) {
    return;
  }
  const bool wasSelected = value_;
  if (!wasSelected) {
    Select();
  }
  if (!wasSelected || !clickOnlyOnChange_) {
    Run(OnClick);
  }
}

void OptionButton::SetBold(bool bold) {
  if (bold_ != bold) {
    bold_ = bold;
    NotifyView();
  }
}

void CheckBox::SetValue(int value) {
  value = value != 0 ? 1 : 0;
  if (value_ == value) {
    return;
  }
  value_ = value;
  NotifyView();
  Run(OnClick);
}

bool CheckBox::UserClick() {
  const UserAction action;
  if (!Usable()) {
    return false;
  }
  SetValue(value_ == 0 ? 1 : 0);
  return true;
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  NotifyView();
}

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  NotifyView();
}

const std::string& ComboBox::Text() const {
  static const std::string kNone;
  return listIndex_ >= 0 ? Item(listIndex_) : kNone;
}

void ComboBox::SetListIndex(int index) {
  if (index < 0 || index >= ItemCount()) {
    return;
  }
  if (listIndex_ != index) {
    listIndex_ = index;
    NotifyView();
  }
  Run(OnClick);
}

int ComboBox::Find(std::string_view item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::vector<int> ComboBox::Matches(std::string_view text) const {
  const auto lower = [](std::string_view from) {
    std::string to(from);
    std::transform(to.begin(), to.end(), to.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return to;
  };
  const std::string typed = lower(text);
  std::vector<int> holding;
  for (int i = 0; i < ItemCount(); ++i) {
    const std::string item = lower(Item(i));
    if (item == typed) {
      return {i};
    }
    if (!typed.empty() && item.find(typed) != std::string::npos) {
      holding.push_back(i);
    }
  }
  return holding;
}

bool ComboBox::UserEnter(std::string_view text) {
  const UserAction action;
  if (!editable_) {
    return false;
  }
  entered_.assign(text);
  const std::vector<int> matches = Matches(text);
  if (matches.size() != 1) {
    Run(OnNoMatch);
    return false;
  }
  UserSelect(matches.front());
  return true;
}

void ComboBox::SetBack(BackColor back) {
  if (back_ != back) {
    back_ = back;
    NotifyView();
  }
}

void CommandButton::SetCaption(std::string_view caption) {
  if (caption_ != caption) {
    caption_.assign(caption);
    NotifyView();
  }
}

bool CommandButton::UserClick() const {
  const UserAction action;
  if (!Usable()) {
    return false;
  }
  Run(OnClick);
  return true;
}

void Slider::SetMax(int max) {
  max = std::max(max, 0);
  if (max_ == max) {
    return;
  }
  max_ = max;
  value_ = std::min(value_, max_);
  selStart_ = std::min(selStart_, max_);
  NotifyView();
}

void Slider::SetValue(int value) {
  value = std::clamp(value, 0, max_);
  if (value_ != value) {
    value_ = value;
    NotifyView();
  }
}

void Slider::SetTickFrequency(int tickFrequency) {
  if (tickFrequency_ != tickFrequency) {
    tickFrequency_ = tickFrequency;
    NotifyView();
  }
}

void Slider::SetSelStart(int selStart) {
  selStart = std::clamp(selStart, 0, max_);
  if (selStart_ != selStart) {
    selStart_ = selStart;
    NotifyView();
  }
}

void Slider::UserMove(int value) {
  const UserAction action;
  SetValue(value);
  Run(OnUserMove);
}

void TabStrip::Select(int tab) {
  if (tab < 1 || tab > static_cast<int>(tabs_.size())) {
    return;
  }
  if (selected_ != tab) {
    selected_ = tab;
    NotifyView();
  }
  Run(OnClick);
}

void TabStrip::UserSelect(int tab) {
  const UserAction action;
  if (TabVisible(tab)) {
    Select(tab);
  }
}

bool TabStrip::TabVisible(int tab) const {
  return tab >= 1 && tab <= static_cast<int>(tabs_.size()) &&
         tabShown_[static_cast<std::size_t>(tab - 1)];
}

void TabStrip::SetTabVisible(int tab, bool visible) {
  if (tab < 1 || tab > static_cast<int>(tabs_.size()) || TabVisible(tab) == visible) {
    return;
  }
  tabShown_[static_cast<std::size_t>(tab - 1)] = visible;
  NotifyView();
}

void PictureBox::Move(int left, int top) {
  if (left_ != left || top_ != top) {
    left_ = left;
    top_ = top;
    NotifyView();
  }
}

}  // namespace tw::ui
