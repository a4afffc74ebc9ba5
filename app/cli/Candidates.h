#pragma once

// The driver's view of "All candidates...": the table the dialog shows for the wanted value in
// the search boxes, as text or as JSON. Neither applies anything.

#include <string>

#include "app/cli/Json.h"
#include "app/cli/Session.h"

namespace tw::cli {

// The heading, SEARCH's refusal when it would refuse, and the rows in aligned columns, with the
// period and frequency in the units of the unit buttons; without a wanted value, one line that
// says what to type.
std::string BuildCandidatesText(const Session& session);

// The rows as a JSON array, the numbers unformatted (ns, Hz, percent, ppm); [] without a wanted
// value.
Json CandidatesJson(const Session& session);

}  // namespace tw::cli
