#pragma once

namespace tw::ui {

// Registers the program's resources (resources/tickwright.qrc). tw_qt is a static library, so
// nothing would pull the compiled resources into a program without this call; it may be called
// any number of times.
void InitTickwrightResources();

}  // namespace tw::ui
