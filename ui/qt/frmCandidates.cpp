#include "ui/qt/frmCandidates.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "config/TextFile.h"
#include "export/CandidateExport.h"
#include "ui/frmCalculator.h"

namespace tw::ui {

namespace {

// Rows the dialog shows before it scrolls: all of Timer0's nine and a good part of Timer2's 48.
constexpr int kVisibleRows = 16;
// Room between the columns, whose texts would otherwise touch the grid lines.
constexpr int kColumnPadding = 12;

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using Texts = frmCalculator::CandidateTexts;

struct ColumnSpec {
  QString heading;
  std::string Texts::*text;
  bool numeric;
};

std::vector<ColumnSpec> ColumnsFor(const frmCalculator& form, bool postscaler) {
  std::vector<ColumnSpec> columns = {
      {QStringLiteral("Prescaler"), &Texts::prescaler, false},
      {QStringLiteral("Postscaler"), &Texts::postscaler, false},
      {QStringLiteral("Register value"), &Texts::decimal, true},
      {QStringLiteral("Hex"), &Texts::hex, true},
      {QStringLiteral("Period (%1)").arg(ToQt(form.btnInterrupt.Caption())), &Texts::period, true},
      {QStringLiteral("Frequency (%1)").arg(ToQt(form.btnHertz.Caption())), &Texts::frequency,
       true},
      {QStringLiteral("Error %"), &Texts::errorPercent, true},
      {QStringLiteral("ppm"), &Texts::errorPpm, true},
      {QStringLiteral("Chip period (%1)").arg(ToQt(form.btnInterrupt.Caption())),
       &Texts::chipPeriod, true},
      {QStringLiteral("Chip error %"), &Texts::chipErrorPercent, true},
      {QStringLiteral("Note"), &Texts::note, false},
  };
  if (!postscaler) {
    columns.erase(columns.begin() + 1);
  }
  return columns;
}

// A single line for a message of the window, whose lines end with CR LF.
QString OneLine(const std::string& text) {
  return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

}  // namespace

frmCandidates::frmCandidates(frmCalculator& form, QWidget* parent, FileDialogService* files,
                             MessageBoxService* messages)
    : QDialog(parent),
      form_(form),
      table_(form.ListCandidates()),
      files_(files),
      messages_(messages) {
  setObjectName(QStringLiteral("frmCandidates"));
  setWindowTitle(QStringLiteral("All candidates"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  lblHeading_ = new QLabel(ToQt(form_.CandidatesHeading()), this);
  lblHeading_->setObjectName(QStringLiteral("lblHeading"));
  lblHeading_->setTextFormat(Qt::PlainText);
  QFont headingFont = lblHeading_->font();
  headingFont.setBold(true);
  headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
  lblHeading_->setFont(headingFont);
  layout->addWidget(lblHeading_);

  lblSearch_ = new QLabel(this);
  lblSearch_->setObjectName(QStringLiteral("lblSearch"));
  lblSearch_->setTextFormat(Qt::PlainText);
  lblSearch_->setWordWrap(true);
  lblSearch_->setVisible(false);
  layout->addWidget(lblSearch_);

  const bool rows = table_ && !table_->rows.empty();
  if (rows) {
    chkRankByChip_ = new QCheckBox(ToQt(form_.chkRankByChip.Caption()), this);
    chkRankByChip_->setObjectName(QStringLiteral("chkRankByChip"));
    chkRankByChip_->setChecked(form_.chkRankByChip.Checked());
    chkRankByChip_->setToolTip(
        QStringLiteral("Choose each row's register value for the period the chip makes with the "
                       "program, and sort the rows by the chip's error"));
    connect(chkRankByChip_, &QCheckBox::toggled, this, [this](bool ticked) {
      form_.chkRankByChip.SetValue(ticked ? 1 : 0);
      table_ = form_.ListCandidates();
      FillTable();
    });
    layout->addWidget(chkRankByChip_, 0, Qt::AlignLeft);
    if (table_->searchFailure) {
      lblSearch_->setText(QStringLiteral("SEARCH would refuse this value: ") +
                          OneLine(table_->searchFailure->text));
      lblSearch_->setVisible(true);
    }
    grdCandidates_ = new QTableWidget(this);
    grdCandidates_->setObjectName(QStringLiteral("grdCandidates"));
    FillTable();
    connect(grdCandidates_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ApplyRow(row); });
    layout->addWidget(grdCandidates_, 1);
    auto* hint = new QLabel(
        QStringLiteral("Errors are signed: + is longer (or higher) than wanted. Double-click a "
                       "row or press Apply to set its scalers and register value."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
  }

  auto* buttons = new QHBoxLayout;
  if (rows && files_ != nullptr && messages_ != nullptr) {
    cmdSaveCsv_ = new QPushButton(QStringLiteral("Save as CSV..."), this);
    cmdSaveCsv_->setObjectName(QStringLiteral("cmdSaveCsv"));
    cmdSaveCsv_->setAutoDefault(false);
    connect(cmdSaveCsv_, &QPushButton::clicked, this, &frmCandidates::cmdSaveCsv_Click);
    buttons->addWidget(cmdSaveCsv_);
  }
  buttons->addStretch(1);
  if (rows) {
    cmdApply_ = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    cmdApply_->setDefault(true);
    connect(cmdApply_, &QPushButton::clicked, this,
            [this] { ApplyRow(grdCandidates_->currentRow()); });
    buttons->addWidget(cmdApply_);
  }
  cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setDefault(!rows);
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cmdClose_);
  layout->addLayout(buttons);

  if (grdCandidates_ != nullptr) {
    grdCandidates_->setFocus();
  }
}

void frmCandidates::FillTable() {
  const std::vector<ColumnSpec> columns = ColumnsFor(form_, table_->hasPostscaler);
  QTableWidget& grid = *grdCandidates_;
  grid.setColumnCount(static_cast<int>(columns.size()));
  grid.setRowCount(static_cast<int>(table_->rows.size()));
  QStringList headings;
  for (const ColumnSpec& column : columns) {
    headings << column.heading;
  }
  grid.setHorizontalHeaderLabels(headings);
  grid.verticalHeader()->setVisible(false);
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setWordWrap(false);

  QFont bold = grid.font();
  bold.setBold(true);
  for (std::size_t r = 0; r < table_->rows.size(); ++r) {
    const search::Candidate& candidate = table_->rows[r];
    const Texts texts = form_.ShowCandidate(*table_, r);
    QString tip;
    if (candidate.searchPick) {
      tip = QStringLiteral("The scalers SEARCH would choose.");
    }
    if (candidate.clamped) {
      tip += QStringLiteral(
                 "%1The register cannot hold the value this needs: it stops at its "
                 "limit.")
                 .arg(tip.isEmpty() ? QString() : QStringLiteral(" "));
    }
    for (std::size_t c = 0; c < columns.size(); ++c) {
      auto* item = new QTableWidgetItem(ToQt(texts.*columns[c].text));
      item->setTextAlignment(columns[c].numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
      if (candidate.searchPick) {
        item->setFont(bold);
      }
      if (!tip.isEmpty()) {
        item->setToolTip(tip);
      }
      grid.setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  grid.resizeColumnsToContents();
  for (int c = 0; c < grid.columnCount(); ++c) {
    grid.setColumnWidth(c, grid.columnWidth(c) + kColumnPadding);
  }
  grid.resizeRowsToContents();
  grid.setCurrentCell(std::max(table_->searchRow, 0), 0);

  // Wide enough for every column without a horizontal scroll bar, tall enough for a page of rows.
  int width = 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grid.columnCount(); ++c) {
    width += grid.columnWidth(c);
  }
  const int shown = std::min(grid.rowCount(), kVisibleRows);
  int height = 2 * grid.frameWidth() + grid.horizontalHeader()->sizeHint().height();
  for (int r = 0; r < shown; ++r) {
    height += grid.rowHeight(r);
  }
  grid.setMinimumSize(width, height);
  grid.horizontalHeader()->setStretchLastSection(true);
}

void frmCandidates::cmdSaveCsv_Click() {
  const std::optional<std::string> path = files_->AskSaveFileName(
      "Save the candidates as CSV", "candidates.csv", "CSV files (*.csv);;All files (*)");
  if (!path) {
    return;
  }
  if (const std::string why =
          config::WriteTextFile(*path, exports::CandidatesCsv(form_.ListCandidates()));
      !why.empty()) {
    messages_->Show("The table was not saved: " + why + ".", MessageIcon::Critical,
                    MessageButtons::Ok, form_.Values().productName);
  }
}

void frmCandidates::ApplyRow(int row) {
  if (!table_ || row < 0 || row >= static_cast<int>(table_->rows.size())) {
    return;
  }
  form_.ApplyCandidate(table_->rows[static_cast<std::size_t>(row)]);
  accept();
}

}  // namespace tw::ui
