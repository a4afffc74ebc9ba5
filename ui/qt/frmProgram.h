#pragma once

#include <QDialog>

#include "ui/frmCalculator.h"
#include "ui/toolkit/Services.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tw::ui {

// "Program...": the whole program for the main window's timer and settings, as the chip line
// reckons with it, in assembler (gpasm) or XC8. "Copy" puts the shown program on the clipboard,
// "Save..." asks for a file and writes it whole or not at all. Built afresh for every showing.
class frmProgram : public QDialog {
  Q_OBJECT

 public:
  frmProgram(const frmCalculator& form, ClipboardService& clipboard, FileDialogService& files,
             MessageBoxService& messages, QWidget* parent = nullptr);

  QLabel* lblHeading() const { return lblHeading_; }
  QRadioButton* optAssembler() const { return optAssembler_; }
  QRadioButton* optXc8() const { return optXc8_; }
  QPlainTextEdit* txtProgram() const { return txtProgram_; }
  QLabel* lblSaved() const { return lblSaved_; }
  QPushButton* cmdCopy() const { return cmdCopy_; }
  QPushButton* cmdSave() const { return cmdSave_; }
  // Unticked, a saved program keeps its LF line ends; ticked, its lines end with CR LF.
  QCheckBox* chkCrLf() const { return chkCrLf_; }
  QPushButton* cmdClose() const { return cmdClose_; }

  output::ProgramLanguage Language() const;

 private:
  void ShowProgram();
  void cmdCopy_Click();
  void cmdSave_Click();

  const frmCalculator& form_;
  ClipboardService& clipboard_;
  FileDialogService& files_;
  MessageBoxService& messages_;
  std::string shown_;
  QLabel* lblHeading_ = nullptr;
  QRadioButton* optAssembler_ = nullptr;
  QRadioButton* optXc8_ = nullptr;
  QPlainTextEdit* txtProgram_ = nullptr;
  QLabel* lblSaved_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QCheckBox* chkCrLf_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
};

}  // namespace tw::ui
