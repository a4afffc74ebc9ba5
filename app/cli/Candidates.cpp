#include "app/cli/Candidates.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/cli/Json.h"
#include "export/CandidateExport.h"

namespace tw::cli {

namespace {

using ui::frmCalculator;

// A message of the window in one line: its CR LF becomes a blank.
std::string OneLine(std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "\r\n") {
      line += ' ';
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

void AppendPadded(std::string& out, std::string_view text, int width, bool right) {
  const int pad = std::max(0, width - ui::CharacterCount(text));
  if (right) {
    out.append(static_cast<std::size_t>(pad), ' ');
  }
  out += text;
  if (!right) {
    out.append(static_cast<std::size_t>(pad), ' ');
  }
}

// The columns side by side, indented and two blanks apart, without blanks at the line ends.
void AppendColumns(std::string& out, const std::vector<CandidateColumn>& columns,
                   std::size_t rows) {
  std::vector<int> widths;
  for (const CandidateColumn& column : columns) {
    int width = ui::CharacterCount(column.heading);
    for (const std::string& cell : column.cells) {
      width = std::max(width, ui::CharacterCount(cell));
    }
    widths.push_back(width);
  }
  for (std::size_t row = 0; row <= rows; ++row) {
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& text = row == 0 ? columns[c].heading : columns[c].cells[row - 1];
      line += "  ";
      AppendPadded(line, text, widths[c], columns[c].rightAligned);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
}

}  // namespace

CandidateColumns BuildCandidateColumns(const Session& session) {
  const frmCalculator& form = session.Form();
  CandidateColumns table;
  table.heading = form.CandidatesHeading();
  const std::optional<search::CandidateTable> candidates = form.ListCandidates();
  if (!candidates || candidates->rows.empty()) {
    return table;
  }
  if (candidates->searchFailure) {
    table.refusal = "SEARCH would refuse it: " + OneLine(candidates->searchFailure->text);
  }
  table.rows = candidates->rows.size();
  table.columns = {
      {"#", true, {}, "row"},
      {"Prescaler", false, {}, "prescaler"},
      {"Postscaler", false, {}, "postscaler"},
      {"Register", true, {}, "registerValue"},
      {"Hex", true, {}, "registerValue"},
      {"Period (" + form.btnInterrupt.Caption() + ")", true, {}, "periodNs"},
      {"Frequency (" + form.btnHertz.Caption() + ")", true, {}, "frequencyHz"},
      {"Error %", true, {}, "errorPercent"},
      {"ppm", true, {}, "errorPpm"},
      {"Chip (" + form.btnInterrupt.Caption() + ")", true, {}, "chipPeriodNs"},
      {"Chip error %", true, {}, "chipErrorPercent"},
      {"Note", false, {}, "search"},
  };
  for (std::size_t i = 0; i < candidates->rows.size(); ++i) {
    frmCalculator::CandidateTexts texts = form.ShowCandidate(*candidates, i);
    const std::array<std::string*, 11> cells = {
        &texts.prescaler,  &texts.postscaler,       &texts.decimal,      &texts.hex,
        &texts.period,     &texts.frequency,        &texts.errorPercent, &texts.errorPpm,
        &texts.chipPeriod, &texts.chipErrorPercent, &texts.note};
    table.columns[0].cells.push_back(std::to_string(i + 1));
    for (std::size_t c = 0; c < cells.size(); ++c) {
      table.columns[c + 1].cells.push_back(std::move(*cells[c]));
    }
  }
  if (!candidates->hasPostscaler) {
    table.columns.erase(table.columns.begin() + 2);
  }
  return table;
}

std::string BuildCandidatesText(const Session& session) {
  const CandidateColumns table = BuildCandidateColumns(session);
  std::string out = table.heading;
  out += '\n';
  if (table.rows == 0) {
    return out;
  }
  if (!table.refusal.empty()) {
    out += table.refusal + '\n';
  }
  AppendColumns(out, table.columns, table.rows);
  return out;
}

Json CandidatesJson(const Session& session) {
  return exports::CandidateRows(session.Form().ListCandidates());
}

}  // namespace tw::cli
