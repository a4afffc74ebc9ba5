#include "ui/qt/frmProgram.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/TextFile.h"
#include "ui/qt/DialogHeading.h"

namespace tw::ui {

namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct ProgramFile {
  output::ProgramLanguage language;
  const char* extension;
  const char* filter;
};

constexpr ProgramFile kProgramFiles[] = {
    {output::ProgramLanguage::Assembler, ".asm", "Assembler (*.asm);;All files (*)"},
    {output::ProgramLanguage::Xc8, ".c", "XC8 C (*.c);;All files (*)"},
};

const ProgramFile& FileFor(output::ProgramLanguage language) {
  for (const ProgramFile& file : kProgramFiles) {
    if (file.language == language) {
      return file;
    }
  }
  return kProgramFiles[0];
}

}  // namespace

frmProgram::frmProgram(const frmCalculator& form, ClipboardService& clipboard,
                       FileDialogService& files, MessageBoxService& messages, QWidget* parent)
    : QDialog(parent), form_(form), clipboard_(clipboard), files_(files), messages_(messages) {
  setObjectName(QStringLiteral("frmProgram"));
  setWindowTitle(QStringLiteral("Program"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  // What the chip makes of this program, as the main window's chip line says it.
  const std::vector<std::string> chip = form_.ChipLines();
  lblHeading_ = NewDialogHeading(this, ToQt(chip.empty() ? std::string() : chip.front()));
  layout->addWidget(lblHeading_);

  auto* languages = new QHBoxLayout;
  languages->addWidget(new QLabel(QStringLiteral("Language:"), this));
  optAssembler_ = new QRadioButton(QStringLiteral("&Assembler (gpasm)"), this);
  optAssembler_->setObjectName(QStringLiteral("optAssembler"));
  optXc8_ = new QRadioButton(QStringLiteral("&XC8"), this);
  optXc8_->setObjectName(QStringLiteral("optXc8"));
  auto* group = new QButtonGroup(this);
  group->addButton(optAssembler_);
  group->addButton(optXc8_);
  optAssembler_->setChecked(true);
  languages->addWidget(optAssembler_);
  languages->addWidget(optXc8_);
  languages->addStretch(1);
  layout->addLayout(languages);

  txtProgram_ = new QPlainTextEdit(this);
  txtProgram_->setObjectName(QStringLiteral("txtProgram"));
  txtProgram_->setReadOnly(true);
  txtProgram_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtProgram_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtProgram_->setAccessibleName(QStringLiteral("Program"));
  const QFontMetrics metrics(txtProgram_->font());
  txtProgram_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('8')) * 90,
                              metrics.lineSpacing() * 30);
  layout->addWidget(txtProgram_, 1);

  lblSaved_ = new QLabel(this);
  lblSaved_->setObjectName(QStringLiteral("lblSaved"));
  lblSaved_->setTextFormat(Qt::PlainText);
  layout->addWidget(lblSaved_);

  auto* buttons = new QHBoxLayout;
  cmdCopy_ = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy_->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy_->setAutoDefault(false);
  cmdSave_ = new QPushButton(QStringLiteral("&Save..."), this);
  cmdSave_->setObjectName(QStringLiteral("cmdSave"));
  cmdSave_->setAutoDefault(false);
  cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setDefault(true);
  // The program's lines end with LF; a file for a Windows tool may want CR LF.
  chkCrLf_ = new QCheckBox(QStringLiteral("CR LF line ends"), this);
  chkCrLf_->setObjectName(QStringLiteral("chkCrLf"));
  buttons->addWidget(cmdCopy_);
  buttons->addWidget(cmdSave_);
  buttons->addWidget(chkCrLf_);
  buttons->addStretch(1);
  buttons->addWidget(cmdClose_);
  layout->addLayout(buttons);

  connect(optAssembler_, &QRadioButton::toggled, this, [this] { ShowProgram(); });
  connect(cmdCopy_, &QPushButton::clicked, this, &frmProgram::cmdCopy_Click);
  connect(cmdSave_, &QPushButton::clicked, this, &frmProgram::cmdSave_Click);
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
  ShowProgram();
}

output::ProgramLanguage frmProgram::Language() const {
  return optXc8_->isChecked() ? output::ProgramLanguage::Xc8 : output::ProgramLanguage::Assembler;
}

void frmProgram::ShowProgram() {
  shown_ = form_.ProgramText(Language());
  txtProgram_->setPlainText(ToQt(shown_));
  lblSaved_->clear();
}

void frmProgram::cmdCopy_Click() {
  clipboard_.SetText(shown_);
  lblSaved_->setText(QStringLiteral("Copied to the clipboard."));
}

void frmProgram::cmdSave_Click() {
  const ProgramFile& file = FileFor(Language());
  const std::string suggested = "timer" + std::to_string(form_.CurrentTimer()) + file.extension;
  const std::optional<std::string> path =
      files_.AskSaveFileName("Save the program", suggested, file.filter);
  if (!path) {
    return;
  }
  if (const std::string why =
          config::WriteTextFile(*path, config::WithLineEnds(shown_, chkCrLf_->isChecked()));
      !why.empty()) {
    messages_.Show("The program was not saved: " + why + ".", MessageIcon::Critical,
                   MessageButtons::Ok, form_.Values().productName);
    return;
  }
  lblSaved_->setText(QStringLiteral("Saved to %1").arg(ToQt(*path)));
}

}  // namespace tw::ui
