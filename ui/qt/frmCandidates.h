#pragma once

#include <QDialog>
#include <optional>

#include "search/Candidates.h"
#include "ui/toolkit/Services.h"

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
// sets the row on the main window and closes the dialog; "Close" closes it without a change.
// "Save as CSV..." writes the table as the driver's --candidates --csv prints it. Built afresh for
// every showing, from the window as it stands.
class frmCandidates : public QDialog {
  Q_OBJECT

 public:
  // Without `files` (and `messages` for a save that fails) there is no "Save as CSV...".
  explicit frmCandidates(frmCalculator& form, QWidget* parent = nullptr,
                         FileDialogService* files = nullptr, MessageBoxService* messages = nullptr);

  QLabel* lblHeading() const { return lblHeading_; }
  // SEARCH's refusal of the wanted value; hidden when SEARCH would accept it.
  QLabel* lblSearch() const { return lblSearch_; }
  // Null, like cmdApply, when there is no wanted value and so no table.
  QTableWidget* grdCandidates() const { return grdCandidates_; }
  // "Rank by the chip": the window keeps the choice for the next showing.
  QCheckBox* chkRankByChip() const { return chkRankByChip_; }
  QPushButton* cmdApply() const { return cmdApply_; }
  QPushButton* cmdClose() const { return cmdClose_; }
  QPushButton* cmdSaveCsv() const { return cmdSaveCsv_; }

 private:
  void FillTable();
  void ApplyRow(int row);
  void cmdSaveCsv_Click();

  frmCalculator& form_;
  std::optional<search::CandidateTable> table_;
  QLabel* lblHeading_ = nullptr;
  QLabel* lblSearch_ = nullptr;
  QCheckBox* chkRankByChip_ = nullptr;
  QTableWidget* grdCandidates_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  QPushButton* cmdSaveCsv_ = nullptr;
  FileDialogService* files_ = nullptr;
  MessageBoxService* messages_ = nullptr;
};

}  // namespace tw::ui
