#include "app/cli/Candidates.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/cli/Json.h"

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

struct Column {
  std::string heading;
  bool rightAligned;
  std::vector<std::string> cells;
};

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
void AppendColumns(std::string& out, const std::vector<Column>& columns, std::size_t rows) {
  std::vector<int> widths;
  for (const Column& column : columns) {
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

std::string BuildCandidatesText(const Session& session) {
  const frmCalculator& form = session.Form();
  std::string out = form.CandidatesHeading();
  out += '\n';
  const std::optional<search::CandidateTable> table = form.ListCandidates();
  if (!table || table->rows.empty()) {
    return out;
  }
  if (table->searchFailure) {
    out += "SEARCH would refuse it: " + OneLine(table->searchFailure->text) + '\n';
  }

  std::vector<Column> columns = {
      {"#", true, {}},
      {"Prescaler", false, {}},
      {"Postscaler", false, {}},
      {"Register", true, {}},
      {"Hex", true, {}},
      {"Period (" + form.btnInterrupt.Caption() + ")", true, {}},
      {"Frequency (" + form.btnHertz.Caption() + ")", true, {}},
      {"Error %", true, {}},
      {"ppm", true, {}},
      {"Chip (" + form.btnInterrupt.Caption() + ")", true, {}},
      {"Chip error %", true, {}},
      {"Note", false, {}},
  };
  for (std::size_t i = 0; i < table->rows.size(); ++i) {
    frmCalculator::CandidateTexts texts = form.ShowCandidate(*table, i);
    const std::array<std::string*, 11> cells = {
        &texts.prescaler,  &texts.postscaler,       &texts.decimal,      &texts.hex,
        &texts.period,     &texts.frequency,        &texts.errorPercent, &texts.errorPpm,
        &texts.chipPeriod, &texts.chipErrorPercent, &texts.note};
    columns[0].cells.push_back(std::to_string(i + 1));
    for (std::size_t c = 0; c < cells.size(); ++c) {
      columns[c + 1].cells.push_back(std::move(*cells[c]));
    }
  }
  if (!table->hasPostscaler) {
    columns.erase(columns.begin() + 2);
  }
  AppendColumns(out, columns, table->rows.size());
  return out;
}

Json CandidatesJson(const Session& session) {
  return session.Form().CandidateRows();
}

}  // namespace tw::cli
