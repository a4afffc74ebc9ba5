#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace tw::ui {

// "Tickwright: Source Code Example": the mikroBasic example programs for PIC16 and PIC18 on two
// tabs. The main window stays covered while it is open; cover(true) covers it, cover(false)
// uncovers it.
class frmSourceCode : public QDialog {
  Q_OBJECT

 public:
  using CoverFn = std::function<void(bool)>;

  explicit frmSourceCode(CoverFn cover, QWidget* parent = nullptr);

  // The language methods: each sets the heading; only basic has example texts.
  void basic();
  void pascal();
  void c();
  void picbasic();
  void assembler();

  // 1 = PIC16, 2 = PIC18.
  int SelectedExampleTab() const { return selectedExampleTab_; }

  QLabel* lbllang() const { return lbllang_; }
  QTabBar* TabStrip1() const { return tabStrip1_; }
  QPlainTextEdit* txt(int index) const { return txt_.at(static_cast<std::size_t>(index)); }
  QPushButton* cmdCopy() const { return cmdCopy_; }
  QPushButton* OKButton() const { return okButton_; }

 public slots:
  // Escape and the title bar leave the window like "Close", so the main window is never left
  // covered.
  void reject() override;

 private:
  void Form_Load();
  void TabStrip1_Click();
  void cmdCopy_Click();
  void OKButton_Click();
  QPlainTextEdit* VisibleBox() const;

  CoverFn cover_;
  QLabel* lbllang_ = nullptr;
  QTabBar* tabStrip1_ = nullptr;
  std::array<QPlainTextEdit*, 2> txt_{};
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* okButton_ = nullptr;
  int selectedExampleTab_ = 1;
  QString pic16ExampleText_;
  QString pic18ExampleText_;
};

}  // namespace tw::ui
