#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/SearchLimits.h"

namespace tw::search {

enum class MessageIcon { Critical, Information };

struct SearchMessage {
  std::string text;
  MessageIcon icon;
};

// Result of one search: either a message that ends it (out of range, run past the list) with
// `resetBox` telling whether the search box becomes "0", or the settings to apply.
struct PeriodSearchResult {
  std::optional<SearchMessage> failure;
  bool resetBox = false;
  std::optional<int>
      postscalerIndex;     // set when the search chose a postscaler (Timer2), applied FIRST
  int prescalerIndex = 0;  // applied after the register value
  long registerValue = 0;  // already clamped to 0..sliderMax
  bool clamped = false;    // the computed value had to be clamped
};

struct PeriodSearchInputs {
  double wantedNs;      // text of txtSearchInt x unit factor
  SearchLimits limits;  // freshly computed by the caller (the period search recomputes them)
  int prescalerListSize;
  double registerRange;
  int sliderMax;
  int selectedPrescaler;    // list index now selected in cbPre
  int selectedPostscaler;   // list index now selected in cbPost (0..15)
  bool useScaler;           // chkUseScaler ticked
  bool matchTimer = false;  // counts to a period register (LimitInputs::matchTimer)
};

PeriodSearchResult SearchByPeriod(const PeriodSearchInputs& in);

struct FrequencySearchResult {
  std::optional<SearchMessage> failure;
  bool resetBox = false;
  long registerValue = 0;  // already clamped to 0..sliderMax
  bool clamped = false;
};

struct FrequencySearchInputs {
  double wantedHz;      // text of txtSearchFreq x unit factor
  SearchLimits limits;  // those of the last recalculation
  int prescalerListSize;
  double registerRange;
  int sliderMax;
  bool matchTimer = false;
};

FrequencySearchResult SearchByFrequency(const FrequencySearchInputs& in);

// Unit factor of a search box's unit caption ("ns" 1, "µs" 1000, "ms", "s"; "Hz", "kHz",
// "MHz"); 0 for anything else.
double PeriodUnitFactor(std::string_view caption);
double FrequencyUnitFactor(std::string_view caption);

// Shown by the caller when the recalculated period or frequency differs from the wanted one.
SearchMessage NoExactMatchMessage();

}  // namespace tw::search
