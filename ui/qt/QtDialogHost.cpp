#include "ui/qt/QtDialogHost.h"

#include <QDir>
#include <QFileDialog>

#include "ui/qt/HelpWindow.h"
#include "ui/qt/frmAbout.h"
#include "ui/qt/frmCandidates.h"
#include "ui/qt/frmOscMode.h"
#include "ui/qt/frmProgram.h"
#include "ui/qt/frmPwm.h"
#include "ui/qt/frmSourceCode.h"

namespace tw::ui {

QtDialogHost::QtDialogHost(DesktopShell& shell, std::function<void(bool)> cover, QWidget* owner)
    : shell_(shell), cover_(std::move(cover)), owner_(owner) {}

QtDialogHost::~QtDialogHost() {
  delete oscModes_.data();
  delete help_.data();
}

void QtDialogHost::ShowHelp() {
  if (help_.isNull()) {
    help_ = new HelpWindow;
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void QtDialogHost::ShowAbout() {
  // A fresh dialog for every showing: each opening runs its loading again.
  frmAbout about(shell_, owner_);
  about.exec();
}

void QtDialogHost::ShowOscModes() {
  if (oscModes_.isNull()) {
    oscModes_ = new frmOscMode(owner_);
  }
  oscModes_->exec();
  // "&Close" only hid it and it is kept; the title bar discarded it.
  if (!oscModes_.isNull() && oscModes_->IsDiscarded()) {
    delete oscModes_.data();
  }
}

void QtDialogHost::ShowSourceCode(SourceLanguage language) {
  frmSourceCode window(cover_, owner_);
  switch (language) {
    case SourceLanguage::Basic:
      window.basic();
      break;
    case SourceLanguage::Pascal:
      window.pascal();
      break;
    case SourceLanguage::C:
      window.c();
      break;
    case SourceLanguage::PicBasic:
      window.picbasic();
      break;
    case SourceLanguage::Assembler:
      window.assembler();
      break;
  }
  window.exec();
}

void QtDialogHost::ShowCandidates() {
  if (form_ == nullptr) {
    return;
  }
  frmCandidates candidates(*form_, owner_, files_, messages_);
  candidates.exec();
}

std::optional<std::string> QtDialogHost::AskFileName(FileQuestion question,
                                                     const std::string& current) {
  const QString filter = QStringLiteral("Tickwright configurations (*.json);;All files (*)");
  const QString start = current.empty() ? QDir::homePath() : QString::fromStdString(current);
  const QString path =
      question == FileQuestion::OpenConfiguration
          ? QFileDialog::getOpenFileName(owner_, QStringLiteral("Open a configuration"), start,
                                         filter)
          : QFileDialog::getSaveFileName(
                owner_, QStringLiteral("Save the configuration"),
                current.empty() ? QDir::home().filePath(QStringLiteral("timer.json")) : start,
                filter);
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return QDir::toNativeSeparators(path).toStdString();
}

void QtDialogHost::ShowProgram() {
  if (form_ == nullptr) {
    return;
  }
  frmProgram program(*form_, *clipboard_, *files_, *messages_, owner_);
  program.exec();
}

void QtDialogHost::ShowPwm() {
  if (form_ == nullptr) {
    return;
  }
  frmPwm pwm(*form_, *clipboard_, owner_);
  pwm.exec();
}

}  // namespace tw::ui
