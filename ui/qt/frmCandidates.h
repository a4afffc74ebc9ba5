#pragma once

#include <QDialog>
#include <optional>

#include "search/Candidates.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tw::ui {

class frmCalculator;

// "All candidates...": every prescaler (Timer2: every prescaler and postscaler pair) for the
// wanted value in the search boxes, with the register value nearest to it and its error, the
// row SEARCH would pick in bold, and what the chip makes of each row. "Rank by the chip" chooses
// each row's register value for the chip's period instead. "Apply", or a double-click on a row,
// sets the row on the main window and closes the dialog; "Close" closes it without a change. Built
// afresh for every showing, from the window as it stands.
class frmCandidates : public QDialog {
  Q_OBJECT

 public:
  explicit frmCandidates(frmCalculator& form, QWidget* parent = nullptr);

  QLabel* lblHeading() const { return lblHeading_; }
  // SEARCH's refusal of the wanted value; hidden when SEARCH would accept it.
  QLabel* lblSearch() const { return lblSearch_; }
  // Null, like cmdApply, when there is no wanted value and so no table.
  QTableWidget* grdCandidates() const { return grdCandidates_; }
  // "Rank by the chip": the window keeps the choice for the next showing.
  QCheckBox* chkRankByChip() const { return chkRankByChip_; }
  QPushButton* cmdApply() const { return cmdApply_; }
  QPushButton* cmdClose() const { return cmdClose_; }

 private:
  void FillTable();
  void ApplyRow(int row);

  frmCalculator& form_;
  std::optional<search::CandidateTable> table_;
  QLabel* lblHeading_ = nullptr;
  QLabel* lblSearch_ = nullptr;
  QCheckBox* chkRankByChip_ = nullptr;
  QTableWidget* grdCandidates_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
};

}  // namespace tw::ui
