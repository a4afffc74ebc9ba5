#include "ui/qt/Screenshot.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <iostream>

#include "ui/frmCalculator.h"
#include "ui/qt/MainWindow.h"

namespace tw::ui {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PerformStep(frmCalculator& form, std::string_view step, const KeyPress& pressKeys) {
  const auto equals = step.find('=');
  const std::string_view name = Trimmed(step.substr(0, equals));
  const bool typed = equals != std::string_view::npos;
  const std::string_view text = typed ? step.substr(equals + 1) : std::string_view{};
  Control* control = form.FindControl(name);
  if (control == nullptr) {
    if (!typed && pressKeys && pressKeys(name)) {
      return {};
    }
    return "no control " + std::string(name);
  }
  bool done = false;
  switch (control->Kind()) {
    case ControlKind::OptionButton:
      if (!typed && control->Usable()) {
        static_cast<OptionButton*>(control)->UserClick();
        done = true;
      }
      break;
    case ControlKind::CheckBox:
      done = !typed && static_cast<CheckBox*>(control)->UserClick();
      break;
    case ControlKind::CommandButton:
      done = !typed && static_cast<CommandButton*>(control)->UserClick();
      break;
    case ControlKind::Label:
      if (!typed) {
        static_cast<Label*>(control)->UserClick();
        done = true;
      }
      break;
    case ControlKind::TextBox:
      if (typed && control->Usable()) {
        auto* box = static_cast<TextBox*>(control);
        box->UserFocus();
        box->UserEdit(text);
        done = true;
      }
      break;
    case ControlKind::ComboBox:
      if (typed && control->Usable()) {
        auto* list = static_cast<ComboBox*>(control);
        const int index = list->Find(text);
        if (index >= 0) {
          list->UserSelect(index);
          done = true;
        }
      }
      break;
    default:
      break;
  }
  return done ? std::string() : "cannot perform " + std::string(step);
}

}  // namespace

std::string PerformSteps(frmCalculator& form, std::string_view steps, const KeyPress& pressKeys) {
  while (!steps.empty()) {
    const auto end = steps.find(';');
    const std::string_view step = Trimmed(steps.substr(0, end));
    steps = end == std::string_view::npos ? std::string_view{} : steps.substr(end + 1);
    if (step.empty()) {
      continue;
    }
    if (std::string failed = PerformStep(form, step, pressKeys); !failed.empty()) {
      return failed;
    }
  }
  return {};
}

bool ScheduleScreenshot(MainWindow& window) {
  const QString picture = qEnvironmentVariable("TICKWRIGHT_SCREENSHOT");
  if (picture.isEmpty()) {
    return false;
  }
  const std::string steps = qEnvironmentVariable("TICKWRIGHT_SCREENSHOT_ACTIONS").toStdString();
  // Each pause lets the window lay itself out and paint, as it does between the user's actions.
  constexpr int kSettleMs = 200;
  QTimer::singleShot(kSettleMs, &window, [&window, picture, steps] {
    // A step that shows a message (an inexact search) waits for its answer: OK, as a user
    // reading it would give, a moment after it opens.
    auto* answer = new QTimer(&window);
    QObject::connect(answer, &QTimer::timeout, answer, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->accept();
      }
    });
    answer->start(kSettleMs);
    // A step such as "Ctrl+S" presses the keys of one of the window's shortcuts.
    const auto pressKeys = [&window](std::string_view keys) {
      const QKeySequence sequence(
          QString::fromUtf8(keys.data(), static_cast<qsizetype>(keys.size())));
      for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        if (!sequence.isEmpty() && shortcut->key() == sequence && shortcut->isEnabled()) {
          emit shortcut->activated();
          return true;
        }
      }
      return false;
    };
    if (const std::string failed = PerformSteps(window.Form(), steps, pressKeys); !failed.empty()) {
      std::cerr << "tickwright: " << failed << '\n';
      QApplication::exit(1);
      return;
    }
    window.SyncWidgets();
    QTimer::singleShot(kSettleMs, &window, [&window, picture] {
      window.SyncWidgets();
      // A window the steps opened beside the main window (the guide) is the picture.
      QWidget* shown = &window;
      for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->windowType() == Qt::Window) {
          shown = other;
        }
      }
      const bool saved = shown->grab().save(picture);
      if (!saved) {
        std::cerr << "tickwright: cannot save " << picture.toStdString() << '\n';
      }
      QApplication::exit(saved ? 0 : 1);
    });
  });
  return true;
}

}  // namespace tw::ui
