#include "ui/qt/QtDesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace tw::ui {

namespace {

// Below this the program gives up asking the desktop about a document's program.
constexpr int kQueryTimeoutMs = 3000;

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open starts whether or not any program handles the type, so its answer says nothing about
// the association; the desktop's MIME defaults do. Without xdg-mime the opener is trusted.
bool HasAssociatedProgram(const QString& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
  QStringList names{type.name()};
  names += type.allAncestors();
  for (const QString& name : names) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), name});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit) {
      return true;
    }
    if (!query.readAllStandardOutput().trimmed().isEmpty()) {
      return true;
    }
  }
  return false;
}
#else
bool HasAssociatedProgram(const QString&) {
  return true;
}
#endif

QString ProgramFolder() {
#if defined(Q_OS_WIN)
  return QDir::rootPath();
#else
  const QString bin = QStringLiteral("/usr/bin");
  return QFileInfo(bin).isDir() ? bin : QDir::homePath();
#endif
}

}  // namespace

QtDesktopShell::QtDesktopShell(QWidget* dialogParent) : dialogParent_(dialogParent) {}

void QtDesktopShell::OpenWebAddress(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtDesktopShell::OpenMailAddress(const std::string& mailto) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(mailto)));
}

DesktopShell::OpenResult QtDesktopShell::OpenDocument(const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (!QFileInfo::exists(file)) {
    return OpenResult::NotFound;
  }
  if (!HasAssociatedProgram(file)) {
    return OpenResult::NoAssociation;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()))
             ? OpenResult::Ok
             : OpenResult::Failed;
}

void QtDesktopShell::ChooseProgramFor(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const QString program = QFileDialog::getOpenFileName(
      dialogParent_, QStringLiteral("Open %1 with").arg(QFileInfo(file).fileName()),
      ProgramFolder());
  if (program.isEmpty()) {
    return;
  }
  // The path travels as one argument, never through a shell, so blanks and quotes stay intact.
  QProcess::startDetached(program, {file});
}

}  // namespace tw::ui
