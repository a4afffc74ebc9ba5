// The window program: the start-up routine of the calculator with Qt as its toolkit.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/modMain.h"
#include "tickwright/BuildSettings.h"
#include "ui/frmCalculator.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtDesktopShell.h"
#include "ui/qt/QtDialogHost.h"
#include "ui/qt/QtServices.h"
#include "ui/qt/Screenshot.h"

namespace {

// --help and --version answer without a display, whatever Qt options stand beside them; anything
// that is neither those nor a Qt option is a usage error. Returns the exit status, or -1 when the
// program is to start.
int ReadCommandLine(int argc, char** argv, std::string& file, int& qtArgumentCount) {
  const tw::app::WindowCommandLine line = tw::app::ReadWindowCommandLine(argc, argv);
  file = line.file;
  qtArgumentCount = line.qtArgumentCount;
  switch (line.request) {
    case tw::app::WindowCommandLine::Request::Start:
      return -1;
    case tw::app::WindowCommandLine::Request::Help:
      std::cout << tw::app::WindowUsage() << std::flush;
      return std::cout ? 0 : 1;
    case tw::app::WindowCommandLine::Request::Version:
      std::cout << "tickwright " << tw::build::kVersion << '\n' << std::flush;
      return std::cout ? 0 : 1;
    case tw::app::WindowCommandLine::Request::Error:
      std::cerr << line.error << '\n' << tw::app::WindowUsage();
      return 2;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int qtArgumentCount = argc;
  if (const int status = ReadCommandLine(argc, argv, file, qtArgumentCount); status >= 0) {
    return status;
  }
#ifdef SIGXFSZ
  // Past a file size limit a save fails with its own error instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif

  // QApplication takes its own options (-style, -platform, -reverse, ...) out of the line.
  QApplication app(qtArgumentCount, argv);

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
  // A file named on the command line opens as Ctrl+O opens it; one that is refused leaves the
  // window at its defaults, with the message that says why.
  if (!file.empty()) {
    form.OpenConfigurationFile(file);
  }

  tw::ui::ScheduleScreenshot(window);
  return app.exec();
}
