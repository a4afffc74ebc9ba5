#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/frmCalculator.h"
#include "ui/qt/Binding.h"
#include "ui/qt/DesignColours.h"
#include "ui/qt/QtServices.h"
#include "ui/toolkit/DesktopShell.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tw::ui {

class CaptionFrame;
class ClickLabel;
class LinkBox;

// The calculator's main window: every control of frmCalculator shown by a widget, in the bands
// of the window from the oscillator inputs at the top to the register listing at the bottom.
// All behaviour is the form's; this class only lays the widgets out and binds them. Each widget
// is named as its control ("opFreq(5)", "txtTimer(0)").
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // shell opens the homepage link; without one the link only shows its look. Call
  // form.Form_Load() after this, so that the widgets follow the loading.
  explicit MainWindow(frmCalculator& form, DesktopShell* shell = nullptr,
                      QWidget* parent = nullptr);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  frmCalculator& Form() const { return form_; }

  // The widget that shows the control of this name; null when there is none.
  QWidget* WidgetFor(std::string_view name) const;
  template <class W>
  W* Widget(std::string_view name) const {
    return qobject_cast<W*>(WidgetFor(name));
  }

  // Brings every widget up to date at once (the listings otherwise follow at the next turn of
  // the event loop).
  void SyncWidgets() { binding_.SyncAll(); }
  // The save dialog of the listings' "Save listing": the desktop's own unless a test hands over
  // its recording one.
  void UseFiles(FileDialogService& files) { files_ = &files; }

  // The designed fonts, with substitutes where a family is not installed.
  struct Fonts {
    QFont base;     // Tahoma 8.25 pt
    QFont small;    // Tahoma 6.75 pt
    QFont bold9;    // Tahoma 9 pt bold
    QFont bold12;   // Tahoma 12 pt bold
    QFont unit;     // Tahoma 14.25 pt
    QFont value;    // Arial 14.25 pt bold
    QFont search;   // Arial 14.25 pt
    QFont preload;  // Arial 11.25 pt bold
    QFont limit;    // Arial 9 pt
    QFont listing;  // Lucida Console 9 pt, or the desktop's fixed-pitch font
  };
  static Fonts DesignFonts();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // A drag that carries a local file: taken, and the file opened when dropped.
  bool TakeDrop(QEvent* event);

  QLayout* TopBand();
  QLayout* PreloadBand();
  QLayout* CyclesBand();
  QLayout* ChipBand();
  QLayout* SearchBand();
  QLayout* ValuesBand();
  QLayout* ListingBand();

  CaptionFrame* NewFrame(Frame& model);
  // The label is made here unless one is given.
  QLabel* NewLabel(Label& model, const QFont& font, QLabel* label = nullptr);
  ClickLabel* NewUnitLabel(Label& model, const QFont& font);
  // A value box as wide as its widest value; one that grows takes what its row leaves.
  QLineEdit* NewBox(TextBox& model, const QFont& font, std::string_view widest, bool grows = false);
  QRadioButton* NewOption(OptionButton& model);
  QCheckBox* NewCheck(CheckBox& model, const QFont& font);
  QComboBox* NewCombo(ComboBox& model);
  QPushButton* NewButton(CommandButton& model, const QFont& font);
  QLabel* NewCaption(const char* text);

  // Draws the widget's text in a tint of the design, now and whenever the palette changes.
  void TintText(QWidget& widget, Tint tint);
  static void ShowTint(QWidget& widget, Tint tint, const QPalette& around);

  // Caps the block of bands at the width the window opened with (once, when it is first
  // shown), so that a larger window gives its room to the listing and the bands' sides instead
  // of pulling the values away from their captions.
  void KeepBandsTogether();

  // The link's text comes with the loading; its look and its size follow the text.
  void MakeHomepageLink();
  void CenterOnScreen();

  frmCalculator& form_;
  DesktopShell* shell_;
  QtFileDialog desktopFiles_;
  FileDialogService* files_ = &desktopFiles_;
  Fonts fonts_;
  Binding binding_;
  QWidget* cover_ = nullptr;
  // The named widgets, gathered at the first WidgetFor: making the window accessible looks up
  // hundreds of names, and each search through the window's widgets compares every name.
  mutable std::unordered_map<std::string, QPointer<QWidget>> widgetsByName_;
  LinkBox* link_ = nullptr;
  std::vector<std::pair<QPointer<QWidget>, Tint>> tinted_;
  QWidget* bandBlock_ = nullptr;
  bool bandsKept_ = false;
};

}  // namespace tw::ui
