#pragma once

// The driver's view of "All candidates...": the table the dialog shows for the wanted value in
// the search boxes, as text or as JSON. Neither applies anything.

#include <cstddef>
#include <string>
#include <vector>

#include "app/cli/Json.h"
#include "app/cli/Session.h"

namespace tw::cli {

// One column of the table as the dialog shows it: its heading, its cells, and the member of the
// JSON rows (CandidatesJson) that orders it.
struct CandidateColumn {
  std::string heading;
  bool rightAligned = false;
  std::vector<std::string> cells;
  std::string key;
};

struct CandidateColumns {
  std::string heading;                   // "Candidates for 1 ms", or what to type
  std::string refusal;                   // "SEARCH would refuse it: ..." when it would
  std::vector<CandidateColumn> columns;  // no postscaler column for a timer without one
  std::size_t rows = 0;
};

CandidateColumns BuildCandidateColumns(const Session& session);

// The heading, SEARCH's refusal when it would refuse, and the rows in aligned columns, with the
// period and frequency in the units of the unit buttons; without a wanted value, one line that
// says what to type.
std::string BuildCandidatesText(const Session& session);

// The rows as a JSON array, the numbers unformatted (ns, Hz, percent, ppm); [] without a wanted
// value.
Json CandidatesJson(const Session& session);

}  // namespace tw::cli
