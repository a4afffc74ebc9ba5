#pragma once

// Every scaler setting of the selected timer side by side: for a wanted period or frequency, the
// register value nearest to it at each prescaler (Timer2: at each prescaler x postscaler pair),
// the period and frequency that value gives, and how far that is from the wanted value. The row
// the search would pick is marked, so the table explains the search's choice as well.

#include <optional>
#include <string>
#include <vector>

#include "core/Calculation.h"
#include "search/Search.h"

namespace tw::search {

enum class WantedKind { Period, Frequency };

// The inputs of the main window that decide the table.
struct CandidateInputs {
  WantedKind kind = WantedKind::Period;
  double wanted = 0;  // ns for a period, Hz for a frequency (box value x unit factor)
  double oscillatorHz = 0;
  bool foscDiv4 = false;
  int prescalerListSize = 0;                  // 3 (Timer2), 4 (Timer1/3), 9 (Timer0)
  double registerRange = 256.0;               // RegisterRange: 256 or 65536
  int sliderMax = 255;                        // current maximum of sl1
  core::Series series = core::Series::Pic16;  // for the chip: the series' reference device
  int timer = 0;                              // the selected timer, 0..6
  double isrTimeout = 0;                      // cycles, as the recalculation adds them
  double isrOverhead = 0;
  bool tmr0Adjust = false;  // chkTMR0 ticked
  bool pr2Adjust = false;   // chkPR2 ticked
  // Where the search starts from, for marking its pick.
  int selectedPrescaler = 0;   // list index in cbPre
  int selectedPostscaler = 0;  // list index in cbPost, 0..15
  bool useScaler = false;      // chkUseScaler ticked
  bool matchTimer = false;     // counts to a period register (LimitInputs::matchTimer)
  // The chosen device, whose chip the rows' chip periods are for; none for the series'.
  const devices::Device* device = nullptr;
  // Each row's register value is the one nearest to the wanted value on the chip, rather than
  // by the window's formulas; the rows are then sorted by the chip's error.
  bool rankByChip = false;

  bool operator==(const CandidateInputs&) const = default;
};

struct Candidate {
  int prescalerIndex = 0;   // entry of cbPre
  int postscalerIndex = 0;  // entry of cbPost; 0 ("1:1") for timers without a postscaler
  int prescalerRatio = 1;   // N of the entry "1:N"
  int postscalerRatio = 1;
  long registerValue = 0;  // the slider value: the preload, for Timer2 the PR2 match value
  bool clamped = false;    // the value the wanted one needs lies beyond the register's range
  double totalCount = 0;   // TotalCount: counts per interrupt, ISR cycles included
  double periodNs = 0;
  double frequencyHz = 0;
  // Signed: positive when the period is longer than wanted, or the frequency higher. Both are
  // exactly 0 for an exact row.
  double errorPercent = 0;
  double errorPpm = 0;
  bool exact = false;
  bool searchPick = false;  // the scalers that SEARCH chooses for the same wanted value
  // What the chip makes of the row: its period (none when the program never interrupts or its
  // routine outlasts the period) and, signed like errorPercent, its error against the wanted
  // value.
  std::optional<double> chipPeriodNs;
  std::optional<double> chipErrorPercent;
};

struct CandidateTable {
  WantedKind kind = WantedKind::Period;
  double wanted = 0;
  bool hasPostscaler = false;   // Timer2: the rows run through the postscalers as well
  bool rankedByChip = false;    // the register values and the order follow the chip
  std::vector<Candidate> rows;  // smallest error first; empty for a wanted value of 0 or less
  int searchRow = -1;           // index into rows of SEARCH's pick, -1 when SEARCH refuses
  // What SEARCH itself would set: its register value leaves the ISR cycles and the adjustments
  // out, so beside them it can differ from its row's value.
  long searchRegisterValue = 0;
  bool searchClamped = false;
  std::optional<SearchMessage> searchFailure;  // the message SEARCH would show instead
};

// The register value of each row is the one whose period (or frequency), worked out as the
// recalculation does with the ISR cycles and both adjustments in force, comes nearest to the
// wanted one; halves go to the even value, and the value stays within 0..sliderMax. With TMR0
// Adjust ticked the value stays at 2 or above: below 2 the recalculation switches the adjustment
// off, and 2 with the adjustment already gives the full range.
// Rows are sorted by the size of the error, then by the finer resolution (smaller prescaler,
// then smaller postscaler).
// Ranked by the chip, each row's register value is instead the one whose period on the chip
// (the reference device running the program of the listing) comes nearest to the wanted one,
// within the same range, and the rows are sorted by the chip's error.
CandidateTable ListCandidates(const CandidateInputs& in);

// The row of one scaler pair (list indices), as ListCandidates makes it.
Candidate CandidateAt(const CandidateInputs& in, int prescalerIndex, int postscalerIndex);

// How far a period (ns) lies from the wanted value, relative and signed as a row's error: a
// period longer, or a frequency higher, than wanted is positive; rounding is 0.
double WantedError(WantedKind kind, double wanted, double periodNs);

// "1:N", the text of a scaler list entry.
std::string ScalerText(int ratio);

// The register value in hexadecimal as the table shows it, without a prefix ("FA").
std::string RegisterHexText(long value);

}  // namespace tw::search
