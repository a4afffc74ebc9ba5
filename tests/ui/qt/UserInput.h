#pragma once

// Input as a user gives it, for the widget tests.

#include <QAbstractButton>
#include <QPoint>
#include <QTest>

namespace tw::ui::testing {

// Where a user clicks a radio button or a check box: on its indicator.
inline void ClickIndicator(QAbstractButton* button) {
  const int x = button->layoutDirection() == Qt::RightToLeft ? button->width() - 6 : 6;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, button->height() / 2));
}

}  // namespace tw::ui::testing
