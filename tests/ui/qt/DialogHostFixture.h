#pragma once

// The main window with the window program's dialog host and recording services, made before
// the form, and a way to open one of its modal dialogs by its button.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "tests/ui/RecordingShell.h"
#include "tests/ui/qt/ModalDriver.h"
#include "tests/ui/qt/WindowFixture.h"
#include "ui/qt/QtDialogHost.h"

namespace tw::ui::testing {

struct RecordingHost {
  RecordingShell shell;
  RecordingClipboard clipboard;
  RecordingFileDialog files;
  RecordingMessageBox dialogMessages;
  QtDialogHost dialogs{shell, [](bool) {}};
};

class DialogHostTest : protected RecordingHost, public WindowTest<> {
 protected:
  DialogHostTest() : WindowTest(&dialogs) {}

  void SetUp() override {
    dialogs.SetForm(&form);
    dialogs.UseServices(clipboard, files, dialogMessages);
    Open();
  }

  void Click(const char* name) {
    QWidget* widget = Get(name);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << name;
    QTest::mouseClick(widget, Qt::LeftButton);
    window->SyncWidgets();
  }

  // Clicks `button` and runs `inside` on the dialog D while it is open, then closes it.
  template <class D>
  void OpenDialog(const char* button, const std::function<void(D&)>& inside) {
    bool opened = false;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<D*>(modal);
      ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
      opened = true;
      inside(*dialog);
      if (dialog->isVisible()) {
        dialog->cmdClose()->click();
      }
    });
    Click(button);
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
};

}  // namespace tw::ui::testing
