#include "ui/qt/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/qt/CustomWidgets.h"
#include "ui/qt/MainWindow.h"

namespace tw::ui {

namespace {

// What a control is called: the caption of the label or frame it belongs to, between two texts
// of its own. Without a source the name is the first text alone.
struct NameRule {
  const char* control;
  const char* source;
  const char* before;
  const char* after;
};

// The values and units of the results. Qt reads a label's text as its name, so a label named
// after its caption would no longer tell its value, and a unit button would tell its unit only
// as its name: these get an interface of their own (ShownValue below) that gives the caption as
// the name and the shown text as the value, both read when asked, so they follow every change.
constexpr NameRule kShownValues[] = {
    {"lblClockFreq", "Label4", "", ""},
    {"LabelHz2", "Label4", "", " unit"},
    {"lblFreq", "lblFrequency", "", ""},
    {"LabelHz", "lblFrequency", "", " unit"},
    {"lblCycle", "lblInstruction", "", ""},
    {"LabelCycle", "lblInstruction", "", " unit"},
    {"lblInputOSC", "frInput", "", " unit"},
    {"lblToInterrupt", "lblTicks2Int", "", ""},
    {"lblInterrupt", "frInterrupt", "", ""},
    {"btnInterrupt", "frInterrupt", "", " unit"},
    {"lblHz", "frFrequency", "", ""},
    {"btnHertz", "frFrequency", "", " unit"},
    {"lblChipPeriod", "frChip", "", " period"},
    {"lblChipUnit", "frChip", "", " unit"},
    {"lblChipError", "frChip", "", " difference from the period shown"},
    {"lblChipCauses", "frChip", "", " causes"},
    {"lblMin", "frInterrupt", "min. ", ""},
    {"lblMinTxt", "frInterrupt", "min. ", " unit"},
    {"lblMax", "frInterrupt", "max. ", ""},
    {"lblMaxTxt", "frInterrupt", "max. ", " unit"},
    {"lblMinFreq", "frFrequency", "min. ", ""},
    {"lblMinTxtFreq", "frFrequency", "min. ", " unit"},
    {"lblMaxFreq", "frFrequency", "max. ", ""},
    {"lblMaxTxtFreq", "frFrequency", "max. ", " unit"},
    {"btnSearchInt", "frInterrupt", "Search ", " unit"},
    {"btnSearchHertz", "frFrequency", "Search ", " unit"},
};

// Boxes and lists without a caption of their own whose frame alone does not say which they
// are. Their sources never change caption, so the name is set once. A box that is the only one
// of its frame needs no rule: Qt names a control in a frame after the frame's caption, and
// keeps following it ("TMR0 Preload", "PR2").
constexpr NameRule kNamedOnce[] = {
    {"txtPreBits", "FrPrescaler", "", " bits"},
    {"cbPre", "FrPrescaler", "", ""},
    {"txtPostBits", "frPostscaler", "", " bits"},
    {"cbPost", "frPostscaler", "", ""},
    {"txtSearchInt", "frInterrupt", "Search ", ""},
    {"txtSearchFreq", "frFrequency", "Search ", ""},
    {"cbComment", "FrLanguage", "", ""},
    {"cbDevice", nullptr, "Device", ""},
    // The row and column heads of the "Values" frame.
    {"txtHexH", nullptr, "HEX TMRH", ""},
    {"txtHexL", nullptr, "HEX TMRL", ""},
    {"txtDecH", nullptr, "DEC TMRH", ""},
    {"txtDecL", nullptr, "DEC TMRL", ""},
    {"txtBin", nullptr, "BIN", ""},
    // The link's text comes with the loading; it is always this one.
    {"txtHyperlink", nullptr, "Homepage", ""},
    {"Ts1", nullptr, "Register listing", ""},
    // "Apply" beside the closer setting that an inexact search offers.
    {"cmdApplyCloser", nullptr, "Apply the closer setting", ""},
};

// The window shows a few controls elsewhere than the list of controls has them: each comes
// after the control it follows on the screen. Applied in this order.
constexpr struct {
  const char* control;
  const char* after;
} kShownElsewhere[] = {
    // "Fosc/4:" ends the row of "Other", after the box and its unit.
    {"chkFosc", "lblInputOSC"},
    // The step buttons lie either side of the slider, "SET MIN" and "SET MAX" either side of
    // the box below it.
    {"cmdL", "frPreload"},
    {"cmdR", "sl1"},
    {"txtRegVal", "cmdSl1Min"},
    // "BIN:" stands in the row of "HEX:".
    {"txtBin", "txtHexL"},
};

// A caption without its mnemonic marks ("E&xit" is read "Exit"; "&&" stands for "&").
QString WithoutMnemonics(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
    }
    plain += text[i];
  }
  return plain;
}

// A caption as a name: single blanks, no closing colon ("Cycles to interrupt:").
QString Spoken(const QString& caption) {
  QString text = WithoutMnemonics(caption).simplified();
  if (text.endsWith(QLatin1Char(':'))) {
    text.chop(1);
  }
  return text;
}

QString CaptionOf(const QWidget* widget) {
  if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
    return frame->title();
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->text();
  }
  return {};
}

QString NameFrom(const QWidget* source, const char* before, const char* after) {
  QString name = QString::fromUtf8(before);
  if (source != nullptr) {
    name += Spoken(CaptionOf(source)) + QString::fromUtf8(after);
  }
  return name.simplified();
}

struct Recipe {
  QPointer<QWidget> source;
  const char* before;
  const char* after;
};

QHash<const QObject*, Recipe>& Recipes() {
  static QHash<const QObject*, Recipe> recipes;
  return recipes;
}

// A result label or a unit: named after its caption, its value the text it shows; a unit the
// user clicks is a button that can be pressed.
class ShownValue : public QAccessibleWidget {
 public:
  explicit ShownValue(QWidget* widget)
      : QAccessibleWidget(widget,
                          Clickable(widget) ? QAccessible::Button : QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name: {
        if (!widget()->accessibleName().isEmpty()) {
          return widget()->accessibleName();
        }
        const Recipe recipe = Recipes().value(widget());
        return NameFrom(recipe.source, recipe.before, recipe.after);
      }
      case QAccessible::Value:
        return WithoutMnemonics(CaptionOf(widget()));
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Clickable(widget())) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& action) override {
    if (action != pressAction() || !widget()->isEnabled()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget())) {
      button->click();
    } else if (auto* label = qobject_cast<ClickLabel*>(widget())) {
      Q_EMIT label->clicked();
    }
  }

 private:
  static bool Clickable(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const ClickLabel*>(widget) != nullptr;
  }
};

QAccessibleInterface* MakeShownValue(const QString& /*className*/, QObject* object) {
  if (!Recipes().contains(object)) {
    return nullptr;
  }
  return new ShownValue(static_cast<QWidget*>(object));
}

void FollowCaption(QWidget& widget, QWidget* source, const NameRule& rule) {
  static const bool installed = [] {
    QAccessible::installFactory(MakeShownValue);
    return true;
  }();
  (void)installed;
  if (!Recipes().contains(&widget)) {
    const QObject* key = &widget;
    QObject::connect(&widget, &QObject::destroyed, [key] { Recipes().remove(key); });
  }
  Recipes().insert(&widget, Recipe{source, rule.before, rule.after});
  // Qt makes a label's interface the first time its text is set, which the binding did before
  // this rule existed: that one gives way to ours.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
  if (made != nullptr && dynamic_cast<ShownValue*>(made) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

void NameWidgets(MainWindow& window) {
  for (const NameRule& rule : kShownValues) {
    QWidget* widget = window.WidgetFor(rule.control);
    QWidget* source = window.WidgetFor(rule.source);
    if (widget != nullptr && source != nullptr) {
      FollowCaption(*widget, source, rule);
    }
  }
  for (const NameRule& rule : kNamedOnce) {
    QWidget* widget = window.WidgetFor(rule.control);
    const QWidget* source = rule.source != nullptr ? window.WidgetFor(rule.source) : nullptr;
    if (widget != nullptr && (rule.source == nullptr || source != nullptr)) {
      widget->setAccessibleName(NameFrom(source, rule.before, rule.after));
    }
  }
  // Each listing is called by its tab.
  const frmCalculator& form = window.Form();
  for (std::size_t i = 0; i < form.txtTimer.size() && i < form.Ts1.Tabs().size(); ++i) {
    if (QWidget* listing = window.WidgetFor(form.txtTimer[i].Name())) {
      listing->setAccessibleName(QString::fromStdString(form.Ts1.Tabs()[i]));
    }
  }
}

// A control without a tool tip of its own is described by the tool tip of its frame ("Mode",
// "Source Code Example"). Qt describes every other control by its own tool tip, whenever that
// changes.
void DescribeWidgets(MainWindow& window) {
  for (const Control* control : window.Form().Controls()) {
    QWidget* widget = window.WidgetFor(control->Name());
    if (widget == nullptr || !widget->toolTip().isEmpty()) {
      continue;
    }
    const auto* frame = qobject_cast<const QGroupBox*>(widget->parentWidget());
    if (frame != nullptr && !frame->toolTip().isEmpty()) {
      widget->setAccessibleDescription(frame->toolTip());
    }
  }
}

// The controls of the window in the order of its bands, top to bottom, and within a band left
// to right as they are shown.
std::vector<std::string> OrderOnScreen(const frmCalculator& form) {
  std::vector<std::string> order;
  order.reserve(form.Controls().size());
  for (const Control* control : form.Controls()) {
    order.push_back(control->Name());
  }
  for (const auto& move : kShownElsewhere) {
    const auto moved = std::find(order.begin(), order.end(), move.control);
    if (moved == order.end() || std::find(order.begin(), order.end(), move.after) == order.end()) {
      continue;
    }
    std::string name = std::move(*moved);
    order.erase(moved);
    order.insert(std::find(order.begin(), order.end(), move.after) + 1, std::move(name));
  }
  return order;
}

void OrderTabStops(MainWindow& window) {
  QWidget* previous = nullptr;
  for (const std::string& name : OrderOnScreen(window.Form())) {
    QWidget* widget = window.WidgetFor(name);
    // Hidden and disabled widgets keep their place: Tab passes over them until they are usable.
    if (widget == nullptr || (widget->focusPolicy() & Qt::TabFocus) == 0) {
      continue;
    }
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, widget);
    }
    previous = widget;
  }
}

// The option buttons of one frame are one Tab stop, as on every desktop: Tab reaches the
// selected button (the first usable one while none is), and the arrow keys move to the
// previous or next usable button of the frame and select it, round from the last to the first.
class OptionGroupKeys : public QObject {
 public:
  OptionGroupKeys(std::vector<QRadioButton*> buttons, QObject* parent)
      : QObject(parent), buttons_(std::move(buttons)) {
    for (QRadioButton* button : buttons_) {
      button->installEventFilter(this);
      QObject::connect(button, &QAbstractButton::toggled, this, [this] { ChooseStop(); });
    }
    ChooseStop();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (Step(static_cast<QRadioButton*>(watched), *static_cast<QKeyEvent*>(event))) {
          return true;
        }
        break;
      case QEvent::EnabledChange:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        ChooseStop();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool Usable(const QRadioButton* button) {
    return button->isEnabled() && !button->isHidden();
  }

  void ChooseStop() {
    QRadioButton* stop = nullptr;
    for (QRadioButton* button : buttons_) {
      if (Usable(button) && (button->isChecked() || stop == nullptr)) {
        stop = button;
        if (button->isChecked()) {
          break;
        }
      }
    }
    for (QRadioButton* button : buttons_) {
      // A click still gives any of them the focus.
      button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }

  bool Step(QRadioButton* from, const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      return false;
    }
    int step = 0;
    switch (key.key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        step = -1;
        break;
      case Qt::Key_Right:
      case Qt::Key_Down:
        step = 1;
        break;
      default:
        return false;
    }
    const auto at = std::find(buttons_.begin(), buttons_.end(), from);
    if (at == buttons_.end()) {
      return false;
    }
    const auto count = static_cast<long>(buttons_.size());
    long index = at - buttons_.begin();
    for (long tried = 1; tried < count; ++tried) {
      index = (index + step + count) % count;
      QRadioButton* next = buttons_[static_cast<std::size_t>(index)];
      if (Usable(next)) {
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        if (!next->isChecked()) {
          next->click();
        }
        break;
      }
    }
    return true;
  }

  std::vector<QRadioButton*> buttons_;
};

void GroupOptionButtons(MainWindow& window) {
  std::vector<std::pair<QWidget*, std::vector<QRadioButton*>>> groups;
  for (const Control* control : window.Form().Controls()) {
    auto* button = qobject_cast<QRadioButton*>(window.WidgetFor(control->Name()));
    if (control->Kind() != ControlKind::OptionButton || button == nullptr) {
      continue;
    }
    QWidget* frame = button->parentWidget();
    auto group = std::find_if(groups.begin(), groups.end(),
                              [frame](const auto& entry) { return entry.first == frame; });
    if (group == groups.end()) {
      groups.push_back({frame, {}});
      group = groups.end() - 1;
    }
    group->second.push_back(button);
  }
  for (auto& [frame, buttons] : groups) {
    new OptionGroupKeys(std::move(buttons), frame);
  }
}

}  // namespace

void MakeAccessible(MainWindow& window) {
  NameWidgets(window);
  DescribeWidgets(window);
  OrderTabStops(window);
  // After the order: every button keeps its place in the chain, whichever is the stop.
  GroupOptionButtons(window);
}

}  // namespace tw::ui
