#pragma once

#include <QDialog>

#include "ui/toolkit/DesktopShell.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tw::ui {

class LinkBox;

// "About Tickwright": logo, title, version, description, the mail link, copyright and
// disclaimer. Made afresh for every showing; "OK" is both the default and the cancel button.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(DesktopShell& shell, QWidget* parent = nullptr);

  QLabel* Image1() const { return image1_; }
  QLabel* lblTitle() const { return lblTitle_; }
  QLabel* lblVersion() const { return lblVersion_; }
  QLabel* lblDescription() const { return lblDescription_; }
  LinkBox* txtMail() const { return txtMail_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  void Form_Load();
  void cmdOK_Click();

  QFrame* shape1_ = nullptr;
  QLabel* image1_ = nullptr;
  QLabel* lblTitle_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblDescription_ = nullptr;
  LinkBox* txtMail_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace tw::ui
