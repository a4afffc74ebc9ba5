// The window program: the start-up routine of the calculator with Qt as its toolkit.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/modMain.h"
#include "tickwright/BuildSettings.h"
#include "ui/frmCalculator.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktopShell.h"
#include "ui/qt/QtDialogHost.h"
#include "ui/qt/QtServices.h"
#include "ui/qt/Screenshot.h"

namespace {

constexpr const char* kUsage =
    "Usage: tickwright [--help | --version]\n"
    "Timer calculator for 8-bit PIC microcontrollers (the window program).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The environment variable TICKWRIGHT_SCREENSHOT=FILE.png saves a picture of the main\n"
    "window once it is shown, then ends the program. With it, TICKWRIGHT_SCREENSHOT_ACTIONS\n"
    "lists user actions to perform first, separated by ';': a control's name clicks it,\n"
    "NAME=TEXT types into a box or picks a list entry (opFreq(10);txtSearchInt=1;cmdSearch).\n";

// --help and --version answer without a display; anything else is a usage error. Returns the
// exit status, or -1 when the program is to start.
int ReadCommandLine(int argc, char** argv) {
  if (argc <= 1) {
    return -1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "tickwright " << tw::build::kVersion << '\n';
    return 0;
  }
  std::cerr << "tickwright: unknown argument: " << argv[1] << '\n' << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = ReadCommandLine(argc, argv); status >= 0) {
    return status;
  }

  QApplication app(argc, argv);

  tw::ui::ProgramValues values;
  tw::app::SetProgramValues(values);
  tw::ui::QtMessageBox messages;
  // Device-independent pixels: what a program that is not DPI-aware is told of the screen.
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  if (!tw::app::CheckScreenResolution({screen.width(), screen.height()}, messages, values)) {
    return 1;
  }

  tw::ui::QtDesktopShell shell;
  tw::ui::frmCalculator* shown = nullptr;
  // The source code window covers the main window with p1 while it is open.
  tw::ui::QtDialogHost dialogs(shell, [&shown](bool cover) {
    if (shown != nullptr) {
      shown->p1.SetVisible(cover);
    }
  });
  tw::ui::frmCalculator form(values, messages, &dialogs);
  shown = &form;
  dialogs.SetForm(&form);
  tw::ui::MainWindow window(form, &shell);
  form.Form_Load();
  window.show();

  tw::ui::ScheduleScreenshot(window);
  return app.exec();
}
