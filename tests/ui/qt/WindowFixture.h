#pragma once

// The main window through its real widgets, started as the program starts it.

#include <QTest>
#include <QWidget>
#include <memory>

#include <gtest/gtest.h>

#include "app/modMain.h"
#include "ui/DialogHost.h"
#include "ui/ProgramValues.h"
#include "ui/frmCalculator.h"
#include "ui/qt/MainWindow.h"
#include "ui/toolkit/Services.h"

namespace tw::ui::testing {

// The program-wide values, the form and its window. `Messages` shows the form's messages: the
// recording box, or the real message box where a test looks at what the user sees. A fixture
// that lets the form open dialogs passes their host, which must outlive the form.
template <class Messages = RecordingMessageBox>
class WindowTest : public ::testing::Test {
 protected:
  explicit WindowTest(DialogHost* dialogs = nullptr) : form{values, messages, dialogs} {}

  static ProgramValues StartUpValues() {
    ProgramValues started;
    app::SetProgramValues(started);
    return started;
  }

  void SetUp() override { Open(); }

  // The window is made before the form loads, as the program makes it, so that it shows what
  // the loading does. With `active` the window also has the keyboard focus afterwards.
  void Open(bool active = false) {
    window = std::make_unique<MainWindow>(form);
    form.Form_Load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    if (active) {
      Activate();
    }
    window->SyncWidgets();
  }

  void Activate() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  template <class W = QWidget>
  W* Get(const char* name) const {
    W* widget = window->Widget<W>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  ProgramValues values = StartUpValues();
  Messages messages;
  frmCalculator form;
  std::unique_ptr<MainWindow> window;
};

}  // namespace tw::ui::testing
