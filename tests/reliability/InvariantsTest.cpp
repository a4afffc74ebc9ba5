// The invariant checks themselves: each must hold on a freshly started calculator and must catch
// the broken state it is about, or a random run that passes proves nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/reliability/Invariants.h"

namespace tw::reliability {
namespace {

TEST(InvariantsTest, HoldAfterStartUp) {
  cli::Session session;
  const std::optional<Violation> violation = CheckInvariants(session);
  EXPECT_FALSE(violation.has_value()) << violation->invariant << ": " << violation->detail;
  EXPECT_FALSE(CheckLinkTargets(session).has_value());
}

struct BrokenState {
  const char* name;
  // Breaks the state behind the handlers' back: writes that run no handling, or writes with the
  // handling taken away.
  std::function<void(cli::Session&)> breakIt;
  const char* invariant;
};

class InvariantsCatchTest : public ::testing::TestWithParam<BrokenState> {};

TEST_P(InvariantsCatchTest, NamesTheBrokenRule) {
  cli::Session session;
  GetParam().breakIt(session);
  const std::optional<Violation> violation = CheckInvariants(session);
  ASSERT_TRUE(violation.has_value());
  EXPECT_EQ(violation->invariant, GetParam().invariant) << violation->detail;
}

ui::frmCalculator& FormOf(cli::Session& session) {
  return session.Form();
}

INSTANTIATE_TEST_SUITE_P(
    States, InvariantsCatchTest,
    ::testing::Values(
        BrokenState{"PreloadMovedUnseen", [](cli::Session& s) { FormOf(s).sl1.SetValue(7); },
                    "preload-shown"},
        BrokenState{"TimeoutMovedUnseen", [](cli::Session& s) { FormOf(s).slTimeout.SetValue(3); },
                    "timeout-shown"},
        BrokenState{"NoSeriesSelected", [](cli::Session& s) { FormOf(s).opPIC16.SetValue(false); },
                    "one-selected-series"},
        BrokenState{"BoldOnTheWrongTimer",
                    [](cli::Session& s) { FormOf(s).opTmr[1].SetBold(true); },
                    "bold-follows-selection-timer"},
        BrokenState{"TwoListingsVisible",
                    [](cli::Session& s) { FormOf(s).txtTimer[2].SetVisible(true); },
                    "one-listing-visible"},
        BrokenState{"PrescalerListOfAnotherTimer",
                    [](cli::Session& s) { FormOf(s).FillPrescalerList(2); },
                    "prescaler-list-of-timer"},
        BrokenState{"OscillatorBoxOutOfStep",
                    [](cli::Session& s) {
                      FormOf(s).txtFreq.OnChange = nullptr;
                      FormOf(s).txtFreq.SetText("8");
                    },
                    "oscillator-follows-box"},
        BrokenState{"OscillatorBoxNotANumber",
                    [](cli::Session& s) {
                      FormOf(s).txtFreq.OnChange = nullptr;
                      FormOf(s).txtFreq.SetText("NaN");
                    },
                    "oscillator-box-number"},
        BrokenState{"LimitInExponentForm",
                    [](cli::Session& s) { FormOf(s).lblMin.SetCaption("1E+20"); },
                    "result-label-shape"},
        BrokenState{"ClockShowsNan", [](cli::Session& s) { FormOf(s).lblFreq.SetCaption("nan"); },
                    "result-label-shape"},
        BrokenState{"BadGrouping", [](cli::Session& s) { FormOf(s).lblMax.SetCaption("64,00"); },
                    "result-label-shape"},
        BrokenState{"StaleListing", [](cli::Session& s) { FormOf(s).txtTimer[0].SetText("stale"); },
                    "listing-rebuilt"},
        BrokenState{"SearchBoxesBothSet",
                    [](cli::Session& s) {
                      FormOf(s).txtSearchInt.OnChange = nullptr;
                      FormOf(s).txtSearchFreq.SetText("5");
                      FormOf(s).txtSearchInt.SetText("7");
                    },
                    "search-boxes-exclusive"},
        BrokenState{"HexBoxWrong", [](cli::Session& s) { FormOf(s).txtHexL.SetText("1"); },
                    "hex-shown"},
        BrokenState{"QuestionWithOkOnly",
                    [](cli::Session& s) {
                      s.Messages().Show("Sure?", ui::MessageIcon::Question, ui::MessageButtons::Ok,
                                        "Tickwright");
                    },
                    "message-buttons-of-icon"},
        BrokenState{"MessageShowingInfinity",
                    [](cli::Session& s) {
                      s.Messages().Show("Use min. inf ns", ui::MessageIcon::Critical,
                                        ui::MessageButtons::Ok, "Tickwright");
                    },
                    "message-text"},
        BrokenState{"ChipLineShowsAnotherPeriod",
                    [](cli::Session& s) { FormOf(s).lblChipPeriod.SetCaption("64,000"); },
                    "chip-line-shows-chip"},
        BrokenState{"ChipMendOfNoCause",
                    [](cli::Session& s) { FormOf(s).cmdChipRemedy.SetCaption("Tick PR2 Adjust"); },
                    "chip-remedy-of-a-cause"},
        BrokenState{"ChipOfTheSeriesBefore",
                    [](cli::Session& s) {
                      ui::frmCalculator& form = FormOf(s);
                      form.opPIC18.OnClick = nullptr;
                      form.opPIC18.SetValue(true);
                      form.opPIC16.SetBold(false);
                      form.opPIC18.SetBold(true);
                    },
                    "chip-follows-inputs"},
        BrokenState{"LinkTextTypedOver",
                    [](cli::Session& s) { FormOf(s).txtHyperlink.SetText("www.evil.example"); },
                    "homepage-link-fixed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvariantsTest, PatternTextShapes) {
  using detail::IsPatternText;
  for (const char* good :
       {"0", "64,000", "15,625.00", "", ".25", "-1,000.5", "---", "999", "1,000,000", "0.000064"}) {
    EXPECT_TRUE(IsPatternText(good)) << good;
  }
  for (const char* bad : {"1E+20", "inf", "nan", "-", "1,00", ",100", "1.", "01", "1,0000",
                          "12,345,67", "-inf", "1.2.3", "--1"}) {
    EXPECT_FALSE(IsPatternText(bad)) << bad;
  }
}

}  // namespace
}  // namespace tw::reliability
