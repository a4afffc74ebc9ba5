#include "ui/qt/QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace tw::ui {

namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer QtMessageBox::Show(std::string_view text, MessageIcon icon, MessageButtons buttons,
                                 std::string_view title) {
  QString message = ToQt(text);
  // The program's line breaks are CR LF; a label breaks the line at the LF alone.
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox::StandardButtons shown = QMessageBox::Ok;
  QMessageBox::StandardButton first = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case MessageButtons::Ok:
      break;
    case MessageButtons::OkCancel:
      shown = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MessageButtons::SaveDiscardCancel:
      shown = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
      first = QMessageBox::Save;
      escape = QMessageBox::Cancel;
      break;
  }
  QMessageBox box(ToQt(icon), ToQt(title), message, shown);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(first);
  box.setEscapeButton(escape);
  box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Save:
      return MessageAnswer::Save;
    case QMessageBox::Discard:
      return MessageAnswer::Discard;
    default:
      return MessageAnswer::Cancel;
  }
}

std::optional<std::string> QtFileDialog::AskSaveFileName(std::string_view title,
                                                         std::string_view suggested,
                                                         std::string_view filter) {
  const QString path =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), ToQt(title),
                                   QDir::home().filePath(ToQt(suggested)), ToQt(filter));
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return QDir::toNativeSeparators(path).toStdString();
}

void QtClipboard::SetText(std::string_view text) {
  QString plain = ToQt(text);
  QGuiApplication::clipboard()->setText(plain);
}

}  // namespace tw::ui
