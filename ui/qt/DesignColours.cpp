#include "ui/qt/DesignColours.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

QColor Designed(Tint tint) {
  switch (tint) {
    case Tint::Caption:
      return {0, 0, 128};
    case Tint::Warning:
      return {255, 0, 0};
    case Tint::Attention:
      return {255, 128, 0};
    case Tint::Link:
      return {57, 107, 165};
    case Tint::LinkHover:
      return {255, 0, 0};
  }
  return {};
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QColor& background) {
  return ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
}

QColor ReadableOn(const QColor& designed, const QColor& background) {
  if (!IsDark(background) || ContrastRatio(designed, background) >= kLeastContrast) {
    return designed;
  }
  // Lighter in small steps, hue and saturation kept; white is the last step and always
  // reads on a background dark enough to be a dark theme's.
  const float hue = designed.hslHueF();
  const float saturation = designed.hslSaturationF();
  QColor lighter = designed;
  for (float lightness = designed.lightnessF(); lightness < 1.0F; lightness += 0.01F) {
    lighter = QColor::fromHslF(hue, saturation, std::min(lightness, 1.0F));
    if (ContrastRatio(lighter, background) >= kLeastContrast) {
      return lighter;
    }
  }
  return QColor::fromHslF(hue, saturation, 1.0F);
}

QColor ShownTint(Tint tint, const QPalette& palette) {
  return ReadableOn(Designed(tint), palette.color(QPalette::Window));
}

}  // namespace tw::ui
