#pragma once

// The few colours of the window's design, in one table, and how they are shown on the desktop's
// palette. On a light palette each keeps its designed value; on a dark one the same hue is
// lightened until it reads on the background it is drawn on (a contrast of at least 4.5:1), so
// that navy captions and red notes do not vanish on a dark theme.

#include <QColor>
#include <QPalette>

namespace tw::ui {

enum class Tint {
  Caption,    // the navy frame captions: "Result", "Interrupt Period", ...
  Warning,    // the red notes: "OFF", "WDT not available", "VALUE ADJUSTED"
  Attention,  // the orange "ATTENTION TO:"
  Link,       // a link at rest
  LinkHover,  // a link under the pointer
};

// The designed value of a tint.
QColor Designed(Tint tint);

// The highlight of an active divider and the dark text that stays on it on every palette.
inline const QColor kHighlightYellow{255, 255, 0};
inline const QColor kTextOnHighlight{0, 0, 0};

// The least contrast a tinted text keeps to its background on a dark palette.
inline constexpr double kLeastContrast = 4.5;

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), as the web's
// accessibility guidelines compute it from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// A background on which white reads better than black: the window of a dark theme.
bool IsDark(const QColor& background);

// What a designed colour becomes on a background: itself on a light background, else the same
// hue made lighter until it has kLeastContrast to the background.
QColor ReadableOn(const QColor& designed, const QColor& background);

// The tint as shown on the palette's window colour.
QColor ShownTint(Tint tint, const QPalette& palette);

}  // namespace tw::ui
