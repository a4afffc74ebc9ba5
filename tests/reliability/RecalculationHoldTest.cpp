// The defaults (start-up, "Reset values", opening a configuration) recalculate once, at the end,
// instead of after every control they set. Two windows are fed the same random actions, one of
// them recalculating at every step as the handlers ask; after every action, and most of all
// after each reset and load, everything the two show and remember must be the same.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/Configuration.h"
#include "tests/reliability/ScriptRunner.h"

namespace tw::ui {

// The window's own switch: off, every recalculation a handler asks for runs at once.
struct RecalculationHoldSwitch {
  static void SetOff(bool off) { frmCalculator::recalculationHoldOff_ = off; }
};

}  // namespace tw::ui

namespace tw::reliability {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define TW_HOLD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TW_HOLD_SANITIZED 1
#endif
#endif

#if defined(TW_HOLD_SANITIZED) || !defined(NDEBUG)
constexpr std::uint64_t kSeeds = 300;
#else
constexpr std::uint64_t kSeeds = 3000;
#endif

const char* BackName(ui::BackColor back) {
  return back == ui::BackColor::Yellow ? "yellow" : "window";
}

// A dump written with plain appends: it runs after every action of thousands of sequences.
class DumpText {
 public:
  DumpText& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  DumpText& operator<<(const char* text) { return *this << std::string_view(text); }
  DumpText& operator<<(const std::string& text) { return *this << std::string_view(text); }
  DumpText& operator<<(bool value) { return *this << (value ? "1" : "0"); }
  DumpText& operator<<(const void* pointer) {
    return *this << static_cast<long long>(reinterpret_cast<std::uintptr_t>(pointer));
  }
  template <class Number>
  requires std::is_arithmetic_v<Number> DumpText& operator<<(Number value) {
    char buffer[64];
    // Shortest round-trip form: equal texts are equal numbers.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text_.append(buffer, end);
    return *this;
  }
  void Reserve(std::size_t size) { text_.reserve(size); }
  std::string str() { return std::move(text_); }

 private:
  std::string text_;
};

// Every property of every control, the listings (the timer boxes) among them, then what the
// window keeps besides: results, inputs, limits, the chip line, the timers' records and the
// messages shown.
std::string Dump(const cli::Session& session) {
  const ui::frmCalculator& form = session.Form();
  DumpText out;
  out.Reserve(32768);
  for (const ui::Control* control : form.Controls()) {
    out << control->Name() << " v" << control->Visible() << " e" << control->Enabled() << " t["
        << control->ToolTip() << "]";
    switch (control->Kind()) {
      case ui::ControlKind::Label: {
        const auto& c = static_cast<const ui::Label&>(*control);
        out << " [" << c.Caption() << "] b" << c.Bold();
        break;
      }
      case ui::ControlKind::TextBox: {
        const auto& c = static_cast<const ui::TextBox&>(*control);
        out << " [" << c.Text() << "] l" << c.Locked() << " s" << c.SelStart() << "+"
            << c.SelLength() << " " << BackName(c.Back()) << " m" << c.MaxLength();
        break;
      }
      case ui::ControlKind::OptionButton: {
        const auto& c = static_cast<const ui::OptionButton&>(*control);
        out << " [" << c.Caption() << "] " << c.Value() << " b" << c.Bold();
        break;
      }
      case ui::ControlKind::CheckBox: {
        const auto& c = static_cast<const ui::CheckBox&>(*control);
        out << " [" << c.Caption() << "] " << c.Value();
        break;
      }
      case ui::ControlKind::ComboBox: {
        const auto& c = static_cast<const ui::ComboBox&>(*control);
        out << " " << c.ListIndex() << " " << BackName(c.Back()) << " {";
        for (const std::string& item : c.Items()) {
          out << item << "|";
        }
        out << "}";
        break;
      }
      case ui::ControlKind::CommandButton: {
        const auto& c = static_cast<const ui::CommandButton&>(*control);
        out << " [" << c.Caption() << "]";
        break;
      }
      case ui::ControlKind::Slider: {
        const auto& c = static_cast<const ui::Slider&>(*control);
        out << " " << c.Value() << "/" << c.Max() << " s" << c.SelStart() << " f"
            << c.TickFrequency();
        break;
      }
      case ui::ControlKind::TabStrip: {
        const auto& c = static_cast<const ui::TabStrip&>(*control);
        out << " " << c.Selected() << " ";
        for (int tab = 1; tab <= static_cast<int>(c.Tabs().size()); ++tab) {
          out << c.TabVisible(tab);
        }
        break;
      }
      case ui::ControlKind::Frame:
        out << " [" << static_cast<const ui::Frame&>(*control).Caption() << "]";
        break;
      case ui::ControlKind::PictureBox: {
        const auto& c = static_cast<const ui::PictureBox&>(*control);
        out << " " << c.Left() << "," << c.Top();
        break;
      }
    }
    out << "\n";
  }
  out << form.chkRankByChip.Checked() << " " << form.Caption() << "\n";
  // The count base is the overflow count's intermediate, set only with the TMR0 adjustment and
  // otherwise left from whichever run set it last; nothing reads it.
  const core::CalculationResult& r = form.Result();
  out << r.TimerClockHz << " " << r.TickPeriodUs << " " << r.ScaledClockHz << " " << r.TotalCount
      << " " << r.InterruptPeriod << " " << r.InterruptFrequency << " " << r.CountsToInterrupt
      << "\n";
  const search::SearchLimits& l = form.Limits();
  out << l.minPeriodNs << " " << l.fullRangePeriodNs << " " << l.maxPeriodNs << " "
      << l.minFrequencyHz << " " << l.maxFrequencyHz << "\n";
  const ui::ProgramValues& values = form.Values();
  out << values.CounterMode << " " << values.TimeDivisor << " " << values.FrequencyDivisor << "\n";
  out << form.OscillatorHz() << " " << form.CurrentTimer() << " " << form.PreviousTimer() << " "
      << form.SelectedTimerTab() << " " << form.PrescalerBypass() << " " << form.CurrentDevice()
      << "\n";
  for (const std::string& line : form.ChipLines()) {
    out << line << "\n";
  }
  for (int timer = 0; timer < timers::kTimerCount; ++timer) {
    const config::RememberedTimer t = form.RememberedSettings(timer);
    out << timer << ": " << t.mode << " " << t.prescaler << " " << t.postscaler << " ["
        << t.isrTimeout << "] [" << t.isrOverhead << "] " << t.tmr0Adjust << t.pr2Adjust << " "
        << t.preload << " " << t.fosc4 << "\n";
  }
  for (const ui::RecordingMessageBox::Shown& shown : session.Messages().shown) {
    out << "message: " << shown.text << "\n";
  }
  return out.str();
}

// The first line where the two dumps differ, with the line of each.
std::string FirstDifferentLine(const std::string& held, const std::string& stepwise) {
  if (held == stepwise) {
    return {};
  }
  std::istringstream a(held);
  std::istringstream b(stepwise);
  std::string lineA;
  std::string lineB;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) {
      return {};
    }
    if (!moreA || !moreB || lineA != lineB) {
      return "held:     " + (moreA ? lineA : "<end>") + "\nstepwise: " + (moreB ? lineB : "<end>");
    }
  }
}

// Performs the step on the stepwise window with the hold switched off.
void PerformStepwise(cli::Session& session, const Step& step) {
  ui::RecalculationHoldSwitch::SetOff(true);
  bool refused = false;
  PerformStep(session, step, refused);
  ui::RecalculationHoldSwitch::SetOff(false);
}

struct HoldRun {
  Script script;
  std::string difference;
};

// A random sequence with a reset in its middle (and whatever resets and loads the generator
// brings), on both windows, compared after every action.
HoldRun RunBoth(std::uint64_t seed) {
  HoldRun run;
  ForgetSavedFiles();
  Rng rng(seed);
  cli::Session held;
  ui::RecalculationHoldSwitch::SetOff(true);
  cli::Session stepwise;
  ui::RecalculationHoldSwitch::SetOff(false);
  const auto compare = [&] {
    run.difference = FirstDifferentLine(Dump(held), Dump(stepwise));
    held.Messages().shown.clear();
    stepwise.Messages().shown.clear();
    return run.difference.empty();
  };
  if (!compare()) {
    return run;
  }
  const std::size_t before = static_cast<std::size_t>(rng.Below(40));
  const std::size_t after = 1 + static_cast<std::size_t>(rng.Below(12));
  bool diverged = false;
  for (std::size_t i = 0; i < before + 1 + after; ++i) {
    const Step step = i == before ? Step{"--reset", ""} : NextStep(rng, held);
    run.script.push_back(step);
    bool refused = false;
    PerformStep(held, step, refused);
    PerformStepwise(stepwise, step);
    // Until the first reset or load the two windows run the same code: nothing to compare.
    diverged = diverged || step.option == "--reset" || step.option == "--load";
    if (diverged && !compare()) {
      return run;
    }
  }
  return run;
}

TEST(RecalculationHold, StartResetAndLoadShowWhatRecalculatingAtEveryStepShows) {
  std::size_t resets = 0;
  std::size_t loads = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    const HoldRun run = RunBoth(seed);
    for (const Step& step : run.script) {
      resets += step.option == "--reset" ? 1 : 0;
      loads += step.option == "--load" ? 1 : 0;
    }
    ASSERT_TRUE(run.difference.empty())
        << "seed " << seed << ", after " << run.script.back().option << " "
        << run.script.back().argument << "\n"
        << run.difference << "\nsequence: " << FormatScript(run.script);
  }
  // The sequences reach the held paths often, loads included.
  EXPECT_GE(resets, kSeeds);
  EXPECT_GT(loads, kSeeds / 20);
  ForgetSavedFiles();
}

}  // namespace
}  // namespace tw::reliability
