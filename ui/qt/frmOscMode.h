#pragma once

#include <QDialog>
#include <array>

#include "ui/OscillatorModes.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace tw::ui {

// "OSCILLATOR CONFIGURATION": a reference of the oscillator modes of both series. "&Close" only
// hides it, so the next showing keeps the last tab and mode; closing it by the title bar marks it
// discarded, and its owner makes a fresh one for the next opening.
class frmOscMode : public QDialog {
  Q_OBJECT

 public:
  explicit frmOscMode(QWidget* parent = nullptr);

  // Shows the description of the entry (0 to 19); any other number leaves it as it is.
  void optOSCType_Click(int index);

  // True once the title bar closed the dialog.
  bool IsDiscarded() const { return discarded_; }

  // The 1-based tab shown.
  int TabNumber() const { return tabNumber_; }

  QTabBar* Ts1() const { return ts1_; }
  QGroupBox* frMode(int index) const { return frMode_.at(static_cast<std::size_t>(index)); }
  QRadioButton* optOSCType(int index) const {
    return optOSCType_.at(static_cast<std::size_t>(index));
  }
  QLabel* lblType() const { return lblType_; }
  QPushButton* cmdClose() const { return cmdClose_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void Ts1_Click();
  void cmdClose_Click();

  QTabBar* ts1_ = nullptr;
  std::array<QGroupBox*, 2> frMode_{};
  std::array<QRadioButton*, kOscillatorModeCount> optOSCType_{};
  QFrame* frame1_ = nullptr;
  QLabel* lblType_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  int tabNumber_ = 1;
  bool discarded_ = false;
};

}  // namespace tw::ui
