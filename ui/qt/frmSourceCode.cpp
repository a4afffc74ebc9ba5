#include "ui/qt/frmSourceCode.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "output/ExampleTexts.h"

namespace tw::ui {

namespace {

constexpr int kDialogWidth = 680;
constexpr int kDialogHeight = 560;

QFont ExampleFont() {
  QFont font(QStringLiteral("Lucida Console"));
  font.setPointSizeF(9);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  // Without Lucida Console the font matcher may still choose a proportional face.
  if (!QFontInfo(font).fixedPitch()) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9);
    return fixed;
  }
  return font;
}

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

frmSourceCode::frmSourceCode(CoverFn cover, QWidget* parent)
    : QDialog(parent), cover_(std::move(cover)) {
  setObjectName(QStringLiteral("frmSourceCode"));
  setWindowTitle(QStringLiteral("Tickwright: Source Code Example"));

  lbllang_ = new QLabel(QStringLiteral("Label1"), this);
  lbllang_->setObjectName(QStringLiteral("lbllang"));
  QFont heading = lbllang_->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.2);
  lbllang_->setFont(heading);

  tabStrip1_ = new QTabBar(this);
  tabStrip1_->setObjectName(QStringLiteral("TabStrip1"));
  tabStrip1_->addTab(QStringLiteral("PIC16"));
  tabStrip1_->addTab(QStringLiteral("PIC18"));
  tabStrip1_->setExpanding(false);

  auto* page = new QFrame(this);
  page->setFrameShape(QFrame::StyledPanel);
  auto* pageLayout = new QGridLayout(page);
  pageLayout->setContentsMargins(8, 8, 8, 8);
  const QFont fixed = ExampleFont();
  for (std::size_t index = 0; index < txt_.size(); ++index) {
    auto* box = new QPlainTextEdit(QStringLiteral("Text1"), page);
    box->setObjectName(QStringLiteral("txt%1").arg(index));
    box->setFont(fixed);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->hide();
    pageLayout->addWidget(box, 0, 0);
    txt_[index] = box;
  }

  cmdCopy_ = new QPushButton(QStringLiteral("Copy all to clipboard"), this);
  cmdCopy_->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy_->setAutoDefault(false);
  okButton_ = new QPushButton(QStringLiteral("Close"), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setAutoDefault(false);
  okButton_->setMinimumWidth(90);
  connect(cmdCopy_, &QPushButton::clicked, this, &frmSourceCode::cmdCopy_Click);
  connect(okButton_, &QPushButton::clicked, this, &frmSourceCode::OKButton_Click);
  connect(tabStrip1_, &QTabBar::currentChanged, this, &frmSourceCode::TabStrip1_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCopy_);
  buttons->addStretch();
  buttons->addWidget(okButton_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);
  layout->addWidget(lbllang_);
  layout->addSpacing(10);
  layout->addWidget(tabStrip1_);
  layout->addWidget(page, 1);
  layout->addSpacing(10);
  layout->addLayout(buttons);

  Form_Load();
}

void frmSourceCode::Form_Load() {
  setFixedSize(kDialogWidth, kDialogHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
  }
  if (cover_) {
    cover_(true);
  }
  selectedExampleTab_ = 1;
  tabStrip1_->setCurrentIndex(0);
  txt_[0]->show();
}

void frmSourceCode::basic() {
  lbllang_->setText(QStringLiteral("mikroBasic source code example"));
  pic16ExampleText_ = FromStd(tw::output::ExampleText(tw::output::ExampleSeries::Pic16));
  txt_[0]->setPlainText(pic16ExampleText_);
  pic18ExampleText_ = FromStd(tw::output::ExampleText(tw::output::ExampleSeries::Pic18));
  txt_[1]->setPlainText(pic18ExampleText_);
}

void frmSourceCode::pascal() {
  lbllang_->setText(QStringLiteral("mikroPascal source code example"));
}

void frmSourceCode::c() {
  lbllang_->setText(QStringLiteral("mikroC source code example"));
}

void frmSourceCode::picbasic() {
  lbllang_->setText(QStringLiteral("PicBasic source code example"));
}

void frmSourceCode::assembler() {
  lbllang_->setText(QStringLiteral("Assembler source code example"));
}

QPlainTextEdit* frmSourceCode::VisibleBox() const {
  return txt_[static_cast<std::size_t>(selectedExampleTab_ - 1)];
}

void frmSourceCode::TabStrip1_Click() {
  VisibleBox()->hide();
  selectedExampleTab_ = tabStrip1_->currentIndex() + 1;
  VisibleBox()->show();
}

void frmSourceCode::cmdCopy_Click() {
  QPlainTextEdit* box = VisibleBox();
  box->selectAll();
  // The box keeps its lines as paragraphs; the clipboard gets them back with CR LF, as the
  // example was written.
  QString text = box->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QGuiApplication::clipboard()->setText(text);
}

void frmSourceCode::OKButton_Click() {
  if (cover_) {
    cover_(false);
  }
  accept();
}

void frmSourceCode::reject() {
  if (cover_) {
    cover_(false);
  }
  QDialog::reject();
}

}  // namespace tw::ui
