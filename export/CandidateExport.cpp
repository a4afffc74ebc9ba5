#include "export/CandidateExport.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace tw::exports {

namespace {

using Json = nlohmann::ordered_json;

// The columns of a candidate row, in the order the JSON and the CSV give them.
constexpr std::array<std::string_view, 14> kCandidateColumns = {
    "row",         "prescaler",    "postscaler", "registerValue", "registerHex",      "periodNs",
    "frequencyHz", "errorPercent", "errorPpm",   "chipPeriodNs",  "chipErrorPercent", "exact",
    "clamped",     "search"};

// One field of a CSV record: quoted, with its quotes doubled, when it holds a separator, a
// quote or a line break.
void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    out += c;
    if (c == '"') {
      out += '"';
    }
  }
  out += '"';
}

template <class Fields>
void AppendCsvRecord(std::string& out, const Fields& fields) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) {
      out += ',';
    }
    first = false;
    AppendCsvField(out, field);
  }
  out += "\r\n";
}

Json Optional(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json CandidateRows(const std::optional<search::CandidateTable>& table) {
  Json rows = Json::array();
  if (!table) {
    return rows;
  }
  for (std::size_t i = 0; i < table->rows.size(); ++i) {
    const search::Candidate& row = table->rows[i];
    const std::array<Json, kCandidateColumns.size()> values = {
        i + 1,
        search::ScalerText(row.prescalerRatio),
        table->hasPostscaler ? Json(search::ScalerText(row.postscalerRatio)) : Json(nullptr),
        row.registerValue,
        search::RegisterHexText(row.registerValue),
        row.periodNs,
        row.frequencyHz,
        row.errorPercent,
        row.errorPpm,
        Optional(row.chipPeriodNs),
        Optional(row.chipErrorPercent),
        row.exact,
        row.clamped,
        row.searchPick};
    Json json = Json::object();
    for (std::size_t c = 0; c < values.size(); ++c) {
      json[std::string(kCandidateColumns[c])] = values[c];
    }
    rows.push_back(std::move(json));
  }
  return rows;
}

std::string CandidatesCsv(const std::optional<search::CandidateTable>& table) {
  std::string out;
  AppendCsvRecord(out, kCandidateColumns);
  for (const auto& row : CandidateRows(table)) {
    std::vector<std::string> fields;
    for (const auto& [column, value] : row.items()) {
      // Texts as they are, numbers as JSON writes them (with "."), nothing for none; a number
      // beyond every double (an error in ppm at a clock of nearly nothing) is "inf", which JSON
      // would write as null.
      if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        const double number = value.get<double>();
        fields.push_back(std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf");
        continue;
      }
      fields.push_back(value.is_string() ? value.get<std::string>()
                       : value.is_null() ? std::string()
                                         : value.dump());
    }
    AppendCsvRecord(out, fields);
  }
  return out;
}

}  // namespace tw::exports
