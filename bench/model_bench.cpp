// Benchmarks of the calculator without a window: the recalculation, the user's actions on the
// control model (cascades included), the search, the number patterns and the listing builder.
// Run by tools/bench.sh; the test suite runs none of this.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/cli/Session.h"
#include "bench/UserActions.h"
#include "config/Configuration.h"
#include "core/NumberFormat.h"
#include "output/Listing.h"
#include "search/Search.h"
#include "search/SearchLimits.h"

namespace tw::bench {
namespace {

output::Series ListingSeries(const ui::frmCalculator& form) {
  if (form.opPIC16.Value()) {
    return output::Series::Pic16;
  }
  return form.opPIC18.Value() ? output::Series::Pic18 : output::Series::None;
}

// What TextOutput hands the listing builder, read off the window as it stands.
output::ListingInputs ListingInputsOf(const ui::frmCalculator& form) {
  output::ListingInputs in;
  in.series = ListingSeries(form);
  in.prescalerText = form.cbPre.Text();
  in.postscalerText = form.cbPost.Text();
  in.postscalerIndex = form.cbPost.ListIndex();
  in.preloadText = form.txtRegVal.Text();
  in.preloadValue = form.sl1.Value();
  in.preloadHighHex = form.txtHexH.Text();
  in.preloadLowHex = form.txtHexL.Text();
  in.frequencyText = form.lblHz.Caption();
  in.frequencyUnit = form.btnHertz.Caption();
  in.periodText = form.lblInterrupt.Caption();
  in.periodUnit = form.btnInterrupt.Caption();
  in.timeoutText = form.txtTimeout.Text();
  in.overheadText = form.txtOverhead.Text();
  in.prescalerBits = form.txtPreBits.Text();
  in.postscalerBits = form.txtPostBits.Text();
  in.prescalerBypass = form.PrescalerBypass();
  in.foscDiv4 = form.chkFosc.Checked();
  in.tmr0Adjust = form.chkTMR0.Checked();
  in.pr2Adjust = form.chkPR2.Checked();
  in.counterMode = form.Values().CounterMode;
  return in;
}

// ---- the recalculation ----

// At the defaults, with nothing changed since the run before (the listings are already built).
void BM_Recalculate_Defaults(benchmark::State& state) {
  cli::Session session;
  for (auto _ : state) {
    session.Form().Recalculate();
  }
  benchmark::DoNotOptimize(session.Form().txtTimer[0].Text().data());
}
BENCHMARK(BM_Recalculate_Defaults);

// At the defaults with the preload moved between 0 and 1 before each run (a slider set from code
// runs nothing), so that every result, value box and all four listings change.
void BM_Recalculate_DefaultsPreloadChanged(benchmark::State& state) {
  cli::Session session;
  ui::frmCalculator& form = session.Form();
  int preload = 0;
  for (auto _ : state) {
    preload ^= 1;
    form.sl1.SetValue(preload);
    form.Recalculate();
  }
  Require(form.txtRegVal.Text() == std::to_string(preload), "the preload reached the box");
  benchmark::DoNotOptimize(form.txtTimer[0].Text().data());
}
BENCHMARK(BM_Recalculate_DefaultsPreloadChanged);

void BM_TextOutput_Defaults(benchmark::State& state) {
  cli::Session session;
  for (auto _ : state) {
    session.Form().TextOutput();
  }
  benchmark::DoNotOptimize(session.Form().txtTimer[0].Text().data());
}
BENCHMARK(BM_TextOutput_Defaults);

// Start-up, window loading, defaults and the first recalculation, as the driver starts.
void BM_SessionStart(benchmark::State& state) {
  for (auto _ : state) {
    cli::Session session;
    benchmark::DoNotOptimize(&session);
  }
}
BENCHMARK(BM_SessionStart);

// ---- the user's actions through the control model ----

void BM_UserAction(benchmark::State& state, const UserAction* action) {
  cli::Session session;
  Window w{session.Form(), session.Messages()};
  TimeUserAction(state, w, *action, [] {});
}

const bool kRegistered = [] {
  for (const UserAction& action : UserActions()) {
    benchmark::RegisterBenchmark(("BM_UserAction/" + std::string(action.name)).c_str(),
                                 BM_UserAction, &action)
        ->UseManualTime();
  }
  return true;
}();

// ---- the search alone ----

// Timer2 at 4 MHz, Fosc/4: the limits as the window computes them, then the period search.
void BM_SearchByPeriod_Timer2(benchmark::State& state) {
  cli::Session session;
  ui::frmCalculator& form = session.Form();
  form.opTmr[2].UserClick();
  search::PeriodSearchInputs in{};
  in.wantedNs = static_cast<double>(state.range(0));
  in.limits = form.Limits();
  in.prescalerListSize = form.cbPre.ItemCount();
  in.registerRange = core::RegisterRange(form.Values().CounterMode);
  in.sliderMax = form.sl1.Max();
  in.selectedPrescaler = 0;
  in.selectedPostscaler = 0;
  in.useScaler = false;
  for (auto _ : state) {
    search::PeriodSearchResult found = search::SearchByPeriod(in);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_SearchByPeriod_Timer2)->Arg(1000000)->Arg(12345678)->Arg(3000);

// ---- the display patterns ----

struct PatternCase {
  const char* pattern;
  double value;
};
// The patterns the result controls use, with typical values.
constexpr std::array<PatternCase, 6> kPatterns = {{
    {"#,###,###,###", 256000},        // interrupt period in ns
    {"##,###,##0.00###", 3906.25},    // interrupt frequency
    {"#,###,###,##0.00", 256.0},      // period in µs, limits
    {"#,###,##0.00#####", 0.000256},  // period in ms or s
    {"##,##0", 1000000},              // clock frequencies, cycle in ns
    {"##,##0.00", 1.0},               // cycle in µs
}};

void BM_FormatPattern(benchmark::State& state) {
  const PatternCase& c = kPatterns[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.pattern);
  double value = c.value;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    std::string text = core::FormatPattern(value, c.pattern);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_FormatPattern)->DenseRange(0, static_cast<int>(kPatterns.size()) - 1);

// ---- the listing builder alone ----

void BM_BuildListings(benchmark::State& state) {
  cli::Session session;
  ui::frmCalculator& form = session.Form();
  if (state.range(0) == 18) {
    form.opPIC18.UserClick();
  }
  const output::ListingInputs in = ListingInputsOf(form);
  output::Listings out;
  for (auto _ : state) {
    output::BuildListings(in, form.Values().LanguageTokens, out);
    benchmark::DoNotOptimize(out[0].data());
  }
  Require(out[0] == form.txtTimer[0].Text(), "the listing inputs match the window's");
}
BENCHMARK(BM_BuildListings)->Arg(16)->Arg(18);

// ---- reading configuration files ----

// A saved file, and a file of a megabyte of distinct short keys (refused, since it is no
// configuration): reading must stay linear in the size, or the window goes blank while it reads.
void BM_ReadConfiguration(benchmark::State& state) {
  std::string text;
  if (state.range(0) == 0) {
    text = config::WriteConfiguration(config::Configuration{});
  } else {
    text = "{";
    for (int key = 0; text.size() < (1 << 20) - 16; ++key) {
      text += (key == 0 ? "\"" : ",\"") + std::to_string(key) + "\":0";
    }
    text += "}";
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(config::ReadConfiguration(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  // A tenth of a second for the largest file the window reads.
  state.counters["budget_us"] = 100000;
}
BENCHMARK(BM_ReadConfiguration)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw::bench

BENCHMARK_MAIN();
