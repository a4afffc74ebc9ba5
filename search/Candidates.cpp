#include "search/Candidates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "chip/ChipModel.h"
#include "core/Calculation.h"
#include "core/NumberFormat.h"
#include "search/SearchLimits.h"

namespace tw::search {

namespace {

constexpr int kPostscalerEntries = 16;

// Relative differences this small are rounding in the double arithmetic, not a difference of
// the timer settings: the counts are whole numbers, and a wanted value typed as a decimal
// lands on them exactly or misses them by far more.
constexpr double kExactTolerance = 1e-12;

// Timer2, and a device's Timer4 and Timer6: prescalers that quadruple, a postscaler, PRn.
bool CountsToMatch(const CandidateInputs& in) {
  return IsMatchTimer(in.prescalerListSize, in.matchTimer);
}

int PrescalerRatioAt(const CandidateInputs& in, int index) {
  return 1 << (CountsToMatch(in) ? 2 * index : index);
}

// The window's inputs with one scaler pair and register value.
core::CalculatorInputs RowInputs(const CandidateInputs& in, int prescalerRatio, int postscalerRatio,
                                 long value) {
  core::CalculatorInputs calc;
  calc.series = in.series;
  calc.CurrentTimer = in.timer;
  calc.CounterMode = in.registerRange > 256.0 ? 1 : 0;
  calc.OscillatorHz = in.oscillatorHz;
  calc.FoscDiv4 = in.foscDiv4;
  calc.PrescalerRatio = prescalerRatio;
  calc.PostscalerRatio = postscalerRatio;
  calc.Preload = value;
  calc.Tmr0Adjust = in.tmr0Adjust;
  calc.Pr2Adjust = in.pr2Adjust;
  calc.IsrTimeout = in.isrTimeout;
  calc.IsrOverhead = in.isrOverhead;
  calc.device = in.device;
  return calc;
}

// The recalculation's formulas for one scaler pair and register value.
core::CalculationResult Evaluate(const CandidateInputs& in, int prescalerRatio, int postscalerRatio,
                                 long value) {
  const core::CalculatorInputs calc = RowInputs(in, prescalerRatio, postscalerRatio, value);
  core::CalculationResult result;
  core::ComputeClocks(calc, result);
  if (CountsToMatch(in)) {
    core::ComputeMatchCounts(calc, 1.0, 1.0, result);
  } else {
    core::ComputeOverflowCounts(calc, 1.0, 1.0, result);
  }
  return result;
}

// The chip's period for one scaler pair and register value; none when it never interrupts.
std::optional<double> ChipPeriodAt(const CandidateInputs& in, int prescalerRatio,
                                   int postscalerRatio, long value) {
  const chip::ChipResult chip =
      chip::ModelChip(RowInputs(in, prescalerRatio, postscalerRatio, value));
  if (!chip.periodNs || !(*chip.periodNs > 0) || !std::isfinite(*chip.periodNs)) {
    return std::nullopt;
  }
  return chip.periodNs;
}

// The error relative to the wanted value, from the oscillator cycles of one interrupt: the
// counts times the cycles per count are whole numbers, so rows that reach the same period by
// different scalers get bit-identical errors and the resolution decides between them.
double RelativeError(const CandidateInputs& in, double cyclesPerInterrupt) {
  double relative;
  if (in.kind == WantedKind::Period) {
    const double wantedCycles = in.wanted * in.oscillatorHz / 1e9;
    relative = cyclesPerInterrupt / wantedCycles - 1.0;
  } else {
    relative = in.oscillatorHz / (cyclesPerInterrupt * in.wanted) - 1.0;
  }
  return std::fabs(relative) <= kExactTolerance ? 0.0 : relative;
}

// The chip's error against the wanted value, signed as RelativeError's.
double ChipError(const CandidateInputs& in, double periodNs) {
  return WantedError(in.kind, in.wanted, periodNs);
}

// NaN (a negative ISR overhead can make the count 0) sorts behind every number.
double ErrorSize(double relative) {
  return std::isnan(relative) ? std::numeric_limits<double>::infinity() : std::fabs(relative);
}

// The register value within lowest..highest whose period on the chip comes nearest to the
// wanted one. The chip's period runs one way with the value (up with PR2, down with a preload),
// so a bisection finds where it passes the wanted period; of the values either side the nearer
// wins, the smaller on a tie. A value the chip never interrupts with counts as the shortest
// period: that is PR2 = 0, and a routine that outlasts a short period. A wanted value beyond the
// chip's range marks the row clamped.
long ChooseForChip(const CandidateInputs& in, Candidate& row, long lowest, long highest) {
  const auto periodAt = [&](long v) {
    return ChipPeriodAt(in, row.prescalerRatio, row.postscalerRatio, v).value_or(0.0);
  };
  const double wantedNs = in.kind == WantedKind::Period ? in.wanted : 1e9 / in.wanted;
  const bool rising = periodAt(highest) >= periodAt(lowest);
  // "Short": the period at v is below the wanted one. Short values come first when rising.
  const auto shortAt = [&](long v) { return periodAt(v) < wantedNs; };
  long lo = lowest;
  long hi = highest;
  // The first value on the other side of the wanted period from the range's start.
  const bool startShort = shortAt(lowest);
  if (shortAt(highest) == startShort) {
    row.clamped = true;
    const bool wantedBeyondHigh = rising == startShort;
    return wantedBeyondHigh ? highest : lowest;
  }
  while (lo < hi) {
    const long mid = lo + (hi - lo) / 2;
    if (shortAt(mid) == startShort) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  long best = lo;
  double bestSize = std::numeric_limits<double>::infinity();
  for (const long v : {lo - 1, lo}) {
    if (v < lowest || v > highest) {
      continue;
    }
    const double period = periodAt(v);
    const double size = period > 0 ? std::fabs(ChipError(in, period)) : bestSize;
    if (size < bestSize) {
      bestSize = size;
      best = v;
    }
  }
  return best;
}

Candidate MakeRow(const CandidateInputs& in, int prescalerIndex, int postscalerIndex) {
  Candidate row;
  row.prescalerIndex = prescalerIndex;
  row.postscalerIndex = postscalerIndex;
  row.prescalerRatio = PrescalerRatioAt(in, prescalerIndex);
  row.postscalerRatio = postscalerIndex + 1;

  const double cyclesPerCount =
      (in.foscDiv4 ? 4.0 : 1.0) * row.prescalerRatio * row.postscalerRatio;
  // Counts from one interrupt to the next that would give the wanted value.
  const double wantedCounts = in.kind == WantedKind::Period
                                  ? in.wanted * in.oscillatorHz / 1e9 / cyclesPerCount
                                  : in.oscillatorHz / in.wanted / cyclesPerCount;
  const double isrCycles = in.isrTimeout + in.isrOverhead;
  // The register value that gives those counts by the recalculation's formulas: Timer2 counts
  // its match value (one more with PR2 Adjust), the others count from the preload to the
  // overflow (two fewer taken off the preload with TMR0 Adjust).
  const double ideal = CountsToMatch(in) ? wantedCounts - isrCycles - (in.pr2Adjust ? 1.0 : 0.0)
                                         : in.registerRange - (wantedCounts - isrCycles) +
                                               (in.tmr0Adjust ? 2.0 : 0.0);

  const long highest = in.sliderMax;
  const long lowest = !CountsToMatch(in) && in.tmr0Adjust ? std::min(2L, highest) : 0L;
  const double rounded = core::RoundHalfEven(ideal);
  long value;
  if (rounded >= static_cast<double>(lowest) && rounded <= static_cast<double>(highest)) {
    value = static_cast<long>(rounded);
  } else {
    row.clamped = true;
    value = rounded > static_cast<double>(highest) ? highest : lowest;
  }

  auto errorAt = [&](long v, core::CalculationResult& result) {
    result = Evaluate(in, row.prescalerRatio, row.postscalerRatio, v);
    return RelativeError(in, result.TotalCount * cyclesPerCount);
  };
  core::CalculationResult best;
  double bestError = errorAt(value, best);
  // A count that is nearest in counts is nearest in period, but not always in frequency, and
  // the match value 0 counts as 1: a neighbour that comes strictly nearer wins.
  for (const long neighbour : {value - 1, value + 1}) {
    if (neighbour < lowest || neighbour > highest) {
      continue;
    }
    core::CalculationResult result;
    const double error = errorAt(neighbour, result);
    if (ErrorSize(error) < ErrorSize(bestError)) {
      bestError = error;
      best = result;
      value = neighbour;
    }
  }

  if (in.rankByChip) {
    row.clamped = false;
    value = ChooseForChip(in, row, lowest, highest);
    bestError = errorAt(value, best);
  }
  if (const std::optional<double> chipPeriod =
          ChipPeriodAt(in, row.prescalerRatio, row.postscalerRatio, value)) {
    row.chipPeriodNs = chipPeriod;
    row.chipErrorPercent = ChipError(in, *chipPeriod) * 100.0;
  }

  row.registerValue = value;
  row.totalCount = best.TotalCount;
  row.periodNs = best.InterruptPeriod;
  row.frequencyHz = best.InterruptFrequency;
  row.errorPercent = bestError * 100.0;
  row.errorPpm = bestError * 1e6;
  row.exact = bestError == 0.0;
  return row;
}

SearchLimits LimitsFor(const CandidateInputs& in) {
  const double postscaler = CountsToMatch(in) ? in.selectedPostscaler + 1.0 : 1.0;
  const double timerClockHz = in.oscillatorHz / (in.foscDiv4 ? 4.0 : 1.0) /
                              PrescalerRatioAt(in, in.selectedPrescaler) / postscaler;
  const LimitInputs limitInputs{in.oscillatorHz,  in.foscDiv4,  in.prescalerListSize,
                                in.registerRange, in.sliderMax, timerClockHz};
  SearchLimits limits;
  ComputeLowerLimits(limitInputs, limits);
  ComputeUpperLimits(limitInputs, limits);
  return limits;
}

// Runs the search the SEARCH button would run and notes which scalers it lands on.
void MarkSearchPick(const CandidateInputs& in, CandidateTable& table) {
  const SearchLimits limits = LimitsFor(in);
  int prescaler = in.selectedPrescaler;
  int postscaler = CountsToMatch(in) ? in.selectedPostscaler : 0;
  if (in.kind == WantedKind::Period) {
    const PeriodSearchResult found =
        SearchByPeriod({in.wanted, limits, in.prescalerListSize, in.registerRange, in.sliderMax,
                        in.selectedPrescaler, in.selectedPostscaler, in.useScaler});
    if (found.failure) {
      table.searchFailure = found.failure;
      return;
    }
    prescaler = found.prescalerIndex;
    if (found.postscalerIndex && CountsToMatch(in)) {
      postscaler = *found.postscalerIndex;
    }
    table.searchRegisterValue = found.registerValue;
    table.searchClamped = found.clamped;
  } else {
    // The frequency search keeps the scalers in force.
    const FrequencySearchResult found = SearchByFrequency(
        {in.wanted, limits, in.prescalerListSize, in.registerRange, in.sliderMax});
    if (found.failure) {
      table.searchFailure = found.failure;
      return;
    }
    table.searchRegisterValue = found.registerValue;
    table.searchClamped = found.clamped;
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    Candidate& row = table.rows[i];
    if (row.prescalerIndex == prescaler && row.postscalerIndex == postscaler) {
      row.searchPick = true;
      table.searchRow = static_cast<int>(i);
      break;
    }
  }
  // Where its own value misses, SEARCH sets the value that the window's formula, with the ISR
  // cycles and the adjustments, makes exact at the same scalers.
  if (table.searchRow < 0 || table.searchClamped) {
    return;
  }
  CandidateInputs window = in;
  window.rankByChip = false;
  const Candidate exact = MakeRow(window, prescaler, postscaler);
  const core::CalculationResult searched =
      Evaluate(in, exact.prescalerRatio, exact.postscalerRatio, table.searchRegisterValue);
  const double cyclesPerCount =
      (in.foscDiv4 ? 4.0 : 1.0) * exact.prescalerRatio * exact.postscalerRatio;
  if (exact.exact && RelativeError(in, searched.TotalCount * cyclesPerCount) != 0.0) {
    table.searchRegisterValue = exact.registerValue;
  }
}

}  // namespace

CandidateTable ListCandidates(const CandidateInputs& in) {
  CandidateTable table;
  table.kind = in.kind;
  table.wanted = in.wanted;
  table.hasPostscaler = CountsToMatch(in);
  table.rankedByChip = in.rankByChip;

  if (in.wanted > 0 && std::isfinite(in.wanted) && in.prescalerListSize > 0) {
    const int postscalers = table.hasPostscaler ? kPostscalerEntries : 1;
    table.rows.reserve(static_cast<std::size_t>(in.prescalerListSize * postscalers));
    for (int pre = 0; pre < in.prescalerListSize; ++pre) {
      for (int post = 0; post < postscalers; ++post) {
        table.rows.push_back(MakeRow(in, pre, post));
      }
    }
    const bool byChip = in.rankByChip;
    const auto errorOf = [byChip](const Candidate& row) {
      if (!byChip) {
        return ErrorSize(row.errorPercent);
      }
      return row.chipErrorPercent ? ErrorSize(*row.chipErrorPercent)
                                  : std::numeric_limits<double>::infinity();
    };
    std::sort(table.rows.begin(), table.rows.end(),
              [&errorOf](const Candidate& a, const Candidate& b) {
                const double ea = errorOf(a);
                const double eb = errorOf(b);
                if (ea != eb) {
                  return ea < eb;
                }
                if (a.prescalerRatio != b.prescalerRatio) {
                  return a.prescalerRatio < b.prescalerRatio;
                }
                return a.postscalerRatio < b.postscalerRatio;
              });
  }
  MarkSearchPick(in, table);
  return table;
}

Candidate CandidateAt(const CandidateInputs& in, int prescalerIndex, int postscalerIndex) {
  return MakeRow(in, prescalerIndex, postscalerIndex);
}

double WantedError(WantedKind kind, double wanted, double periodNs) {
  const double relative =
      kind == WantedKind::Period ? periodNs / wanted - 1.0 : 1e9 / periodNs / wanted - 1.0;
  return std::fabs(relative) <= kExactTolerance ? 0.0 : relative;
}

std::string ScalerText(int ratio) {
  return "1:" + std::to_string(ratio);
}

std::string RegisterHexText(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lX", static_cast<unsigned long>(value));
  return text;
}

}  // namespace tw::search
