#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace tw::ui::testing {

// Runs action on the modal widget as soon as one is open, so a test can drive a dialog shown
// with exec() from inside its event loop. A dialog the action leaves open is closed after a
// while and the test fails, rather than the test program hanging.
inline void WhenModal(std::function<void(QWidget*)> action, int attempts = 200) {
  QTimer::singleShot(10, [action = std::move(action), attempts]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
      if (attempts > 0) {
        WhenModal(std::move(action), attempts - 1);
      } else {
        ADD_FAILURE() << "no modal widget was opened";
      }
      return;
    }
    QPointer<QWidget> guard(modal);
    action(modal);
    QTimer::singleShot(3000, [guard] {
      if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
        ADD_FAILURE() << "the modal widget stayed open";
        guard->close();
      }
    });
  });
}

}  // namespace tw::ui::testing
