#pragma once

#include <QDialog>

#include "ui/PwmDesign.h"
#include "ui/frmCalculator.h"
#include "ui/toolkit/Services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tw::ui {

// "PWM...": a CCP module of the main window's device and its timer (Timer2, or Timer4/Timer6
// where the module may choose) at its oscillator. Type the
// frequency and the duty (and, if you like, the least resolution and the frequency tolerance);
// the dialog shows PR2, the prescaler, the duty value and its registers, what they make, every
// prescaler's candidate, and the set-up as a listing in the window's language or as a whole
// program, to copy. Built afresh for every showing.
class frmPwm : public QDialog {
  Q_OBJECT

 public:
  frmPwm(const frmCalculator& form, ClipboardService& clipboard, QWidget* parent = nullptr);

  QLabel* lblHeading() const { return lblHeading_; }
  QComboBox* cbModule() const { return cbModule_; }
  // The module's time base, shown only where the module may choose one (CCPTMRS).
  QComboBox* cbTimer() const { return cbTimer_; }
  QLineEdit* txtFrequency() const { return txtFrequency_; }
  QComboBox* cbFrequencyUnit() const { return cbFrequencyUnit_; }
  QLineEdit* txtDuty() const { return txtDuty_; }
  QComboBox* cbDutyKind() const { return cbDutyKind_; }
  QLineEdit* txtLeastBits() const { return txtLeastBits_; }
  QLineEdit* txtTolerance() const { return txtTolerance_; }
  QLabel* lblResult() const { return lblResult_; }
  QLabel* lblMessages() const { return lblMessages_; }
  QTableWidget* tblCandidates() const { return tblCandidates_; }
  QComboBox* cbOutput() const { return cbOutput_; }
  QPlainTextEdit* txtOutput() const { return txtOutput_; }
  QPushButton* cmdCopy() const { return cmdCopy_; }
  QPushButton* cmdClose() const { return cmdClose_; }

  // What the dialog answers for its boxes as they stand.
  const PwmAnswer& Answer() const { return answer_; }

 private:
  QLabel* Caption(const char* text, QWidget* buddy);
  void Recalculate();
  void ListTimers();
  void ShowOutput();
  void cmdCopy_Click();

  const frmCalculator& form_;
  ClipboardService& clipboard_;
  PwmAnswer answer_;
  bool asked_ = false;
  std::string shown_;
  QLabel* lblHeading_ = nullptr;
  std::vector<devices::CcpModule> modules_;
  QComboBox* cbModule_ = nullptr;
  QLabel* lblTimer_ = nullptr;
  QComboBox* cbTimer_ = nullptr;
  QLineEdit* txtFrequency_ = nullptr;
  QComboBox* cbFrequencyUnit_ = nullptr;
  QLineEdit* txtDuty_ = nullptr;
  QComboBox* cbDutyKind_ = nullptr;
  QLineEdit* txtLeastBits_ = nullptr;
  QLineEdit* txtTolerance_ = nullptr;
  QLabel* lblResult_ = nullptr;
  QLabel* lblMessages_ = nullptr;
  QTableWidget* tblCandidates_ = nullptr;
  QComboBox* cbOutput_ = nullptr;
  QPlainTextEdit* txtOutput_ = nullptr;
  QLabel* lblCopied_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
};

}  // namespace tw::ui
