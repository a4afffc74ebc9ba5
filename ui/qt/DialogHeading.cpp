#include "ui/qt/DialogHeading.h"

#include <QLabel>

namespace tw::ui {

QLabel* NewDialogHeading(QWidget* parent, const QString& text) {
  auto* heading = new QLabel(text, parent);
  heading->setObjectName(QStringLiteral("lblHeading"));
  heading->setTextFormat(Qt::PlainText);
  QFont font = heading->font();
  font.setBold(true);
  heading->setFont(font);
  return heading;
}

}  // namespace tw::ui
