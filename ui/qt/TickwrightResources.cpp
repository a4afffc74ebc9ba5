#include "ui/qt/TickwrightResources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE names a global function, so it cannot be used inside a namespace.
static void RegisterTickwrightResources() {
  Q_INIT_RESOURCE(tickwright);
}

namespace tw::ui {

void InitTickwrightResources() {
  static std::once_flag once;
  std::call_once(once, RegisterTickwrightResources);
}

}  // namespace tw::ui
