#include "ui/qt/frmAbout.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "tickwright/BuildSettings.h"
#include "ui/qt/LinkBox.h"
#include "ui/qt/SvgPictures.h"
#include "ui/qt/TickwrightResources.h"
#include "ui/qt/modHyperlink.h"

namespace tw::ui {

namespace {

constexpr int kLogoSize = 64;
constexpr int kDialogWidth = 470;
constexpr int kTextColumnWidth = 330;
// What the "OK" button and the margins take from the width of the disclaimer.
constexpr int kBottomTextReserve = 140;

// A Qt label breaks lines at LF; the texts keep the lines and the empty third line.
const QString kDescription = QStringLiteral(
    "This is a little application for calculate the register values of the timers from the "
    "Microchip\u2122 PIC Microcontrollers.\n"
    "This programm was developed for use of the PIC16 and Pic18 Series, but should work with other"
    " microcontrollers with similar register.\n"
    "\n"
    "For any error, bug, hint or suggestion please email me.");

const QString kDisclaimer = QStringLiteral(
    "I decline all responsibility for any direct or indirect damage possibly arising from the use "
    "of  this program.");

QPixmap RenderLogo(qreal pixelRatio) {
  QPixmap pixmap = QPixmap::fromImage(
      SvgPicture(QStringLiteral(":/logo.svg"), QSize(kLogoSize, kLogoSize) * pixelRatio));
  pixmap.setDevicePixelRatio(pixelRatio);
  return pixmap;
}

QFont Tahoma(qreal points, bool bold = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

frmAbout::frmAbout(DesktopShell& shell, QWidget* parent) : QDialog(parent) {
  InitTickwrightResources();
  setObjectName(QStringLiteral("frmAbout"));

  shape1_ = new QFrame(this);
  shape1_->setObjectName(QStringLiteral("Shape1"));
  shape1_->setAutoFillBackground(true);
  QPalette dark = shape1_->palette();
  dark.setColor(QPalette::Window, QColor(64, 64, 64));
  shape1_->setPalette(dark);
  shape1_->setFixedWidth(kLogoSize + 24);

  image1_ = new QLabel(shape1_);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setPixmap(RenderLogo(devicePixelRatioF()));
  image1_->setFixedSize(kLogoSize, kLogoSize);
  auto* shapeLayout = new QVBoxLayout(shape1_);
  shapeLayout->setContentsMargins(12, 12, 12, 12);
  shapeLayout->addWidget(image1_, 0, Qt::AlignHCenter);
  shapeLayout->addStretch();

  lblTitle_ = new QLabel(this);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  lblTitle_->setFont(Tahoma(11.25));
  lblVersion_ = new QLabel(this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblDescription_ = WrappedLabel(QString(), this);
  lblDescription_->setObjectName(QStringLiteral("lblDescription"));
  lblDescription_->setFixedWidth(kTextColumnWidth);

  txtMail_ = new LinkBox(this);
  txtMail_->setObjectName(QStringLiteral("txtMail"));
  txtMail_->setFont(Tahoma(9, true));
  txtMail_->setDesktopShell(&shell);

  label1_ = new QLabel(QString::fromUtf8(tw::build::kCopyright), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label2_ = WrappedLabel(kDisclaimer, this);
  label2_->setObjectName(QStringLiteral("Label2"));

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdOK_->setMinimumWidth(90);
  connect(cmdOK_, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

  auto* textColumn = new QVBoxLayout;
  textColumn->setSpacing(6);
  textColumn->addWidget(lblTitle_);
  textColumn->addWidget(lblVersion_);
  textColumn->addSpacing(6);
  textColumn->addWidget(lblDescription_);
  textColumn->addSpacing(4);
  textColumn->addWidget(txtMail_, 0, Qt::AlignLeft);
  textColumn->addStretch();

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(shape1_);
  top->addLayout(textColumn, 1);

  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);

  auto* bottom = new QGridLayout;
  bottom->setHorizontalSpacing(14);
  bottom->addWidget(label1_, 0, 0);
  bottom->addWidget(label2_, 1, 0);
  bottom->addWidget(cmdOK_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignBottom);
  bottom->setColumnStretch(0, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addLayout(top);
  layout->addWidget(rule);
  layout->addLayout(bottom);

  Form_Load();
}

void frmAbout::Form_Load() {
  MakeLink(*txtMail_, QStringLiteral("Click here for send email"),
           QStringLiteral("mailto:") + QString::fromUtf8(tw::build::kMail), this);
  StyleLink(*txtMail_);

  const QString title = QString::fromUtf8(tw::build::kProductName);
  setWindowTitle(QStringLiteral("About ") + title);
  lblVersion_->setText(QStringLiteral("Version %1.%2.%3")
                           .arg(tw::build::kVersionMajor)
                           .arg(tw::build::kVersionMinor)
                           .arg(tw::build::kVersionRevision));
  lblTitle_->setText(title);
  lblDescription_->setText(kDescription);

  // Wrapped labels ask for too little height on their own; give them the height of their text.
  for (QLabel* wrapped : {lblDescription_, label2_}) {
    wrapped->setMinimumHeight(wrapped->heightForWidth(
        wrapped == lblDescription_ ? kTextColumnWidth : kDialogWidth - kBottomTextReserve));
  }
  layout()->activate();
  setFixedSize(kDialogWidth, sizeHint().height());
  // A little above the middle of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + area.width() / 2 - width() / 2,
         area.y() + static_cast<int>(0.85 * (area.height() / 2.0)) - height() / 2);
  }
}

void frmAbout::cmdOK_Click() {
  accept();
}

}  // namespace tw::ui
