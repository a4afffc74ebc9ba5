// The user's actions through the Qt window on the offscreen platform: each action starts on the
// widget (a click, a key press, a slider step), runs the form's handling through the binding,
// and is timed until the widgets show the result and the window has repainted; and the dialogs
// the window opens, timed to their first paint. Each timed benchmark reports its budget
// (budget_us): a quarter of a frame for an action with its repaint, a frame for a dialog. Run by
// tools/bench.sh (at one and two device pixels per pixel); the test suite runs none of this.

#include <benchmark/benchmark.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/modMain.h"
#include "bench/UserActions.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtServices.h"
#include "ui/qt/frmCandidates.h"
#include "ui/qt/frmProgram.h"

namespace tw::bench {
namespace {

// What a person does not notice: a quarter of a frame of 60 Hz for an action with its repaint
// (room for a slower machine), a whole frame for a dialog to open.
constexpr double kActionBudgetUs = 4000;
constexpr double kDialogBudgetUs = 16000;

// The window program as main_gui starts it, with recorded message boxes and no shell.
class QtWindow {
 public:
  QtWindow() : form_(StartUpValues(values_), messages_, nullptr), window_(form_) {
    form_.Form_Load();
    window_.show();
    Settle();
  }

  ui::MainWindow& Main() { return window_; }
  Window Model() { return {form_, messages_}; }

  template <class W>
  W& Widget(std::string_view name) {
    W* widget = window_.Widget<W>(name);
    Require(widget != nullptr, name);
    return *widget;
  }

  // Lets the deferred widget updates and the repaint they ask for run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
    }
  }

 private:
  static ui::ProgramValues& StartUpValues(ui::ProgramValues& values) {
    app::SetProgramValues(values);
    return values;
  }

  ui::ProgramValues values_;
  ui::RecordingMessageBox messages_;
  ui::frmCalculator form_;
  ui::MainWindow window_;
};

// Counts what the window repaints: paint events and their area in pixels. With TW_BENCH_PAINTS
// set, each painted, moved and resized widget is printed as well, and each change of font,
// enabled state, visibility or tool tip (for finding out why).
class PaintCounter : public QObject {
 public:
  PaintCounter() : log_(std::getenv("TW_BENCH_PAINTS") != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      ++paints;
      long area = 0;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
        area += static_cast<long>(rect.width()) * rect.height();
      }
      pixels += area;
      if (log_) {
        const QRect bounds = static_cast<QPaintEvent*>(event)->region().boundingRect();
        const QSize size = static_cast<QWidget*>(watched)->size();
        std::fprintf(stderr, "  paint %s %s %ld px in %dx%d+%d+%d of %dx%d\n",
                     watched->metaObject()->className(), qPrintable(watched->objectName()), area,
                     bounds.width(), bounds.height(), bounds.x(), bounds.y(), size.width(),
                     size.height());
      }
    }
    if (log_ &&
        (event->type() == QEvent::UpdateRequest || event->type() == QEvent::LayoutRequest) &&
        watched->isWidgetType()) {
      std::fprintf(stderr, "  %s %s %s\n",
                   event->type() == QEvent::UpdateRequest ? "repaint pass" : "layout request",
                   watched->metaObject()->className(), qPrintable(watched->objectName()));
    }
    if (log_ && watched->isWidgetType() && IsRepaintingChange(event->type())) {
      std::fprintf(stderr, "  change %d %s %s\n", static_cast<int>(event->type()),
                   watched->metaObject()->className(), qPrintable(watched->objectName()));
    }
    if (log_ && event->type() == QEvent::Move && watched->isWidgetType()) {
      const auto* move = static_cast<QMoveEvent*>(event);
      std::fprintf(stderr, "  move %s %s %d,%d from %d,%d\n", watched->metaObject()->className(),
                   qPrintable(watched->objectName()), move->pos().x(), move->pos().y(),
                   move->oldPos().x(), move->oldPos().y());
    }
    if (log_ && event->type() == QEvent::Resize && watched->isWidgetType()) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      std::fprintf(stderr, "  resize %s %s %dx%d from %dx%d\n", watched->metaObject()->className(),
                   qPrintable(watched->objectName()), resize->size().width(),
                   resize->size().height(), resize->oldSize().width(), resize->oldSize().height());
    }
    return false;
  }

  long paints = 0;
  long pixels = 0;

 private:
  static bool IsRepaintingChange(QEvent::Type type) {
    switch (type) {
      case QEvent::FontChange:
      case QEvent::PaletteChange:
      case QEvent::EnabledChange:
      case QEvent::StyleChange:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ToolTipChange:
        return true;
      default:
        return false;
    }
  }

  bool log_;
};

void Key(QWidget& widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&widget, &release);
}

// The widget side of each model action of UserActions(), by name.
struct WidgetAction {
  std::string_view name;
  void (*act)(QtWindow&);
};

const WidgetAction kWidgetActions[] = {
    {"TimerSelect/Timer0_16bit_to_Timer1",
     [](QtWindow& w) { w.Widget<QRadioButton>("opTmr(1)").click(); }},
    {"TimerSelect/Timer1_to_Timer0_16bit",
     [](QtWindow& w) { w.Widget<QRadioButton>("opTmr(0)").click(); }},
    {"TimerSelect/Timer0_to_Timer2",
     [](QtWindow& w) { w.Widget<QRadioButton>("opTmr(2)").click(); }},
    {"PresetClick/4MHz_to_Other",
     [](QtWindow& w) { w.Widget<QRadioButton>("opFreq(16)").click(); }},
    {"PreloadKeystroke/Timer1_1234_to_12345",
     [](QtWindow& w) {
       auto& edit = w.Widget<QLineEdit>("txtRegVal");
       edit.end(false);
       Key(edit, Qt::Key_5, QStringLiteral("5"));
     }},
    {"TimeoutSlider/near_overflow",
     [](QtWindow& w) {
       w.Widget<QSlider>("slTimeout").triggerAction(QAbstractSlider::SliderSingleStepAdd);
     }},
    {"ResetValues/after_work", [](QtWindow& w) { w.Widget<QPushButton>("cmdResetData").click(); }},
    {"Search/period_Timer2_1ms", [](QtWindow& w) { w.Widget<QPushButton>("cmdSearch").click(); }},
    {"Fosc4/tick", [](QtWindow& w) { w.Widget<QCheckBox>("chkFosc").click(); }},
    {"Language/mikroC", [](QtWindow& w) { Key(w.Widget<QComboBox>("cbComment"), Qt::Key_Down); }},
    {"PeriodUnit/ns_to_us", [](QtWindow& w) { w.Widget<QPushButton>("btnInterrupt").click(); }},
    {"PreloadSlider/drag", [](QtWindow& w) { w.Widget<QSlider>("sl1").setValue(200); }},
};

const WidgetAction* WidgetActionFor(std::string_view name) {
  for (const WidgetAction& action : kWidgetActions) {
    if (action.name == name) {
      return &action;
    }
  }
  return nullptr;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a timed run of an action on the widgets takes in.
enum class Until {
  // The action, the form's handling, every widget following its control, and the listing in
  // view written into its box.
  WidgetsUpdated,
  // The same and the turn of the event loop that repaints the window.
  Repainted,
};

// The timed part of a run, in a function of its own: callgrind counts it alone with
// --toggle-collect='tw::bench::*RunTimedWidgetAction*'.
[[gnu::noinline]] void RunTimedWidgetAction(QtWindow& window, const WidgetAction& widget,
                                            Until until) {
  widget.act(window);
  if (until == Until::WidgetsUpdated) {
    // The listings are written by calls queued for the next turn of the event loop; only
    // those run here, not the layout and repaint requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  } else {
    QtWindow::Settle();
  }
}

void BM_QtUserAction(benchmark::State& state, const UserAction* model, const WidgetAction* widget,
                     Until until) {
  QtWindow window;
  Window w = window.Model();
  model->prepare(w);
  model->undo(w);
  QtWindow::Settle();
  widget->act(window);
  QtWindow::Settle();
  Require(model->done(w), model->name);
  long paints = 0;
  long pixels = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    model->undo(w);
    QtWindow::Settle();
    PaintCounter counter;
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    RunTimedWidgetAction(window, *widget, until);
    const auto end = std::chrono::steady_clock::now();
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    QtWindow::Settle();
    paints += counter.paints;
    pixels += counter.pixels;
  }
  // The CPU time of the window's thread in the timed part: below the time, the thread waited
  // (for the raster engine's fills on Qt's thread pool, in a repaint).
  state.counters["thread_cpu_us"] =
      benchmark::Counter(cpuSeconds * 1e6, benchmark::Counter::kAvgIterations);
  // Per action: the widgets repainted and the area they painted, in thousands of pixels.
  state.counters["paints"] =
      benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
  state.counters["kpx"] =
      benchmark::Counter(static_cast<double>(pixels) / 1000, benchmark::Counter::kAvgIterations);
  if (until == Until::Repainted) {
    state.counters["budget_us"] = kActionBudgetUs;
  }
}

// The heaviest dialogs as "All candidates..." and "Program..." open them over the window, from
// their making to their first paint: the candidates of 1 ms on Timer2 of a PIC16F1823 at 20 MHz
// (four prescalers by sixteen postscalers, 64 rows), and the whole program for the same timer.
enum class Dialog { Candidates, Program };

void BM_QtDialogOpen(benchmark::State& state, Dialog which) {
  QtWindow window;
  ui::frmCalculator& form = window.Model().form;
  const std::vector<std::string>& devices = form.cbDevice.Items();
  const auto device = std::find(devices.begin(), devices.end(), "PIC16F1823");
  Require(device != devices.end(), "PIC16F1823 in the device list");
  form.cbDevice.UserSelect(static_cast<int>(device - devices.begin()));
  form.opFreq[10].UserClick();
  form.opTmr[2].UserClick();
  form.txtSearchInt.UserEdit("1000000");
  QtWindow::Settle();
  const std::optional<search::CandidateTable> table = form.ListCandidates();
  Require(table && table->rows.size() == 64, "64 candidates");
  ui::QtClipboard clipboard;
  ui::QtFileDialog files;
  ui::RecordingMessageBox messages;
  for (auto _ : state) {
    PaintCounter counter;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<QDialog> dialog;
    if (which == Dialog::Candidates) {
      dialog = std::make_unique<ui::frmCandidates>(form, &window.Main());
    } else {
      dialog = std::make_unique<ui::frmProgram>(form, clipboard, files, messages, &window.Main());
    }
    dialog->show();
    QtWindow::Settle();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    Require(counter.paints > 0, "the dialog painted");
    dialog.reset();
    QtWindow::Settle();
  }
  state.counters["budget_us"] = kDialogBudgetUs;
}

// Building the window, loading the form and showing it up to the first paint, in the process.
void BM_QtWindowStart(benchmark::State& state) {
  for (auto _ : state) {
    auto window = std::make_unique<QtWindow>();
    benchmark::DoNotOptimize(window.get());
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QtWindowStart)->Unit(benchmark::kMillisecond)->Iterations(20);

void RegisterActions() {
  for (const auto& [until, suffix] :
       {std::pair{Until::WidgetsUpdated, "/updated"}, std::pair{Until::Repainted, "/repainted"}}) {
    for (const UserAction& action : UserActions()) {
      const WidgetAction* widget = WidgetActionFor(action.name);
      Require(widget != nullptr, action.name);
      benchmark::RegisterBenchmark(("BM_QtUserAction/" + std::string(action.name) + suffix).c_str(),
                                   BM_QtUserAction, &action, widget, until)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const auto& [dialog, name] : {std::pair{Dialog::Candidates, "candidates_64_rows"},
                                     std::pair{Dialog::Program, "program_Timer2"}}) {
    benchmark::RegisterBenchmark(("BM_QtDialogOpen/" + std::string(name)).c_str(), BM_QtDialogOpen,
                                 dialog)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  tw::bench::RegisterActions();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
