#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tw::ui {

// The bold plain-text line at the top of a dialog (object name lblHeading).
QLabel* NewDialogHeading(QWidget* parent, const QString& text = {});

}  // namespace tw::ui
