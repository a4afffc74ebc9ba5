#pragma once

// The main window for keyboard and screen reader users: the Tab key walks the controls band by
// band, top to bottom and left to right, the option buttons of a frame being one stop between
// which the arrow keys move, and every control tells an assistive technology what
// it is, what it shows and what its tool tip says ("Interrupt Period", "64,000"; "Interrupt
// Period unit", "ns", "Click here for change measure unit").

namespace tw::ui {

class MainWindow;

// Sets the Tab order and the accessible names and descriptions of the window's widgets. Call
// once, after all widgets of the window exist; it is independent of the form's loading. Names
// that come from a caption the program changes (the preload frame, "Cycles to interrupt:")
// follow the caption, as do the values and units of the result labels and unit buttons.
void MakeAccessible(MainWindow& window);

}  // namespace tw::ui
