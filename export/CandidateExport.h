#pragma once

// "All candidates..." for other programs: the rows as JSON objects (the driver's JSON) and as
// CSV ("Save as CSV...", the driver's --csv). Both read the table alone: the numbers
// unformatted (ns, Hz, percent, ppm), the scalers and the register's hex as the dialog shows
// them.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "search/Candidates.h"

namespace tw::exports {

// The rows as JSON objects; the chip's figures and the postscaler null where there are none. An
// empty array without a table (no wanted value).
nlohmann::ordered_json CandidateRows(const std::optional<search::CandidateTable>& table);

// The table as CSV (RFC 4180, CR LF, a header row): the numbers as in the JSON rows, with ".",
// the postscaler empty for timers without one; the header alone without a table.
std::string CandidatesCsv(const std::optional<search::CandidateTable>& table);

}  // namespace tw::exports
