#pragma once

// What the driver prints once every action is done: each form builds the whole text, so the
// driver writes it in one go.

#include <string>

#include "app/cli/Json.h"
#include "app/cli/Session.h"

namespace tw::cli {

// A readable account of what the window shows: the result frame, the interrupt period and
// frequency, the counts, the chip line, the Values frame, the search limits, the messages raised
// and the listing of the visible listing box (its lines ended by "\n" for a terminal).
std::string BuildReport(const Session& session);

// Every control of the window with the properties of its kind, and every message raised:
// {"controls": {NAME: {...}, ...}, "messages": [{"icon", "title", "text"}, ...],
// "chip": {"device", "clock", "interrupts", "cycles", "periodNs", "shownPeriodNs",
// "errorPercent", "causes", "text"}}; with `candidates` also "candidates": [...], the table of
// every candidate (Candidates.h).
Json StateJson(const Session& session, bool candidates = false);
std::string BuildJson(const Session& session, bool candidates = false);

// The chip line as the window shows it, one line each: the chip's period and its difference
// from the window's, the causes in words, and the mend's button in brackets where there is one.
std::string BuildChipText(const Session& session);

// The address of the web page that opens with the window's configuration:
// "tickwright.html#c=1....".
std::string BuildLink(const Session& session);

// The listing box the window shows: the one of the selected tab.
int VisibleListingBox(const Session& session);

}  // namespace tw::cli
