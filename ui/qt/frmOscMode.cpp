#include "ui/qt/frmOscMode.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace tw::ui {

namespace {

constexpr int kDialogWidth = 440;
// Room for the longest description on three lines, so the dialog does not jump.
constexpr int kDescriptionLines = 3;

}  // namespace

frmOscMode::frmOscMode(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmOscMode"));
  setWindowTitle(QStringLiteral("OSCILLATOR CONFIGURATION"));

  ts1_ = new QTabBar(this);
  ts1_->setObjectName(QStringLiteral("Ts1"));
  ts1_->addTab(QStringLiteral("PIC16 Series"));
  ts1_->addTab(QStringLiteral("PIC18 Series"));
  ts1_->setExpanding(false);
  ts1_->setDrawBase(true);

  // Both frames lie in the same place; only the frame of the shown tab is visible.
  auto* tabPage = new QFrame(this);
  tabPage->setFrameShape(QFrame::StyledPanel);
  auto* pageLayout = new QGridLayout(tabPage);
  pageLayout->setContentsMargins(10, 10, 10, 10);
  std::array<QGridLayout*, 2> frameGrids{};
  for (std::size_t frame = 0; frame < frMode_.size(); ++frame) {
    frMode_[frame] = new QGroupBox(QStringLiteral("Oscillator modes"), tabPage);
    frMode_[frame]->setObjectName(QStringLiteral("frMode%1").arg(frame));
    frMode_[frame]->hide();
    frameGrids[frame] = new QGridLayout(frMode_[frame]);
    frameGrids[frame]->setHorizontalSpacing(18);
    pageLayout->addWidget(frMode_[frame], 0, 0);
  }

  const auto modes = OscillatorModes();
  std::array<int, 2> placed{};
  for (std::size_t entry = 0; entry < modes.size(); ++entry) {
    const OscillatorMode& mode = modes[entry];
    const auto frame = static_cast<std::size_t>(mode.frame);
    auto* option = new QRadioButton(
        QString::fromUtf8(mode.caption.data(), static_cast<qsizetype>(mode.caption.size())),
        frMode_[frame]);
    option->setObjectName(QStringLiteral("optOSCType%1").arg(entry));
    const int slot = placed[frame]++;
    frameGrids[frame]->addWidget(option, slot % kOscillatorModesPerColumn,
                                 slot / kOscillatorModesPerColumn);
    const int index = static_cast<int>(entry);
    connect(option, &QRadioButton::clicked, this, [this, index] { optOSCType_Click(index); });
    optOSCType_[entry] = option;
  }
  for (QGridLayout* grid : frameGrids) {
    grid->setColumnStretch(grid->columnCount(), 1);
  }

  frame1_ = new QFrame(this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  frame1_->setFrameShape(QFrame::StyledPanel);
  lblType_ = new QLabel(frame1_);
  lblType_->setObjectName(QStringLiteral("lblType"));
  lblType_->setTextFormat(Qt::PlainText);
  lblType_->setWordWrap(true);
  lblType_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblType_->setMinimumHeight(lblType_->fontMetrics().lineSpacing() * kDescriptionLines);
  auto* frame1Layout = new QVBoxLayout(frame1_);
  frame1Layout->addWidget(lblType_);

  cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setAutoDefault(false);
  cmdClose_->setMinimumWidth(90);
  connect(cmdClose_, &QPushButton::clicked, this, &frmOscMode::cmdClose_Click);
  connect(ts1_, &QTabBar::currentChanged, this, &frmOscMode::Ts1_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdClose_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);
  layout->addWidget(ts1_);
  layout->addWidget(tabPage);
  layout->addSpacing(10);
  layout->addWidget(frame1_);
  layout->addSpacing(10);
  layout->addLayout(buttons);

  Form_Load();
}

void frmOscMode::Form_Load() {
  // Both frames take their room before the size is fixed: the PIC18 frame is the taller one.
  for (QGroupBox* frame : frMode_) {
    frame->show();
  }
  setFixedSize(kDialogWidth, heightForWidth(kDialogWidth) > 0 ? heightForWidth(kDialogWidth)
                                                              : sizeHint().height());
  frMode_[1]->hide();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
  }

  tabNumber_ = 1;
  ts1_->setCurrentIndex(0);
  frMode_[0]->setVisible(true);
  optOSCType_[0]->setChecked(true);
  optOSCType_Click(0);
}

void frmOscMode::Ts1_Click() {
  frMode_[static_cast<std::size_t>(tabNumber_ - 1)]->hide();
  tabNumber_ = ts1_->currentIndex() + 1;
  frMode_[static_cast<std::size_t>(tabNumber_ - 1)]->show();
  const int first = FirstOscillatorModeOfTab(tabNumber_);
  optOSCType_[static_cast<std::size_t>(first)]->setChecked(true);
  optOSCType_Click(first);
}

void frmOscMode::optOSCType_Click(int index) {
  if (const OscillatorMode* mode = FindOscillatorMode(index)) {
    lblType_->setText(QString::fromUtf8(mode->description.data(),
                                        static_cast<qsizetype>(mode->description.size())));
  }
}

void frmOscMode::cmdClose_Click() {
  hide();
}

void frmOscMode::closeEvent(QCloseEvent* event) {
  discarded_ = true;
  QDialog::closeEvent(event);
}

void frmOscMode::keyPressEvent(QKeyEvent* event) {
  // The dialog has no cancel button: Escape neither hides nor discards it.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tw::ui
