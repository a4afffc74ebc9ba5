#pragma once

// The heaviest things a user does on the main window, each as one action with its way back, so
// that a benchmark can repeat the action from the same state and time the action alone. Both
// benchmark programs use them: on the bare control model, and on the model behind the Qt window.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string_view>

#include "ui/frmCalculator.h"
#include "ui/toolkit/Services.h"

namespace tw::bench {

struct Window {
  ui::frmCalculator& form;
  ui::RecordingMessageBox& messages;
};

struct UserAction {
  std::string_view name;
  // Once, before the first run: brings the window to where the action starts.
  void (*prepare)(Window&);
  // The user's action, timed.
  void (*act)(Window&);
  // Back to where the action starts, untimed.
  void (*undo)(Window&);
  // What must hold after the action, so that a benchmark that silently does nothing fails.
  bool (*done)(const Window&);
};

// A benchmark that measures a no-op is worse than none.
inline void Require(bool condition, std::string_view what) {
  if (!condition) {
    std::cerr << "benchmark setup failed: " << what << '\n';
    std::abort();
  }
}

namespace actions {

using ui::MessageAnswer;

inline void Nothing(Window&) {}

// Timer0 in 16-bit mode (PIC18) to Timer1: saving Timer0, refilling the prescaler list, the
// neutral inputs through 8-bit and PIC16, Timer1's record, the tab, every step recalculating.
inline void PrepareTimer0Wide(Window& w) {
  w.form.opPIC18.UserClick();
  w.form.opMode[1].UserClick();
  Require(w.form.Values().CounterMode == 1 && w.form.CurrentTimer() == 0, "Timer0 16-bit");
}
inline void ClickTimer1(Window& w) {
  w.form.opTmr[1].UserClick();
}
inline void ClickTimer0(Window& w) {
  w.form.opTmr[0].UserClick();
}
inline bool OnTimer1(const Window& w) {
  return w.form.CurrentTimer() == 1;
}
// Timer0's record brings its 16-bit mode back.
inline bool OnTimer0Wide(const Window& w) {
  return w.form.CurrentTimer() == 0 && w.form.Values().CounterMode == 1;
}

inline void ClickTimer2(Window& w) {
  w.form.opTmr[2].UserClick();
}
inline bool OnTimer2(const Window& w) {
  return w.form.CurrentTimer() == 2;
}

// "Other" (32768) reads as Hz, so the unit label changes and its fall-back runs as well.
inline void ClickPresetOther(Window& w) {
  w.form.opFreq[16].UserClick();
}
inline void ClickPreset4MHz(Window& w) {
  w.form.opFreq[5].UserClick();
}
inline bool OnOther(const Window& w) {
  return w.form.OscillatorHz() == 32768;
}

// One more digit typed into the preload box of the 16-bit Timer1.
inline void PrepareTimer1Preload(Window& w) {
  w.form.opTmr[1].UserClick();
  w.form.txtRegVal.UserFocus();
  w.form.txtRegVal.UserEdit("1234");
}
inline void TypeDigit(Window& w) {
  w.form.txtRegVal.UserEdit("12345");
}
inline void Backspace(Window& w) {
  w.form.txtRegVal.UserEdit("1234");
}
inline bool Preload12345(const Window& w) {
  return w.form.sl1.Value() == 12345;
}

// Timer0 preload 250: fewer than 16 counts to the overflow, so each timeout step moves the
// preload as well: down by one on the way up (and on a move to the position already held), back
// up on the way down. Preparing and the first undo take it to 248, the move up to 247.
inline void PrepareNearOverflow(Window& w) {
  w.form.sl1.UserMove(250);
  w.form.slTimeout.UserMove(4);
}
inline void TimeoutUp(Window& w) {
  w.form.slTimeout.UserMove(5);
}
inline void TimeoutDown(Window& w) {
  w.form.slTimeout.UserMove(4);
}
inline bool PreloadGaveWay(const Window& w) {
  return w.form.slTimeout.Value() == 5 && w.form.sl1.Value() == 247;
}

// "Reset values" from a window the user has worked on: another oscillator, Timer1 in use with
// a prescaler and a preload, and Timer0's record filled.
inline void WorkOnWindow(Window& w) {
  w.form.opFreq[10].UserClick();
  w.form.opTmr[1].UserClick();
  w.form.cbPre.UserSelect(2);
  w.form.sl1.UserMove(40000);
  w.form.slTimeout.UserMove(3);
  w.messages.shown.clear();
  w.messages.answers.assign({MessageAnswer::Ok});
}
inline void ClickReset(Window& w) {
  w.form.cmdResetData.UserClick();
}
inline bool AtDefaults(const Window& w) {
  return w.form.CurrentTimer() == 0 && w.form.OscillatorHz() == 4000000 &&
         w.form.sl1.Value() == 0 && w.messages.shown.size() == 1;
}

// A period search on Timer2 that chooses a postscaler, a prescaler and PR2 and applies them;
// 1 ms at 4 MHz has an exact answer, so no message follows.
inline void PrepareTimer2Search(Window& w) {
  w.form.opTmr[2].UserClick();
  w.form.txtSearchInt.UserEdit("1000000");
}
inline void ClickSearch(Window& w) {
  w.form.cmdSearch.UserClick();
}
inline void UndoSearch(Window& w) {
  w.form.cbPost.UserSelect(0);
  w.form.cbPre.UserSelect(0);
  w.form.sl1.UserMove(0);
  w.form.txtSearchInt.UserEdit("1000000");
  w.messages.shown.clear();
}
inline bool SearchApplied(const Window& w) {
  return w.form.lblInterrupt.Caption() == "1,000,000" && w.messages.shown.empty();
}

inline void ClickFosc(Window& w) {
  w.form.chkFosc.UserClick();
}
inline void ClearFosc(Window& w) {
  if (w.form.chkFosc.Checked()) {
    w.form.chkFosc.UserClick();
  }
}
inline bool FoscOn(const Window& w) {
  return w.form.chkFosc.Checked();
}

inline void ChooseMikroC(Window& w) {
  w.form.cbComment.UserSelect(1);
}
inline void ChooseMikroBasic(Window& w) {
  w.form.cbComment.UserSelect(0);
}
inline bool MikroC(const Window& w) {
  return w.form.Values().LanguageTokens.CommentPrefix == "//" &&
         w.form.Values().LanguageTokens.StatementEnd == ";";
}

inline void ClickPeriodUnit(Window& w) {
  w.form.btnInterrupt.UserClick();
}
inline void PeriodUnitBackToNs(Window& w) {
  while (w.form.btnInterrupt.Caption() != "ns") {
    w.form.btnInterrupt.UserClick();
  }
}
inline bool PeriodInUs(const Window& w) {
  return w.form.btnInterrupt.Caption() != "ns";
}

inline void DragPreload(Window& w) {
  w.form.sl1.UserMove(200);
}
inline void DragPreloadBack(Window& w) {
  w.form.sl1.UserMove(100);
}
inline bool Preload200(const Window& w) {
  return w.form.txtRegVal.Text() == "200";
}

}  // namespace actions

// The actions in the order the report lists them.
inline std::span<const UserAction> UserActions() {
  using namespace actions;
  static const UserAction kActions[] = {
      {"TimerSelect/Timer0_16bit_to_Timer1", PrepareTimer0Wide, ClickTimer1, ClickTimer0, OnTimer1},
      {"TimerSelect/Timer1_to_Timer0_16bit", PrepareTimer0Wide, ClickTimer0, ClickTimer1,
       OnTimer0Wide},
      {"TimerSelect/Timer0_to_Timer2", Nothing, ClickTimer2, ClickTimer0, OnTimer2},
      {"PresetClick/4MHz_to_Other", Nothing, ClickPresetOther, ClickPreset4MHz, OnOther},
      {"PreloadKeystroke/Timer1_1234_to_12345", PrepareTimer1Preload, TypeDigit, Backspace,
       Preload12345},
      {"TimeoutSlider/near_overflow", PrepareNearOverflow, TimeoutUp, TimeoutDown, PreloadGaveWay},
      {"ResetValues/after_work", Nothing, ClickReset, WorkOnWindow, AtDefaults},
      {"Search/period_Timer2_1ms", PrepareTimer2Search, ClickSearch, UndoSearch, SearchApplied},
      {"Fosc4/tick", Nothing, ClickFosc, ClearFosc, FoscOn},
      {"Language/mikroC", Nothing, ChooseMikroC, ChooseMikroBasic, MikroC},
      {"PeriodUnit/ns_to_us", Nothing, ClickPeriodUnit, PeriodUnitBackToNs, PeriodInUs},
      {"PreloadSlider/drag", DragPreloadBack, DragPreload, DragPreloadBack, Preload200},
  };
  return kActions;
}

// A timed run of the action, in a function of its own: callgrind counts the timed runs alone
// with --toggle-collect='tw::bench::RunTimedAction*' (the action's own function also runs once
// untimed, before them, to check that it does what it should).
[[gnu::noinline]] inline void RunTimedAction(const UserAction& action, Window& w) {
  action.act(w);
}

// Times the action alone, over and over from the same state; `settle` runs after each undo
// (the Qt benchmark lets the widgets catch up there).
template <class Settle>
void TimeUserAction(benchmark::State& state, Window& w, const UserAction& action, Settle settle) {
  action.prepare(w);
  action.undo(w);
  settle();
  action.act(w);
  settle();
  Require(action.done(w), action.name);
  action.undo(w);
  settle();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    RunTimedAction(action, w);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    action.undo(w);
    settle();
  }
}

}  // namespace tw::bench
