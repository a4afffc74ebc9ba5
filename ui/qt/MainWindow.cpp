#include "ui/qt/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "ui/qt/Accessibility.h"
#include "ui/qt/CustomWidgets.h"
#include "ui/qt/LinkBox.h"
#include "ui/qt/TickwrightResources.h"
#include "ui/qt/modHyperlink.h"

namespace tw::ui {

namespace {

// The size the window opens with when the screen has room for it: the listing gets what the
// bands above leave of it.
constexpr QSize kPreferredSize{1000, 728};

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The installed font families, asked for once: every question to the font database builds the
// whole list again.
class InstalledFonts {
 public:
  InstalledFonts() : families_(QFontDatabase::families()) {}

  // The first installed family of the list, else the fallback's; in the given size and weight.
  QFont Pick(std::initializer_list<const char*> families, const QFont& fallback, qreal points,
             bool bold = false) const {
    QFont font = fallback;
    for (const char* family : families) {
      const QString name = QString::fromLatin1(family);
      if (families_.contains(name, Qt::CaseInsensitive)) {
        font.setFamily(name);
        break;
      }
    }
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
  }

  // Lucida Console where installed. The listings line their comments up in columns, so any
  // substitute must be of fixed pitch too: the desktop's own fixed font, else a known one.
  QFont FixedPitch(qreal points) const {
    if (families_.contains(QStringLiteral("Lucida Console"), Qt::CaseInsensitive)) {
      return Pick({"Lucida Console"}, QFont(), points);
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    if (QFontInfo(font).fixedPitch()) {
      return font;
    }
    font = Pick({"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Nimbus Mono PS",
                 "Courier New", "Courier"},
                font, points);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
  }

 private:
  QStringList families_;
};

// A widget that a handler hides and shows again keeps its place, so that its neighbours do not
// move about while the user works.
void KeepPlaceWhenHidden(QWidget& widget) {
  QSizePolicy policy = widget.sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget.setSizePolicy(policy);
}

// Room for the widest text a label shows, so that the layout does not jump as values change.
void MakeRoomFor(QWidget& widget, std::initializer_list<const char*> texts) {
  const QFontMetrics metrics(widget.font());
  int width = 0;
  for (const char* text : texts) {
    width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(text)));
  }
  widget.setMinimumWidth(width + 2);
}

// A button as wide as it needs for the widest of its captions. A button's size hint grows with
// its caption's width, so the widest caption, measured as the button measures it, alone decides
// it; the button is measured once.
void FitButtonTo(QPushButton& button, std::initializer_list<const char*> captions) {
  const QFontMetrics metrics(button.font());
  QString widest;
  int widestWidth = -1;
  for (const char* caption : captions) {
    const QString text = QString::fromUtf8(caption);
    const int width = metrics.size(Qt::TextShowMnemonic, text).width();
    if (width > widestWidth) {
      widest = text;
      widestWidth = width;
    }
  }
  const QString shown = button.text();
  button.setText(widest);
  const int width = button.sizeHint().width();
  button.setText(shown);
  button.setMinimumWidth(width);
}

QVBoxLayout* Column(std::initializer_list<QWidget*> widgets) {
  auto* column = new QVBoxLayout;
  for (QWidget* widget : widgets) {
    column->addWidget(widget);
  }
  return column;
}

// Inner spacing of a frame: a little tighter than the style's, so that all bands fit on a
// screen of 1024 x 768.
template <class L>
L* FrameLayout(QWidget* frame) {
  auto* layout = new L(frame);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  return layout;
}

// An option button at least as wide as its caption in bold. The window shows the chosen preset,
// timer, mode and series in bold, and a button that widened with its caption would move the
// buttons and boxes beside it (and repaint them) at every choice.
class OptionButtonWidget : public QRadioButton {
 public:
  QSize minimumSizeHint() const override {
    QFont bold = font();
    bold.setBold(true);
    // As QRadioButton measures its size hint, with the bold font's text.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize text =
        style()
            ->itemTextRect(QFontMetrics(bold), QRect(), Qt::TextShowMnemonic, false, this->text())
            .size();
    const QSize least = style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this);
    return QRadioButton::minimumSizeHint().expandedTo(QSize(least.width(), 0));
  }
};

// A label that wraps its words in a fixed height: its height does not follow its width, so the
// layout need not wrap the text anew at every width it tries.
class FixedHeightLabel : public QLabel {
 public:
  bool hasHeightForWidth() const override { return false; }
};

// The four listings, one above the other over the whole area, the selected tab's on top. They
// lie in no layout and each always has its size, so that a change of tab shows one and hides
// another without laying out the window again or the shown listing anew.
class ListingStack : public QWidget {
 public:
  QSize sizeHint() const override { return First() ? First()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return First() ? First()->minimumSizeHint() : QSize(); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    for (QWidget* listing : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      listing->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
  }

 private:
  QWidget* First() const { return findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }
};

}  // namespace

MainWindow::Fonts MainWindow::DesignFonts() {
  const InstalledFonts installed;
  const QFont sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const auto tahoma = {"Tahoma"};
  // Metric twins of Arial keep the designed widths of the values.
  const auto arial = {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"};
  Fonts fonts;
  fonts.base = installed.Pick(tahoma, sans, 8.25);
  fonts.small = installed.Pick(tahoma, sans, 6.75);
  fonts.bold9 = installed.Pick(tahoma, sans, 9, true);
  fonts.bold12 = installed.Pick(tahoma, sans, 12, true);
  fonts.unit = installed.Pick(tahoma, sans, 14.25);
  fonts.value = installed.Pick(arial, sans, 14.25, true);
  fonts.search = installed.Pick(arial, sans, 14.25);
  fonts.preload = installed.Pick(arial, sans, 11.25, true);
  fonts.limit = installed.Pick(arial, sans, 9);
  fonts.listing = installed.FixedPitch(9);
  return fonts;
}

MainWindow::MainWindow(frmCalculator& form, DesktopShell* shell, QWidget* parent)
    : QWidget(parent), form_(form), shell_(shell), fonts_(DesignFonts()) {
  setFont(fonts_.base);

  auto* bands = new QVBoxLayout(this);
  bands->setContentsMargins(6, 6, 6, 6);
  bands->setSpacing(4);
  // The bands above the listing lie in one block, which a larger window centres instead of
  // stretching (KeepBandsTogether); the listing takes the whole width and every spare line.
  bandBlock_ = new QWidget;
  bandBlock_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* block = new QVBoxLayout(bandBlock_);
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(bands->spacing());
  for (QLayout* band :
       {TopBand(), PreloadBand(), CyclesBand(), ChipBand(), SearchBand(), ValuesBand()}) {
    block->addLayout(band);
  }
  bands->addWidget(bandBlock_, 0, Qt::AlignHCenter);
  bands->addLayout(ListingBand(), 1);

  // The cover lies over the whole window, outside the layout.
  cover_ = new QWidget(this);
  cover_->setObjectName(ToQt(form_.p1.Name()));
  cover_->setAutoFillBackground(true);
  binding_.Bind(form_.p1, *cover_);
  // Tab order and the names screen readers announce, once every widget exists.
  MakeAccessible(*this);

  // The loading has made the link and set the caption by the time it places the window.
  form_.OnCenterWindow = [this] {
    MakeHomepageLink();
    setWindowTitle(ToQt(form_.Caption()));
    CenterOnScreen();
  };
  form_.OnClose = [this] { close(); };
  // The configuration files: shortcuts only, the bands have no room for more buttons.
  form_.OnCaptionChanged = [this] { setWindowTitle(ToQt(form_.Caption())); };
  const auto shortcut = [this](QKeySequence keys, std::function<void()> command) {
    auto* key = new QShortcut(keys, this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, std::move(command));
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { form_.FileOpen_Click(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { form_.FileSave_Click(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { form_.FileSaveAs_Click(); });
  // A file dropped anywhere on the window opens, also over a box that would take text.
  setAcceptDrops(true);
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->acceptDrops()) {
      child->installEventFilter(this);
    }
  }

  // F1 opens the guide from anywhere in the window, as "Help" does.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { form_.cmdHelp.UserClick(); });

  const QScreen* screen = QGuiApplication::primaryScreen();
  QSize size = kPreferredSize;
  if (screen != nullptr) {
    // Room for the title bar and the frame, which the window system adds outside.
    constexpr QSize kDecoration{16, 40};
    size = size.boundedTo(screen->availableGeometry().size() - kDecoration);
  }
  // No smaller than the layout needs. Qt's own layout enforces that at the show, once the
  // loading has written the texts; asking here as well would size every widget twice.
  resize(size);
}

MainWindow::~MainWindow() {
  form_.OnCenterWindow = nullptr;
  form_.OnClose = nullptr;
}

QWidget* MainWindow::WidgetFor(std::string_view name) const {
  if (widgetsByName_.empty()) {
    for (QWidget* widget : findChildren<QWidget*>()) {
      if (!widget->objectName().isEmpty()) {
        widgetsByName_.try_emplace(widget->objectName().toStdString(), widget);
      }
    }
  }
  // A widget made or renamed since, or one that is gone, is searched for as before.
  if (const auto known = widgetsByName_.find(std::string(name));
      known != widgetsByName_.end() && !known->second.isNull() &&
      known->second->objectName() == ToQt(name)) {
    return known->second;
  }
  return findChild<QWidget*>(ToQt(name));
}

// ---- bands ------------------------------------------------------------------------------

QLayout* MainWindow::TopBand() {
  auto* band = new QHBoxLayout;

  CaptionFrame* input = NewFrame(form_.frInput);
  auto* presets = FrameLayout<QGridLayout>(input);
  presets->setVerticalSpacing(2);
  constexpr int kPresetsPerRow = 4;
  for (std::size_t i = 0; i + 1 < form_.opFreq.size(); ++i) {
    presets->addWidget(NewOption(form_.opFreq[i]), static_cast<int>(i) / kPresetsPerRow,
                       static_cast<int>(i) % kPresetsPerRow);
  }
  auto* other = new QHBoxLayout;
  other->addWidget(NewOption(form_.opFreq[form_.opFreq.size() - 1]));
  other->addWidget(NewBox(form_.txtFreq, fonts_.base, "88888888"));
  other->addWidget(NewUnitLabel(form_.lblInputOSC, fonts_.base));
  other->addStretch(1);
  QCheckBox* fosc = NewCheck(form_.chkFosc, fonts_.base);
  // "Fosc/4:" reads as the caption of its box: the box follows it.
  fosc->setLayoutDirection(Qt::RightToLeft);
  other->addWidget(fosc);
  presets->addLayout(other, 4, 0, 1, kPresetsPerRow);
  band->addWidget(input);

  CaptionFrame* timers = NewFrame(form_.frTimers);
  auto* timerGrid = FrameLayout<QGridLayout>(timers);
  // Two a row; Timer4..Timer6 take the rows below, which stay empty (and take no room) while
  // they are hidden. (Two more columns would squeeze the oscillator presets' captions.)
  for (std::size_t i = 0; i < form_.opTmr.size(); ++i) {
    timerGrid->addWidget(NewOption(form_.opTmr[i]), static_cast<int>(i) / 2,
                         static_cast<int>(i) % 2);
  }
  const int belowTimers = static_cast<int>(form_.opTmr.size() + 1) / 2;
  timerGrid->addWidget(NewButton(form_.cmdCrystalModes, fonts_.base), belowTimers, 0, 1, 2);
  timerGrid->setRowStretch(belowTimers + 1, 1);
  CaptionFrame* mode = NewFrame(form_.frMode);
  auto* modes = FrameLayout<QHBoxLayout>(mode);
  modes->addWidget(NewOption(form_.opMode[0]));
  modes->addWidget(NewOption(form_.opMode[1]));
  QVBoxLayout* timerColumn = Column({timers, mode});
  band->addLayout(timerColumn);

  CaptionFrame* prescaler = NewFrame(form_.FrPrescaler);
  auto* pre = FrameLayout<QHBoxLayout>(prescaler);
  pre->addWidget(NewBox(form_.txtPreBits, fonts_.base, "0000"));
  pre->addWidget(NewCombo(form_.cbPre));
  // "OFF" stands for the ratio 1:1 and "WDT not available" for any other: one place for both.
  auto* preNote = new QGridLayout;
  QLabel* off1 = NewLabel(form_.lblOff1, fonts_.base);
  QLabel* wdt = NewLabel(form_.lblWDT, fonts_.base);
  for (QLabel* note : {off1, wdt}) {
    TintText(*note, Tint::Warning);
    KeepPlaceWhenHidden(*note);
    preNote->addWidget(note, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
  }
  pre->addLayout(preNote, 1);
  CaptionFrame* postscaler = NewFrame(form_.frPostscaler);
  auto* post = FrameLayout<QHBoxLayout>(postscaler);
  post->addWidget(NewBox(form_.txtPostBits, fonts_.base, "0000"));
  post->addWidget(NewCombo(form_.cbPost));
  QLabel* off2 = NewLabel(form_.lblOff2, fonts_.base);
  TintText(*off2, Tint::Warning);
  KeepPlaceWhenHidden(*off2);
  post->addWidget(off2, 1);
  QVBoxLayout* scalerColumn =
      Column({prescaler, postscaler, NewCheck(form_.chkUseScaler, fonts_.small)});
  scalerColumn->addStretch(1);
  band->addLayout(scalerColumn);

  CaptionFrame* result = NewFrame(form_.frResult);
  result->setTitleTint(Tint::Caption);
  auto* results = FrameLayout<QGridLayout>(result);
  results->setVerticalSpacing(0);
  results->setColumnStretch(0, 1);
  const struct {
    Label& value;
    Label& unit;
    Label& caption;
  } rows[] = {{form_.lblClockFreq, form_.LabelHz2, form_.Label4},
              {form_.lblFreq, form_.LabelHz, form_.lblFrequency},
              {form_.lblCycle, form_.LabelCycle, form_.lblInstruction}};
  int row = 0;
  for (const auto& entry : rows) {
    QLabel* value = NewLabel(entry.value, fonts_.value);
    value->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    MakeRoomFor(*value, {"88,888,888"});
    ClickLabel* unit = NewUnitLabel(entry.unit, fonts_.base);
    unit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    MakeRoomFor(*unit, {"MHz", "kHz"});
    QLabel* caption = NewLabel(entry.caption, fonts_.base);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    results->addWidget(value, row, 0);
    results->addWidget(unit, row, 1);
    results->addWidget(caption, row + 1, 0, 1, 2);
    row += 2;
  }
  band->addWidget(result);

  auto* commands = new QVBoxLayout;
  auto* link = new LinkBox;
  link->setObjectName(ToQt(form_.txtHyperlink.Name()));
  link->setFont(fonts_.bold9);
  binding_.Bind(form_.txtHyperlink, *link);
  link_ = link;
  MakeHomepageLink();
  commands->addWidget(link, 0, Qt::AlignHCenter);
  commands->addWidget(NewButton(form_.cmdInfo, fonts_.base));
  commands->addWidget(NewButton(form_.cmdResetData, fonts_.base));
  commands->addWidget(NewButton(form_.cmdHelp, fonts_.base));
  commands->addStretch(1);
  commands->addWidget(NewButton(form_.cmdExit, fonts_.bold9));
  band->addLayout(commands);
  return band;
}

QLayout* MainWindow::PreloadBand() {
  auto* band = new QHBoxLayout;

  CaptionFrame* preload = NewFrame(form_.frPreload);
  auto* rows = FrameLayout<QVBoxLayout>(preload);
  auto* slide = new QHBoxLayout;
  QPushButton* down = NewButton(form_.cmdL, fonts_.base);
  QPushButton* up = NewButton(form_.cmdR, fonts_.base);
  // Our own pictures: the style's arrows are tiny triangles, and its standard icons look up the
  // desktop's icon theme on disk first, which takes longer than building the rest of the window.
  InitTickwrightResources();
  down->setIcon(QIcon(new SvgIcon(QStringLiteral(":/arrow-left.svg"))));
  up->setIcon(QIcon(new SvgIcon(QStringLiteral(":/arrow-right.svg"))));
  down->setAccessibleName(QStringLiteral("Preload down"));
  up->setAccessibleName(QStringLiteral("Preload up"));
  auto* slider = new RangeSlider;
  slider->setObjectName(ToQt(form_.sl1.Name()));
  binding_.Bind(form_.sl1, *slider);
  slide->addWidget(down);
  slide->addWidget(slider, 1);
  slide->addWidget(up);
  rows->addLayout(slide);
  auto* value = new QHBoxLayout;
  value->addWidget(NewButton(form_.cmdSl1Min, fonts_.small));
  value->addWidget(NewBox(form_.txtRegVal, fonts_.preload, "888888"));
  value->addWidget(NewButton(form_.cmdSl1Max, fonts_.small));
  value->addSpacing(12);
  QLabel* counts = NewLabel(form_.lblTicks2Int, fonts_.base);
  MakeRoomFor(*counts, {"Cycles to interrupt:", "Counts to TMR2 Reset:"});
  value->addWidget(counts);
  QLabel* toInterrupt = NewLabel(form_.lblToInterrupt, fonts_.base);
  MakeRoomFor(*toInterrupt, {"8,888,888"});
  value->addWidget(toInterrupt);
  value->addStretch(1);
  QFont bold = fonts_.base;
  bold.setBold(true);
  QLabel* adjusted = NewLabel(form_.lblAdjust, bold);
  TintText(*adjusted, Tint::Warning);
  KeepPlaceWhenHidden(*adjusted);
  value->addWidget(adjusted);
  rows->addLayout(value);
  band->addWidget(preload, 5);

  CaptionFrame* adjust = NewFrame(form_.frAdjust);
  auto* notes = FrameLayout<QGridLayout>(adjust);
  notes->setColumnStretch(1, 1);
  const struct {
    CheckBox& box;
    Label& note;
  } adjustments[] = {{form_.chkTMR0, form_.lblNoteTMR0}, {form_.chkPR2, form_.lblNotePR2}};
  int row = 0;
  for (const auto& entry : adjustments) {
    QCheckBox* box = NewCheck(entry.box, fonts_.base);
    QLabel* note = NewLabel(entry.note, fonts_.base);
    note->setWordWrap(true);
    notes->addWidget(box, row, 0, Qt::AlignTop);
    notes->addWidget(note, row, 1, Qt::AlignTop);
    ++row;
  }
  // Each timer shows one adjustment at most; whichever it is comes first.
  notes->setRowStretch(row, 1);
  band->addWidget(adjust, 4);
  return band;
}

QLayout* MainWindow::CyclesBand() {
  auto* band = new QHBoxLayout;

  CaptionFrame* timeout = NewFrame(form_.frTimeout);
  auto* timeoutRow = FrameLayout<QHBoxLayout>(timeout);
  auto* slider = new TickedSlider;
  slider->setObjectName(ToQt(form_.slTimeout.Name()));
  binding_.Bind(form_.slTimeout, *slider);
  timeoutRow->addWidget(slider, 1);
  timeoutRow->addWidget(NewBox(form_.txtTimeout, fonts_.base, "8888"));
  band->addWidget(timeout, 3);

  CaptionFrame* overhead = NewFrame(form_.frOverhead);
  auto* overheadRow = FrameLayout<QHBoxLayout>(overhead);
  overheadRow->addWidget(NewBox(form_.txtOverhead, fonts_.base, "888888"));
  overheadRow->addWidget(NewLabel(form_.lblISRMax, fonts_.base));
  overheadRow->addStretch(1);
  band->addWidget(overhead, 2);

  const struct {
    Frame& frame;
    Label& value;
    CommandButton& unit;
  } results[] = {{form_.frInterrupt, form_.lblInterrupt, form_.btnInterrupt},
                 {form_.frFrequency, form_.lblHz, form_.btnHertz}};
  for (const auto& entry : results) {
    CaptionFrame* frame = NewFrame(entry.frame);
    frame->setTitleTint(Tint::Caption);
    auto* row = FrameLayout<QHBoxLayout>(frame);
    QLabel* value = NewLabel(entry.value, fonts_.value);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeRoomFor(*value, {"8,888,888,888.88"});
    row->addWidget(value, 1);
    QPushButton* unit = NewButton(entry.unit, fonts_.unit);
    FitButtonTo(*unit, {"MHz", "kHz", "\u00b5s"});
    row->addWidget(unit);
    band->addWidget(frame, 4);
  }
  return band;
}

// The chip's period right under the window's, over the whole width: the figure and its
// difference, the causes in words (three lines; the tool tip holds them all when they run
// longer) and the button that mends them.
QLayout* MainWindow::ChipBand() {
  auto* band = new QHBoxLayout;
  CaptionFrame* chip = NewFrame(form_.frChip);
  chip->setTitleTint(Tint::Caption);
  auto* row = FrameLayout<QHBoxLayout>(chip);
  row->setContentsMargins(6, 2, 6, 2);
  auto* figures = new QGridLayout;
  figures->setSpacing(2);
  QLabel* period = NewLabel(form_.lblChipPeriod, fonts_.preload);
  period->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MakeRoomFor(*period, {"8,888,888,888.88", "no interrupt", "interrupts lost"});
  figures->addWidget(period, 0, 0);
  QLabel* unit = NewLabel(form_.lblChipUnit, fonts_.base);
  MakeRoomFor(*unit, {"ms", "\u00b5s"});
  KeepPlaceWhenHidden(*unit);
  figures->addWidget(unit, 0, 1);
  QFont bold = fonts_.base;
  bold.setBold(true);
  QLabel* difference = NewLabel(form_.lblChipError, bold);
  difference->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MakeRoomFor(*difference, {"+8,888.00 %", "-88.00002 %"});
  figures->addWidget(difference, 1, 0);
  row->addLayout(figures);
  row->addSpacing(8);
  QLabel* causes = NewLabel(form_.lblChipCauses, fonts_.base, new FixedHeightLabel);
  causes->setWordWrap(true);
  causes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  causes->setFixedHeight(3 * QFontMetrics(fonts_.base).lineSpacing() + 2);
  causes->setMinimumWidth(200);
  causes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  row->addWidget(causes, 1);
  QPushButton* remedy = NewButton(form_.cmdChipRemedy, fonts_.base);
  FitButtonTo(*remedy, {"Tick Fosc/4", "Tick PR2 Adjust", "Clear TMR0 Adjust",
                        "Clear the ISR cycles", "Set PR2 to 1"});
  KeepPlaceWhenHidden(*remedy);
  row->addWidget(remedy);
  band->addWidget(chip);
  return band;
}

QLayout* MainWindow::SearchBand() {
  auto* band = new QHBoxLayout;

  CaptionFrame* limits = NewFrame(form_.FrMinMax);
  auto* grid = FrameLayout<QGridLayout>(limits);
  grid->setVerticalSpacing(1);
  const struct {
    const char* caption;
    Label& period;
    Label& periodUnit;
    Label& frequency;
    Label& frequencyUnit;
  } rows[] = {
      {"min.", form_.lblMin, form_.lblMinTxt, form_.lblMinFreq, form_.lblMinTxtFreq},
      {"max.", form_.lblMax, form_.lblMaxTxt, form_.lblMaxFreq, form_.lblMaxTxtFreq},
  };
  int row = 0;
  for (const auto& entry : rows) {
    grid->addWidget(NewCaption(entry.caption), row, 0);
    QLabel* period = NewLabel(entry.period, fonts_.limit);
    period->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeRoomFor(*period, {"88,888,888,888"});
    grid->addWidget(period, row, 1);
    QLabel* periodUnit = NewLabel(entry.periodUnit, fonts_.base);
    MakeRoomFor(*periodUnit, {"ms", "\u00b5s"});
    grid->addWidget(periodUnit, row, 2);
    grid->addWidget(NewCaption(entry.caption), row, 3);
    QLabel* frequency = NewLabel(entry.frequency, fonts_.limit);
    frequency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeRoomFor(*frequency, {"88,888,888.88"});
    grid->addWidget(frequency, row, 4);
    QLabel* frequencyUnit = NewLabel(entry.frequencyUnit, fonts_.base);
    MakeRoomFor(*frequencyUnit, {"MHz", "kHz"});
    grid->addWidget(frequencyUnit, row, 5);
    ++row;
  }
  grid->setColumnMinimumWidth(3, 30);
  band->addWidget(limits, 2);

  CaptionFrame* search = NewFrame(form_.frSearch);
  search->setTitleTint(Tint::Caption);
  auto* line = FrameLayout<QHBoxLayout>(search);
  // "All candidates..." and "Program..." under "SEARCH": beside it the band would not fit
  // 1024 pixels. "PWM..." shares the line of "Program...".
  QVBoxLayout* commands = Column(
      {NewButton(form_.cmdSearch, fonts_.bold9), NewButton(form_.cmdCandidates, fonts_.base)});
  auto* programs = new QHBoxLayout;
  programs->setSpacing(2);
  programs->addWidget(NewButton(form_.cmdProgram, fonts_.base), 1);
  programs->addWidget(NewButton(form_.cmdPwm, fonts_.base), 1);
  commands->addLayout(programs);
  commands->setSpacing(2);
  line->addLayout(commands);
  line->addSpacing(6);
  auto* wanted = new QVBoxLayout;
  wanted->setSpacing(2);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(NewBox(form_.txtSearchInt, fonts_.search, "8888888", true), 1);
  QPushButton* periodUnit = NewButton(form_.btnSearchInt, fonts_.search);
  FitButtonTo(*periodUnit, {"ms", "\u00b5s"});
  boxes->addWidget(periodUnit);
  QLabel* orLabel = NewLabel(form_.lblOr, fonts_.bold12);
  orLabel->setAlignment(Qt::AlignCenter);
  boxes->addWidget(orLabel);
  boxes->addWidget(NewBox(form_.txtSearchFreq, fonts_.search, "8888888", true), 1);
  QPushButton* frequencyUnit = NewButton(form_.btnSearchHertz, fonts_.search);
  FitButtonTo(*frequencyUnit, {"MHz", "kHz"});
  boxes->addWidget(frequencyUnit);
  wanted->addLayout(boxes);
  // The closer candidate after an inexact search, under the boxes; its place is kept while it
  // is hidden, and a long line never widens the window.
  auto* closer = new QHBoxLayout;
  QLabel* closerLine = NewLabel(form_.lblCloser, fonts_.base);
  closerLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  KeepPlaceWhenHidden(*closerLine);
  closer->addWidget(closerLine, 1);
  QPushButton* apply = NewButton(form_.cmdApplyCloser, fonts_.small);
  KeepPlaceWhenHidden(*apply);
  closer->addWidget(apply);
  wanted->addLayout(closer);
  line->addLayout(wanted, 1);
  band->addWidget(search, 3);
  return band;
}

QLayout* MainWindow::ValuesBand() {
  auto* band = new QHBoxLayout;

  CaptionFrame* language = NewFrame(form_.FrLanguage);
  auto* languageColumn = FrameLayout<QVBoxLayout>(language);
  languageColumn->addWidget(NewCombo(form_.cbComment));
  languageColumn->addStretch(1);
  band->addWidget(language);

  CaptionFrame* values = NewFrame(form_.frValues);
  auto* grid = FrameLayout<QGridLayout>(values);
  grid->setVerticalSpacing(2);
  QLabel* high = NewCaption("TMRH");
  QLabel* low = NewCaption("TMRL");
  high->setAlignment(Qt::AlignCenter);
  low->setAlignment(Qt::AlignCenter);
  grid->addWidget(high, 0, 1);
  grid->addWidget(low, 0, 2);
  grid->addWidget(NewCaption("HEX:"), 1, 0);
  grid->addWidget(NewBox(form_.txtHexH, fonts_.base, "FFFF"), 1, 1);
  grid->addWidget(NewBox(form_.txtHexL, fonts_.base, "FFFF"), 1, 2);
  grid->addWidget(NewCaption("DEC:"), 2, 0);
  grid->addWidget(NewBox(form_.txtDecH, fonts_.base, "8888"), 2, 1);
  grid->addWidget(NewBox(form_.txtDecL, fonts_.base, "8888"), 2, 2);
  grid->setColumnMinimumWidth(3, 10);
  grid->addWidget(NewCaption("BIN:"), 1, 4);
  grid->addWidget(NewBox(form_.txtBin, fonts_.base, "%00000000 00000000"), 1, 5);
  band->addWidget(values);

  CaptionFrame* attention = NewFrame(form_.frAttention);
  attention->setTitleTint(Tint::Attention);
  auto* series = FrameLayout<QVBoxLayout>(attention);
  series->addWidget(NewOption(form_.opPIC16));
  series->addWidget(NewOption(form_.opPIC18));
  series->addWidget(NewCombo(form_.cbDevice));
  series->addStretch(1);
  band->addWidget(attention);

  CaptionFrame* code = NewFrame(form_.frCode);
  auto* buttons = FrameLayout<QGridLayout>(code);
  buttons->setVerticalSpacing(2);
  int column = 0;
  for (CommandButton* button :
       {&form_.cmdBasic, &form_.cmdPascal, &form_.cmdC, &form_.cmdPicbasic, &form_.cmdAssembler}) {
    buttons->addWidget(NewButton(*button, fonts_.base), column / 3, column % 3);
    ++column;
  }
  buttons->addWidget(NewCheck(form_.chkInclude, fonts_.base), 1, 2);
  band->addWidget(code, 1);
  return band;
}

QLayout* MainWindow::ListingBand() {
  auto* band = new QVBoxLayout;
  band->setSpacing(0);
  auto* tabs = new QTabBar;
  tabs->setObjectName(ToQt(form_.Ts1.Name()));
  tabs->setExpanding(false);
  tabs->setDrawBase(true);
  binding_.Bind(form_.Ts1, *tabs);
  band->addWidget(tabs);
  // The four listings lie in one place; the selected tab's box is the visible one.
  auto* stack = new ListingStack;
  for (std::size_t i = 0; i < form_.txtTimer.size(); ++i) {
    auto* listing = new QPlainTextEdit(stack);
    listing->setObjectName(ToQt(form_.txtTimer[i].Name()));
    listing->setFont(fonts_.listing);
    binding_.Bind(form_.txtTimer[i], *listing);
    // The box's own menu, and the listing saved with the line ends the user chooses.
    listing->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listing, &QWidget::customContextMenuRequested, this, [this, listing, i](QPoint at) {
      QMenu* menu = listing->createStandardContextMenu(at);
      menu->addSeparator();
      menu->addAction(QStringLiteral("Save listing (CR LF line ends)..."), this,
                      [this, i] { form_.SaveListing(i, true, *files_); });
      menu->addAction(QStringLiteral("Save listing (LF line ends)..."), this,
                      [this, i] { form_.SaveListing(i, false, *files_); });
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(listing->viewport()->mapToGlobal(at));
    });
  }
  band->addWidget(stack, 1);
  return band;
}

// ---- widgets ----------------------------------------------------------------------------

CaptionFrame* MainWindow::NewFrame(Frame& model) {
  auto* frame = new CaptionFrame;
  frame->setObjectName(ToQt(model.Name()));
  binding_.Bind(model, *frame);
  return frame;
}

QLabel* MainWindow::NewLabel(Label& model, const QFont& font, QLabel* label) {
  if (label == nullptr) {
    label = new QLabel;
  }
  label->setObjectName(ToQt(model.Name()));
  label->setFont(font);
  binding_.Bind(model, *label);
  return label;
}

ClickLabel* MainWindow::NewUnitLabel(Label& model, const QFont& font) {
  auto* label = new ClickLabel;
  label->setObjectName(ToQt(model.Name()));
  label->setFont(font);
  binding_.Bind(model, *label);
  return label;
}

QLineEdit* MainWindow::NewBox(TextBox& model, const QFont& font, std::string_view widest,
                              bool grows) {
  auto* box = new QLineEdit;
  box->setObjectName(ToQt(model.Name()));
  box->setFont(font);
  // As wide as the longest value it holds, with room for the frame and the cursor.
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(ToQt(widest)) + 14;
  if (grows) {
    box->setMinimumWidth(width);
  } else {
    box->setFixedWidth(width);
  }
  binding_.Bind(model, *box);
  return box;
}

QRadioButton* MainWindow::NewOption(OptionButton& model) {
  auto* button = new OptionButtonWidget;
  button->setObjectName(ToQt(model.Name()));
  button->setFont(fonts_.base);
  binding_.Bind(model, *button);
  return button;
}

QCheckBox* MainWindow::NewCheck(CheckBox& model, const QFont& font) {
  auto* box = new QCheckBox;
  box->setObjectName(ToQt(model.Name()));
  box->setFont(font);
  binding_.Bind(model, *box);
  return box;
}

QComboBox* MainWindow::NewCombo(ComboBox& model) {
  auto* list = new QComboBox;
  list->setObjectName(ToQt(model.Name()));
  list->setFont(fonts_.base);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  binding_.Bind(model, *list);
  return list;
}

QPushButton* MainWindow::NewButton(CommandButton& model, const QFont& font) {
  auto* button = new QPushButton;
  button->setObjectName(ToQt(model.Name()));
  button->setFont(font);
  binding_.Bind(model, *button);
  return button;
}

QLabel* MainWindow::NewCaption(const char* text) {
  auto* label = new QLabel;
  label->setText(QString::fromUtf8(text));
  label->setTextFormat(Qt::PlainText);
  return label;
}

// ---- window -----------------------------------------------------------------------------

void MainWindow::MakeHomepageLink() {
  MakeLink(*link_, ToQt(form_.txtHyperlink.Text()), ToQt(form_.Values().homepage), this);
  StyleLink(*link_);
  link_->setDesktopShell(shell_);
}

void MainWindow::CenterOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->geometry();
  move(area.x() + area.width() / 2 - frameGeometry().width() / 2,
       area.y() + area.height() / 2 - frameGeometry().height() / 2);
}

namespace {

// The first local file a drag carries, if any.
std::optional<std::string> DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) {
    return std::nullopt;
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) {
      return QDir::toNativeSeparators(url.toLocalFile()).toStdString();
    }
  }
  return std::nullopt;
}

}  // namespace

bool MainWindow::TakeDrop(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedFile(drag->mimeData())) {
        return false;
      }
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<std::string> file = DroppedFile(drop->mimeData());
      if (!file) {
        return false;
      }
      drop->acceptProposedAction();
      form_.OpenDroppedFile(*file);
      return true;
    }
    default:
      return false;
  }
}

bool MainWindow::event(QEvent* event) {
  // A dialog opening during the user's action shows over the window as it is so far.
  if (event->type() == QEvent::WindowBlocked) {
    Binding::ShowDeferred();
  }
  return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (TakeDrop(event)) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  TakeDrop(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  TakeDrop(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
  TakeDrop(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  // "SEARCH" is the window's default button; in a listing, Enter belongs to the listing.
  for (QWidget* at = QApplication::focusWidget(); at != nullptr && at != this;
       at = at->parentWidget()) {
    if (qobject_cast<QPlainTextEdit*>(at) != nullptr) {
      event->ignore();
      return;
    }
  }
  event->accept();
  form_.cmdSearch.UserClick();
}

void MainWindow::KeepBandsTogether() {
  if (bandsKept_) {
    return;
  }
  bandsKept_ = true;
  // The block lays itself out at its own turn; the window's size must already count with it.
  bandBlock_->layout()->activate();
  layout()->activate();
  // The bands grow no wider than the window opened them (or than the window's preferred size,
  // on a screen that opened it smaller), so that the values stay with their captions and units
  // and the frames keep lining up from band to band.
  const QMargins margins = layout()->contentsMargins();
  const int preferred = kPreferredSize.width() - margins.left() - margins.right();
  bandBlock_->setMaximumWidth(std::max(bandBlock_->width(), preferred));
}

void MainWindow::TintText(QWidget& widget, Tint tint) {
  tinted_.push_back({&widget, tint});
  ShowTint(widget, tint, palette());
}

void MainWindow::ShowTint(QWidget& widget, Tint tint, const QPalette& around) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, ShownTint(tint, around));
  widget.setPalette(palette);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) {
    return;
  }
  // A new desktop theme: the tints and the link follow it. The window may hear of the change
  // before its children, so the tints go by the window's own palette, whose window colour they
  // all show.
  for (const auto& [widget, tint] : tinted_) {
    if (!widget.isNull()) {
      ShowTint(*widget, tint, palette());
    }
  }
  if (link_ != nullptr) {
    MakeHomepageLink();
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  cover_->resize(size());
}

void MainWindow::showEvent(QShowEvent* event) {
  setWindowTitle(ToQt(form_.Caption()));
  QWidget::showEvent(event);
  KeepBandsTogether();
}

}  // namespace tw::ui
