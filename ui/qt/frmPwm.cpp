#include "ui/qt/frmPwm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/NumberFormat.h"
#include "output/PwmOutput.h"
#include "ui/qt/DialogHeading.h"

namespace tw::ui {

namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
  return text.trimmed().toStdString();
}

// A typed number, std::nullopt for an empty or unreadable box.
std::optional<double> Typed(const QLineEdit* box) {
  const std::string text = FromQt(box->text());
  if (text.empty()) {
    return std::nullopt;
  }
  return core::ParseNumber(text);
}

struct FrequencyUnit {
  const char* caption;
  double hz;
};
constexpr FrequencyUnit kFrequencyUnits[] = {{"Hz", 1}, {"kHz", 1e3}, {"MHz", 1e6}};

}  // namespace

// A caption whose mnemonic moves the focus to `buddy`.
QLabel* frmPwm::Caption(const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), this);
  label->setBuddy(buddy);
  return label;
}

frmPwm::frmPwm(const frmCalculator& form, ClipboardService& clipboard, QWidget* parent)
    : QDialog(parent), form_(form), clipboard_(clipboard) {
  setObjectName(QStringLiteral("frmPwm"));
  setWindowTitle(QStringLiteral("PWM"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  lblHeading_ = NewDialogHeading(this);
  layout->addWidget(lblHeading_);

  auto* inputs = new QFormLayout;
  cbModule_ = new QComboBox(this);
  cbModule_->setObjectName(QStringLiteral("cbModule"));
  cbModule_->setAccessibleName(QStringLiteral("CCP module"));
  cbTimer_ = new QComboBox(this);
  cbTimer_->setObjectName(QStringLiteral("cbTimer"));
  cbTimer_->setAccessibleName(QStringLiteral("PWM time base"));
  lblTimer_ = Caption("&Timer:", cbTimer_);
  auto* module = new QHBoxLayout;
  module->addWidget(cbModule_);
  module->addWidget(lblTimer_);
  module->addWidget(cbTimer_);
  module->addStretch(1);
  inputs->addRow(Caption("&Module:", cbModule_), module);

  auto* frequency = new QHBoxLayout;
  txtFrequency_ = new QLineEdit(this);
  txtFrequency_->setObjectName(QStringLiteral("txtFrequency"));
  txtFrequency_->setAccessibleName(QStringLiteral("PWM frequency"));
  cbFrequencyUnit_ = new QComboBox(this);
  cbFrequencyUnit_->setObjectName(QStringLiteral("cbFrequencyUnit"));
  cbFrequencyUnit_->setAccessibleName(QStringLiteral("PWM frequency unit"));
  for (const FrequencyUnit& unit : kFrequencyUnits) {
    cbFrequencyUnit_->addItem(QString::fromLatin1(unit.caption));
  }
  cbFrequencyUnit_->setCurrentIndex(1);
  frequency->addWidget(txtFrequency_, 1);
  frequency->addWidget(cbFrequencyUnit_);
  inputs->addRow(Caption("&Frequency:", txtFrequency_), frequency);

  auto* duty = new QHBoxLayout;
  txtDuty_ = new QLineEdit(QStringLiteral("50"), this);
  txtDuty_->setObjectName(QStringLiteral("txtDuty"));
  txtDuty_->setAccessibleName(QStringLiteral("Duty"));
  cbDutyKind_ = new QComboBox(this);
  cbDutyKind_->setObjectName(QStringLiteral("cbDutyKind"));
  cbDutyKind_->setAccessibleName(QStringLiteral("Duty as"));
  cbDutyKind_->addItem(QStringLiteral("%"));
  cbDutyKind_->addItem(QStringLiteral("duty value (0..1023)"));
  duty->addWidget(txtDuty_, 1);
  duty->addWidget(cbDutyKind_);
  inputs->addRow(Caption("&Duty:", txtDuty_), duty);

  auto* limits = new QHBoxLayout;
  txtLeastBits_ = new QLineEdit(this);
  txtLeastBits_->setObjectName(QStringLiteral("txtLeastBits"));
  txtLeastBits_->setAccessibleName(QStringLiteral("Least resolution in bits"));
  txtLeastBits_->setPlaceholderText(QStringLiteral("any"));
  txtTolerance_ = new QLineEdit(this);
  txtTolerance_->setObjectName(QStringLiteral("txtTolerance"));
  txtTolerance_->setAccessibleName(QStringLiteral("Frequency tolerance in percent"));
  txtTolerance_->setPlaceholderText(QStringLiteral("any"));
  limits->addWidget(txtLeastBits_);
  limits->addWidget(new QLabel(QStringLiteral("bits or more, within"), this));
  limits->addWidget(txtTolerance_);
  limits->addWidget(new QLabel(QStringLiteral("% of the frequency"), this));
  inputs->addRow(Caption("&Resolution:", txtLeastBits_), limits);
  layout->addLayout(inputs);

  lblResult_ = new QLabel(this);
  lblResult_->setObjectName(QStringLiteral("lblResult"));
  lblResult_->setTextFormat(Qt::PlainText);
  lblResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblResult_);
  lblMessages_ = new QLabel(this);
  lblMessages_->setObjectName(QStringLiteral("lblMessages"));
  lblMessages_->setTextFormat(Qt::PlainText);
  lblMessages_->setWordWrap(true);
  QFont messageFont = lblMessages_->font();
  messageFont.setBold(true);
  lblMessages_->setFont(messageFont);
  layout->addWidget(lblMessages_);

  tblCandidates_ = new QTableWidget(0, 5, this);
  tblCandidates_->setObjectName(QStringLiteral("tblCandidates"));
  tblCandidates_->setAccessibleName(QStringLiteral("Candidates"));
  tblCandidates_->setHorizontalHeaderLabels({QStringLiteral("Prescaler"), QStringLiteral("PR2"),
                                             QStringLiteral("Frequency"), QStringLiteral("Error"),
                                             QStringLiteral("Resolution")});
  tblCandidates_->verticalHeader()->setVisible(false);
  tblCandidates_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblCandidates_->setSelectionMode(QAbstractItemView::NoSelection);
  tblCandidates_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Room for the header and four rows (the enhanced mid-range has four prescalers).
  tblCandidates_->setFixedHeight(tblCandidates_->horizontalHeader()->sizeHint().height() +
                                 4 * tblCandidates_->verticalHeader()->defaultSectionSize() +
                                 2 * tblCandidates_->frameWidth());
  layout->addWidget(tblCandidates_);

  auto* output = new QHBoxLayout;
  cbOutput_ = new QComboBox(this);
  cbOutput_->setObjectName(QStringLiteral("cbOutput"));
  cbOutput_->setAccessibleName(QStringLiteral("Shown text"));
  cbOutput_->addItem(QStringLiteral("Listing (%1)").arg(ToQt(form_.cbComment.Text())));
  cbOutput_->addItem(QStringLiteral("Program: assembler (gpasm)"));
  cbOutput_->addItem(QStringLiteral("Program: XC8"));
  cmdCopy_ = new QPushButton(QStringLiteral("&Copy"), this);
  cmdCopy_->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy_->setAutoDefault(false);
  output->addWidget(cbOutput_);
  output->addWidget(cmdCopy_);
  output->addStretch(1);
  layout->addLayout(output);

  txtOutput_ = new QPlainTextEdit(this);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setAccessibleName(QStringLiteral("PWM set-up"));
  txtOutput_->setReadOnly(true);
  txtOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtOutput_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics fixed(txtOutput_->font());
  txtOutput_->setMinimumSize(fixed.horizontalAdvance(QLatin1Char('8')) * 80,
                             fixed.lineSpacing() * 12);
  layout->addWidget(txtOutput_, 1);

  auto* buttons = new QHBoxLayout;
  lblCopied_ = new QLabel(this);
  lblCopied_->setObjectName(QStringLiteral("lblCopied"));
  cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setDefault(true);
  buttons->addWidget(lblCopied_, 1);
  buttons->addWidget(cmdClose_);
  layout->addLayout(buttons);

  // The modules of the device, each with its pin.
  modules_ = AnswerPwm(form_.Inputs(), {}).modules;
  for (const devices::CcpModule& m : modules_) {
    cbModule_->addItem(ToQt(m.name + " (" + m.PinName() + ")"), ToQt(m.name));
  }
  cbModule_->setEnabled(cbModule_->count() > 1);
  ListTimers();

  for (QLineEdit* box : {txtFrequency_, txtDuty_, txtLeastBits_, txtTolerance_}) {
    connect(box, &QLineEdit::textChanged, this, [this] { Recalculate(); });
  }
  connect(cbModule_, &QComboBox::currentIndexChanged, this, [this] { ListTimers(); });
  for (QComboBox* list : {cbModule_, cbTimer_, cbFrequencyUnit_, cbDutyKind_}) {
    connect(list, &QComboBox::currentIndexChanged, this, [this] { Recalculate(); });
  }
  connect(cbOutput_, &QComboBox::currentIndexChanged, this, [this] { ShowOutput(); });
  connect(cmdCopy_, &QPushButton::clicked, this, &frmPwm::cmdCopy_Click);
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
  Recalculate();
}

// The chosen module's time bases, keeping the timer chosen before where the module has it too.
void frmPwm::ListTimers() {
  const int index = cbModule_->currentIndex();
  const std::vector<int> timers = index >= 0 && static_cast<std::size_t>(index) < modules_.size()
                                      ? modules_[static_cast<std::size_t>(index)].timers
                                      : std::vector<int>{2};
  const int before = cbTimer_->currentData().isValid() ? cbTimer_->currentData().toInt() : 2;
  const QSignalBlocker quiet(cbTimer_);
  cbTimer_->clear();
  for (const int timer : timers) {
    cbTimer_->addItem(QStringLiteral("Timer%1").arg(timer), timer);
  }
  cbTimer_->setCurrentIndex(std::max(0, cbTimer_->findData(before)));
  lblTimer_->setVisible(timers.size() > 1);
  cbTimer_->setVisible(timers.size() > 1);
}

void frmPwm::Recalculate() {
  PwmAsk ask;
  const std::optional<double> frequency = Typed(txtFrequency_);
  ask.frequencyHz =
      frequency.value_or(0) * kFrequencyUnits[std::max(0, cbFrequencyUnit_->currentIndex())].hz;
  const std::optional<double> duty = Typed(txtDuty_);
  std::string problem;
  if (cbDutyKind_->currentIndex() == 0) {
    if (duty && (*duty < 0 || *duty > 100)) {
      problem = "The duty is a percentage from 0 to 100.";
    }
    ask.dutyPercent = duty;
  } else {
    if (duty && (*duty < 0 || *duty > pwm::kMaxDuty || *duty != std::floor(*duty))) {
      problem = "The duty value is a whole number from 0 to 1023.";
    }
    ask.dutyValue = duty ? std::optional<int>(static_cast<int>(*duty)) : std::nullopt;
  }
  ask.leastBits = Typed(txtLeastBits_);
  ask.tolerancePercent = Typed(txtTolerance_);
  ask.module = cbModule_->currentData().toString().toStdString();
  ask.timer = cbTimer_->currentData().isValid() ? cbTimer_->currentData().toInt() : 2;
  answer_ = AnswerPwm(form_.Inputs(), ask);
  lblHeading_->setText(ToQt(PwmHeading(answer_)));

  asked_ = answer_.problem.empty() && frequency && *frequency > 0 && problem.empty();
  tblCandidates_->setRowCount(0);
  tblCandidates_->horizontalHeaderItem(1)->setText(
      QStringLiteral("PR%1").arg(answer_.Module() != nullptr ? answer_.Module()->timer : 2));
  if (!asked_) {
    lblResult_->clear();
    lblMessages_->setText(ToQt(!answer_.problem.empty() ? answer_.problem
                               : !problem.empty()       ? problem
                                                        : "Type the PWM frequency."));
    ShowOutput();
    return;
  }
  std::string result;
  for (const std::string& line : PwmSummaryLines(answer_)) {
    result += (result.empty() ? "" : "\n") + line;
  }
  lblResult_->setText(ToQt(result));
  std::string messages;
  for (const std::string& line : answer_.result.messages) {
    messages += (messages.empty() ? "" : "\n") + line;
  }
  lblMessages_->setText(ToQt(messages));
  for (const pwm::PwmCandidate& c : answer_.result.candidates) {
    const int row = tblCandidates_->rowCount();
    tblCandidates_->insertRow(row);
    std::vector<std::string> cells = PwmCandidateCells(answer_, c);
    if (!c.reachable) {
      cells[3] += " (out of range)";
    }
    for (std::size_t column = 0; column < cells.size(); ++column) {
      auto* item = new QTableWidgetItem(ToQt(cells[column]));
      if (IsChosen(answer_, c)) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      tblCandidates_->setItem(row, static_cast<int>(column), item);
    }
  }
  ShowOutput();
}

void frmPwm::ShowOutput() {
  lblCopied_->clear();
  if (!asked_) {
    shown_.clear();
  } else if (cbOutput_->currentIndex() == 0) {
    shown_ = output::BuildPwmListing(answer_.OutputInputs(), form_.Values().LanguageTokens);
  } else {
    shown_ = output::BuildPwmProgram(
        answer_.OutputInputs(), cbOutput_->currentIndex() == 1 ? output::ProgramLanguage::Assembler
                                                               : output::ProgramLanguage::Xc8);
  }
  txtOutput_->setPlainText(ToQt(shown_));
  cmdCopy_->setEnabled(!shown_.empty());
}

void frmPwm::cmdCopy_Click() {
  clipboard_.SetText(shown_);
  lblCopied_->setText(QStringLiteral("Copied to the clipboard."));
}

}  // namespace tw::ui
