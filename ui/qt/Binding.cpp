#include "ui/qt/Binding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/DesignColours.h"

namespace tw::ui {

namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

// What a widget was last given, so that an unchanged value is not set (and redrawn) again.
// Empty until the first time, which is always applied.
template <class T>
class Shown {
 public:
  // True (and remembered) when wanted differs from what the widget shows.
  bool Update(const T& wanted) {
    if (value_ && *value_ == wanted) {
      return false;
    }
    value_ = wanted;
    return true;
  }
  void Set(const T& value) { value_ = value; }

 private:
  std::optional<T> value_;
};

// The widgets waiting for the end of the user's action: one action can change a control several
// times over (a timer selection passes through neutral inputs on its way to the new timer's),
// and the widget need only show where it ends. Each is brought up to date once, when the
// outermost action is over, or before a dialog opens over the window.
class Deferred {
 public:
  // While a modal dialog is open, the window behind it follows at once, as the user sees it.
  static bool Active() {
    return UserAction::Running() && QApplication::activeModalWidget() == nullptr;
  }
  static void Add(Binding::Bound* bound);
  static void Forget(Binding::Bound* bound) { std::erase(pending_, bound); }
  // Brings every waiting widget up to date, in the order they waited.
  static void ShowAll();

 private:
  static inline std::vector<Binding::Bound*> pending_;
};

// Runs a function on every focus arrival (or, with FocusOut, departure) of the widget it watches.
class FocusWatcher : public QObject {
 public:
  explicit FocusWatcher(std::function<void(Qt::FocusReason)> onFocus,
                        QEvent::Type type = QEvent::FocusIn)
      : onFocus_(std::move(onFocus)), type_(type) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) {
      onFocus_(static_cast<QFocusEvent*>(event)->reason());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(Qt::FocusReason)> onFocus_;
  QEvent::Type type_;
};

void ShowBold(QWidget& widget, Shown<bool>& shown, bool bold) {
  if (shown.Update(bold) && widget.font().bold() != bold) {
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
  }
}

// The highlight yellow replaces the background roles of the box or list, with dark text on it
// whatever the desktop's palette; the window colour gives the widget back the palette it
// inherits.
void ShowBack(QWidget& widget, BackColor& shown, BackColor wanted) {
  if (shown == wanted) {
    return;
  }
  shown = wanted;
  if (wanted == BackColor::Yellow) {
    QPalette palette;
    palette.setColor(QPalette::Base, kHighlightYellow);
    palette.setColor(QPalette::Button, kHighlightYellow);
    for (const QPalette::ColorRole text : {QPalette::Text, QPalette::ButtonText}) {
      for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, text, kTextOnHighlight);
      }
    }
    widget.setPalette(palette);
  } else {
    widget.setPalette(QPalette());
  }
}

}  // namespace

// One control and the widget that shows it.
class Binding::Bound {
 public:
  Bound(Control& model, QWidget& widget) : model_(model), widget_(&widget) {}
  virtual ~Bound() {
    model_.SetViewListener({});
    Deferred::Forget(this);
  }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

  // Shows the control's whole state and starts following it.
  void Attach() {
    Connect();
    model_.SetViewListener([this] {
      if (widget_.isNull()) {
        return;
      }
      if (Deferred::Active()) {
        Deferred::Add(this);
        return;
      }
      Sync();
    });
    Sync();
    Flush();
  }

  void Sync() {
    if (widget_.isNull()) {
      return;
    }
    SyncCommon(*widget_);
    SyncOwn();
  }

  // Applies what waits for the event loop.
  virtual void Flush() {}

  // Whether the binding waits for the end of the user's action (Deferred).
  bool waiting = false;

 protected:
  // Connects the widget's user actions to the control.
  virtual void Connect() {}
  // Runs just before a hidden widget is shown again.
  virtual void BeforeShow() {}
  virtual void SyncOwn() = 0;

  // Receiver of the connections and timers: they end with the binding, whatever the widget.
  QObject context_;
  Control& model_;
  QPointer<QWidget> widget_;

 private:
  void SyncCommon(QWidget& widget) {
    // Only an explicit hide counts: a child of a window not shown yet is hidden too, and
    // showing a widget that has no parent yet would open it as a window of its own.
    const bool hidden = widget.isHidden() && widget.testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (model_.Visible() == hidden) {
      if (hidden) {
        BeforeShow();
      }
      widget.setVisible(model_.Visible());
    }
    if (model_.Enabled() == widget.testAttribute(Qt::WA_ForceDisabled)) {
      widget.setEnabled(model_.Enabled());
    }
    if (toolTip_.Update(model_.ToolTip())) {
      widget.setToolTip(ToQt(model_.ToolTip()));
    }
  }

  Shown<std::string> toolTip_;
};

namespace {

using Bound = Binding::Bound;

class BoundFrame : public Bound {
 public:
  BoundFrame(Frame& model, QGroupBox& widget) : Bound(model, widget), frame_(model), box_(widget) {}

 private:
  void SyncOwn() override {
    if (caption_.Update(frame_.Caption())) {
      box_.setTitle(ToQt(frame_.Caption()));
    }
  }

  Frame& frame_;
  QGroupBox& box_;
  Shown<std::string> caption_;
};

class BoundLabel : public Bound {
 public:
  BoundLabel(Label& model, QLabel& widget)
      : Bound(model, widget), label_(model), text_(widget), designBold_(widget.font().bold()) {
    widget.setTextFormat(Qt::PlainText);
  }

 private:
  void Connect() override {
    if (auto* clickable = qobject_cast<ClickLabel*>(&text_)) {
      QObject::connect(clickable, &ClickLabel::clicked, &context_, [this] { label_.UserClick(); });
    }
  }

  void SyncOwn() override {
    if (caption_.Update(label_.Caption())) {
      text_.setText(ToQt(label_.Caption()));
    }
    // The designed weight stays; the control can only add bold to it.
    ShowBold(text_, bold_, designBold_ || label_.Bold());
  }

  Label& label_;
  QLabel& text_;
  bool designBold_;
  Shown<std::string> caption_;
  Shown<bool> bold_;
};

class BoundLineEdit : public Bound {
 public:
  BoundLineEdit(TextBox& model, QLineEdit& widget)
      : Bound(model, widget), box_(model), edit_(widget) {}

 private:
  void Connect() override {
    QObject::connect(&edit_, &QLineEdit::textEdited, &context_,
                     [this](const QString& text) { UserEdited(text); });
    auto* watcher = new FocusWatcher([this](Qt::FocusReason reason) { FocusArrived(reason); });
    watcher->setParent(&context_);
    edit_.installEventFilter(watcher);
    selStart_ = box_.SelStart();
    selLength_ = box_.SelLength();
  }

  void SyncOwn() override {
    if (text_.Update(box_.Text())) {
      edit_.setText(ToQt(box_.Text()));
    }
    if (edit_.isReadOnly() != box_.Locked()) {
      edit_.setReadOnly(box_.Locked());
    }
    const int maxLength = box_.MaxLength() > 0 ? box_.MaxLength() : kNoLimit;
    if (edit_.maxLength() != maxLength) {
      edit_.setMaxLength(maxLength);
    }
    ShowBack(edit_, back_, box_.Back());
    if (selStart_ != box_.SelStart() || selLength_ != box_.SelLength()) {
      selStart_ = box_.SelStart();
      selLength_ = box_.SelLength();
      // A selection made while the user types would swallow the next key press.
      if (!editing_ && edit_.hasFocus()) {
        ApplySelection();
      }
    }
  }

  void UserEdited(const QString& text) {
    std::string edited = text.toStdString();
    // The widget already shows the edit; only what the handling makes of it is written back.
    text_.Set(edited);
    editing_ = true;
    box_.UserEdit(edited);
    editing_ = false;
    // When the handling kept the text, the widget is left alone and the cursor stays where the
    // user put it.
    Sync();
  }

  void FocusArrived(Qt::FocusReason reason) {
    // Coming back from another window or a menu is no new arrival in the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
      return;
    }
    // After the event that brought the focus: the mouse press that follows a click would
    // otherwise put the cursor over the selection at once.
    QTimer::singleShot(0, &context_, [this] {
      if (widget_.isNull()) {
        return;
      }
      box_.UserFocus();
      if (edit_.hasFocus()) {
        ApplySelection();
      }
    });
  }

  void ApplySelection() {
    if (box_.SelLength() > 0) {
      edit_.setSelection(box_.SelStart(), box_.SelLength());
    } else {
      edit_.setCursorPosition(box_.SelStart());
    }
  }

  static constexpr int kNoLimit = TextBox::kLineCharactersMax;  // QLineEdit's own default
  TextBox& box_;
  QLineEdit& edit_;
  Shown<std::string> text_;
  BackColor back_ = BackColor::Window;
  int selStart_ = 0;
  int selLength_ = 0;
  bool editing_ = false;
};

class BoundPlainText : public Bound {
 public:
  BoundPlainText(TextBox& model, QPlainTextEdit& widget)
      : Bound(model, widget), box_(model), edit_(widget) {
    edit_.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The program rewrites the listings; nobody can undo that, so no history grows.
    edit_.document()->setUndoRedoEnabled(false);
  }

  void Flush() override {
    pending_ = false;
    if (widget_.isNull() || !text_.Update(box_.Text())) {
      return;
    }
    QString text = ToQt(box_.Text());
    // The document keeps lines, not line break characters; a copy gives the desktop's breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A new listing for the same timer keeps the place the user scrolled to.
    const int down = edit_.verticalScrollBar()->value();
    const int across = edit_.horizontalScrollBar()->value();
    edit_.setPlainText(text);
    edit_.verticalScrollBar()->setValue(down);
    edit_.horizontalScrollBar()->setValue(across);
  }

 private:
  // A listing that comes into view takes its text while still hidden: shown first, it would lay
  // out the text it had, and then the new one.
  void BeforeShow() override {
    if (box_.Visible() && !wasShown_) {
      wasShown_ = true;
      Flush();
    }
  }

  void SyncOwn() override {
    // Locked or not, the user never types into a listing; selecting and copying stay possible.
    if (!edit_.isReadOnly()) {
      edit_.setReadOnly(true);
    }
    const Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (edit_.textInteractionFlags() != flags) {
      edit_.setTextInteractionFlags(flags);
    }
    // A hidden listing waits until it is shown, and then shows its text at once.
    const bool shown = box_.Visible();
    const bool appears = shown && !wasShown_;
    wasShown_ = shown;
    if (!shown) {
      return;
    }
    if (appears) {
      Flush();
      return;
    }
    // One recalculation rewrites all four listings, and one user action can run several
    // recalculations: the widgets take only the last text of each turn of the event loop.
    if (!pending_) {
      pending_ = true;
      QTimer::singleShot(0, &context_, [this] {
        // A listing hidden since (the loading selects the timer's tab) takes its text when it
        // is shown again.
        if (!box_.Visible()) {
          pending_ = false;
          wasShown_ = false;
          return;
        }
        Flush();
      });
    }
  }

  TextBox& box_;
  QPlainTextEdit& edit_;
  Shown<std::string> text_;
  bool pending_ = false;
  bool wasShown_ = true;
};

class BoundOption : public Bound {
 public:
  BoundOption(OptionButton& model, QRadioButton& widget)
      : Bound(model, widget), option_(model), radio_(widget), designBold_(widget.font().bold()) {
    // The control keeps its group exclusive; Qt's own exclusivity would undo a click on the
    // selected button before the control sees it.
    radio_.setAutoExclusive(false);
  }

 private:
  void Connect() override {
    QObject::connect(&radio_, &QRadioButton::clicked, &context_, [this] {
      option_.UserClick();
      Sync();
    });
  }

  void SyncOwn() override {
    if (caption_.Update(option_.Caption())) {
      radio_.setText(ToQt(option_.Caption()));
    }
    if (radio_.isChecked() != option_.Value()) {
      radio_.setChecked(option_.Value());
    }
    ShowBold(radio_, bold_, designBold_ || option_.Bold());
  }

  OptionButton& option_;
  QRadioButton& radio_;
  bool designBold_;
  Shown<std::string> caption_;
  Shown<bool> bold_;
};

class BoundCheck : public Bound {
 public:
  BoundCheck(CheckBox& model, QCheckBox& widget)
      : Bound(model, widget), box_(model), check_(widget) {}

 private:
  void Connect() override {
    QObject::connect(&check_, &QCheckBox::clicked, &context_, [this] {
      box_.UserClick();
      // The widget ticked itself; the control's handling decides what stays.
      Sync();
    });
  }

  void SyncOwn() override {
    if (caption_.Update(box_.Caption())) {
      check_.setText(ToQt(box_.Caption()));
    }
    if (check_.isChecked() != box_.Checked()) {
      check_.setChecked(box_.Checked());
    }
  }

  CheckBox& box_;
  QCheckBox& check_;
  Shown<std::string> caption_;
};

class BoundCombo : public Bound {
 public:
  BoundCombo(ComboBox& model, QComboBox& widget)
      : Bound(model, widget), list_(model), combo_(widget) {
    combo_.setEditable(list_.Editable());
    if (list_.Editable()) {
      // Typing narrows the list to the entries holding the typed text; the list never grows.
      // The box's own completer (of its entries, in any case) is told so.
      combo_.setInsertPolicy(QComboBox::NoInsert);
      QCompleter* completer = combo_.completer();
      completer->setCaseSensitivity(Qt::CaseInsensitive);
      completer->setFilterMode(Qt::MatchContains);
      completer->setCompletionMode(QCompleter::PopupCompletion);
    }
  }

 private:
  void Connect() override {
    QObject::connect(&combo_, &QComboBox::activated, &context_, [this](int index) {
      list_.UserSelect(index);
      Sync();
    });
    if (!list_.Editable()) {
      return;
    }
    QObject::connect(combo_.completer(), qOverload<const QString&>(&QCompleter::activated),
                     &context_, [this](const QString& text) { Enter(text, false); });
    // Enter on a text that names no entry keeps it, for the user to mend; leaving the box
    // goes back to the chosen entry.
    QObject::connect(combo_.lineEdit(), &QLineEdit::returnPressed, &context_, [this] {
      // The box passes its keys on to its line, which may see Enter twice: one Enter, one
      // answer.
      if (!confirmed_) {
        confirmed_ = true;
        Enter(combo_.lineEdit()->text(), true);
      }
    });
    QObject::connect(combo_.lineEdit(), &QLineEdit::textEdited, &context_,
                     [this] { confirmed_ = false; });
    auto* watcher = new FocusWatcher(
        [this](Qt::FocusReason reason) {
          // The completions, or a message about the text, take the focus for a while only.
          if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            Enter(combo_.lineEdit()->text(), false);
          }
        },
        QEvent::FocusOut);
    // The box holds the focus and passes it on to its line itself.
    watcher->setParent(&context_);
    combo_.installEventFilter(watcher);
  }

  // `confirmed`: Enter pressed in the box, rather than the box left or a completion taken.
  void Enter(const QString& text, bool confirmed) {
    const std::string typed = text.toStdString();
    // The entry already chosen is not chosen again; leaving the box on a text that stands for
    // no entry goes back to the chosen one without a word.
    bool chosen = text.compare(ToQt(list_.Text()), Qt::CaseInsensitive) == 0;
    if (!chosen && (confirmed || list_.Matches(typed).size() == 1)) {
      chosen = list_.UserEnter(typed);
    }
    if (chosen || !confirmed) {
      combo_.setEditText(ToQt(list_.Text()));
    }
    Sync();
  }

  void SyncOwn() override {
    const std::vector<std::string>& items = list_.Items();
    if (items != items_) {
      // A list is filled one entry at a time: only the new entries are added.
      const bool grows =
          items.size() >= items_.size() && std::equal(items_.begin(), items_.end(), items.begin());
      if (!grows) {
        combo_.clear();
        items_.clear();
      }
      QStringList added;
      for (std::size_t i = items_.size(); i < items.size(); ++i) {
        added.append(ToQt(items[i]));
      }
      combo_.addItems(added);
      items_ = items;
    }
    if (combo_.currentIndex() != list_.ListIndex()) {
      combo_.setCurrentIndex(list_.ListIndex());
    }
    ShowBack(combo_, back_, list_.Back());
  }

  ComboBox& list_;
  QComboBox& combo_;
  bool confirmed_ = false;  // Enter was pressed on the text as it stands
  std::vector<std::string> items_;
  BackColor back_ = BackColor::Window;
};

class BoundButton : public Bound {
 public:
  BoundButton(CommandButton& model, QPushButton& widget)
      : Bound(model, widget), command_(model), button_(widget) {
    button_.setDefault(command_.IsDefault());
  }

 private:
  void Connect() override {
    QObject::connect(&button_, &QPushButton::clicked, &context_, [this] { command_.UserClick(); });
  }

  void SyncOwn() override {
    if (caption_.Update(command_.Caption())) {
      button_.setText(ToQt(command_.Caption()));
    }
  }

  CommandButton& command_;
  QPushButton& button_;
  Shown<std::string> caption_;
};

class BoundSlider : public Bound {
 public:
  BoundSlider(Slider& model, QSlider& widget)
      : Bound(model, widget),
        slider_(model),
        bar_(widget),
        range_(qobject_cast<RangeSlider*>(&widget)) {}

 private:
  void Connect() override {
    // Every move that is not the binding's own comes from the mouse, the wheel or the keyboard.
    QObject::connect(&bar_, &QSlider::valueChanged, &context_, [this](int value) {
      if (syncing_) {
        return;
      }
      slider_.UserMove(value);
      Sync();
    });
  }

  void SyncOwn() override {
    const bool outer = syncing_;
    syncing_ = true;
    if (bar_.minimum() != slider_.Min() || bar_.maximum() != slider_.Max()) {
      bar_.setRange(slider_.Min(), slider_.Max());
    }
    if (bar_.tickInterval() != slider_.TickFrequency()) {
      bar_.setTickInterval(slider_.TickFrequency());
    }
    if (bar_.value() != slider_.Value()) {
      bar_.setValue(slider_.Value());
    }
    if (range_ != nullptr) {
      range_->setHighlightStart(slider_.SelStart());
    }
    syncing_ = outer;
  }

  Slider& slider_;
  QSlider& bar_;
  RangeSlider* range_;
  bool syncing_ = false;
};

class BoundTabs : public Bound {
 public:
  BoundTabs(TabStrip& model, QTabBar& widget) : Bound(model, widget), strip_(model), tabs_(widget) {
    if (tabs_.count() == 0) {
      for (const std::string& tab : strip_.Tabs()) {
        tabs_.addTab(ToQt(tab));
      }
    }
  }

 private:
  void Connect() override {
    QObject::connect(&tabs_, &QTabBar::tabBarClicked, &context_, [this](int index) {
      if (index < 0) {
        return;
      }
      // The tab bar selects the clicked tab itself right after this signal; the control's
      // handling decides, and the widget follows it once the click is over.
      clicking_ = true;
      strip_.UserSelect(index + 1);
      Sync();
      QTimer::singleShot(0, &context_, [this] {
        clicking_ = false;
        Sync();
      });
    });
    // Keys and the wheel change the tab without a click.
    QObject::connect(&tabs_, &QTabBar::currentChanged, &context_, [this](int index) {
      if (syncing_ || clicking_ || index < 0 || index + 1 == strip_.Selected()) {
        return;
      }
      strip_.UserSelect(index + 1);
      Sync();
    });
  }

  void SyncOwn() override {
    const bool outer = syncing_;
    syncing_ = true;
    // Hiding the current tab moves the bar to another one by itself; the model's choice is
    // put back right after.
    for (int i = 0; i < tabs_.count(); ++i) {
      if (tabs_.isTabVisible(i) != strip_.TabVisible(i + 1)) {
        tabs_.setTabVisible(i, strip_.TabVisible(i + 1));
      }
    }
    if (tabs_.currentIndex() != strip_.Selected() - 1) {
      tabs_.setCurrentIndex(strip_.Selected() - 1);
    }
    syncing_ = outer;
  }

  TabStrip& strip_;
  QTabBar& tabs_;
  bool syncing_ = false;
  bool clicking_ = false;
};

class BoundPicture : public Bound {
 public:
  BoundPicture(PictureBox& model, QWidget& widget) : Bound(model, widget), picture_(model) {}

 private:
  void SyncOwn() override {
    const QPoint at(picture_.Left(), picture_.Top());
    if (widget_->pos() != at) {
      widget_->move(at);
    }
    // A cover is of use only above everything else.
    if (shown_.Update(picture_.Visible()) && picture_.Visible()) {
      widget_->raise();
    }
  }

  PictureBox& picture_;
  Shown<bool> shown_;
};

}  // namespace

void Deferred::Add(Binding::Bound* bound) {
  if (pending_.empty()) {
    UserAction::SetEndListener(&Deferred::ShowAll);
  }
  // One action changes the same controls many times over; each waits once.
  if (!bound->waiting) {
    bound->waiting = true;
    pending_.push_back(bound);
  }
}

void Deferred::ShowAll() {
  // Showing a control's state changes no control, so nothing is added while this runs.
  const std::vector<Binding::Bound*> pending = std::move(pending_);
  pending_.clear();
  for (Binding::Bound* bound : pending) {
    bound->waiting = false;
  }
  for (Binding::Bound* bound : pending) {
    bound->Sync();
  }
}

Binding::Binding() = default;

Binding::~Binding() = default;

template <class B, class M, class W>
static void Attach(std::vector<std::unique_ptr<Binding::Bound>>& bound, M& model, W& widget) {
  auto entry = std::make_unique<B>(model, widget);
  entry->Attach();
  bound.push_back(std::move(entry));
}

void Binding::Bind(Frame& model, QGroupBox& widget) {
  Attach<BoundFrame>(bound_, model, widget);
}
void Binding::Bind(Label& model, QLabel& widget) {
  Attach<BoundLabel>(bound_, model, widget);
}
void Binding::Bind(TextBox& model, QLineEdit& widget) {
  Attach<BoundLineEdit>(bound_, model, widget);
}
void Binding::Bind(TextBox& model, QPlainTextEdit& widget) {
  Attach<BoundPlainText>(bound_, model, widget);
}
void Binding::Bind(OptionButton& model, QRadioButton& widget) {
  Attach<BoundOption>(bound_, model, widget);
}
void Binding::Bind(CheckBox& model, QCheckBox& widget) {
  Attach<BoundCheck>(bound_, model, widget);
}
void Binding::Bind(ComboBox& model, QComboBox& widget) {
  Attach<BoundCombo>(bound_, model, widget);
}
void Binding::Bind(CommandButton& model, QPushButton& widget) {
  Attach<BoundButton>(bound_, model, widget);
}
void Binding::Bind(Slider& model, QSlider& widget) {
  Attach<BoundSlider>(bound_, model, widget);
}
void Binding::Bind(TabStrip& model, QTabBar& widget) {
  Attach<BoundTabs>(bound_, model, widget);
}
void Binding::Bind(PictureBox& model, QWidget& widget) {
  Attach<BoundPicture>(bound_, model, widget);
}

void Binding::ShowDeferred() {
  Deferred::ShowAll();
}

void Binding::SyncAll() {
  for (const std::unique_ptr<Bound>& entry : bound_) {
    entry->Sync();
    entry->Flush();
  }
}

}  // namespace tw::ui
