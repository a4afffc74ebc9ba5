#include "ui/qt/KeptButtons.h"

#include <QPaintEngine>
#include <QTransform>
#include <cstring>

namespace tw::ui {

bool ButtonPictures::Look::operator==(const Look& other) const {
  return element == other.element && state == other.state && features == other.features &&
         icon == other.icon && iconSize == other.iconSize && rect == other.rect &&
         palette == other.palette && group == other.group && direction == other.direction &&
         dpi == other.dpi && mnemonics == other.mnemonics && style == other.style &&
         hints == other.hints && scale == other.scale && area == other.area &&
         format == other.format && text == other.text && font == other.font;
}

namespace {

// The bytes of `pixels` pixels of `image`, whose pixels are whole bytes.
std::size_t Offset(const QImage& image, int pixels) {
  return static_cast<std::size_t>(pixels) * static_cast<std::size_t>(image.depth() / 8);
}

}  // namespace

bool ButtonPictures::SameUnder(const QImage& device, const Kept& kept, const QRegion& region) {
  const QPoint origin = kept.look.area.topLeft();
  for (const QRect& r : region) {
    const std::size_t bytes = Offset(device, r.width());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uchar* shown = device.constScanLine(y) + Offset(device, r.left());
      const uchar* under =
          kept.under.constScanLine(y - origin.y()) + Offset(device, r.left() - origin.x());
      if (std::memcmp(shown, under, bytes) != 0) {
        return false;
      }
    }
  }
  return true;
}

void ButtonPictures::CopyRows(const QImage& from, QPoint fromOrigin, uchar* to, qsizetype toStride,
                              QPoint toOrigin, const QRegion& region) {
  for (const QRect& r : region) {
    const std::size_t bytes = Offset(from, r.width());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uchar* source =
          from.constScanLine(y - fromOrigin.y()) + Offset(from, r.left() - fromOrigin.x());
      uchar* target = to + static_cast<qsizetype>(y - toOrigin.y()) * toStride +
                      static_cast<qsizetype>(Offset(from, r.left() - toOrigin.x()));
      std::memcpy(target, source, bytes);
    }
  }
}

void ButtonPictures::CopyOut(const QImage& device, QImage& kept, QPoint origin,
                             const QRegion& region) {
  CopyRows(device, QPoint(), kept.bits(), kept.bytesPerLine(), origin, region);
}

void ButtonPictures::Paint(QWidget& button, const QStyleOptionButton& option,
                           QStyle::ControlElement element) {
  QStyle* style = button.style();
  QPainter painter(&button);
  const auto draw = [&] { style->drawControl(element, &option, &painter, &button); };

  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* target = engine != nullptr ? engine->paintDevice() : nullptr;
  const QTransform transform = painter.deviceTransform();
  if (target == nullptr || target->devType() != QInternal::Image ||
      engine->type() != QPaintEngine::Raster || style->inherits("QStyleSheetStyle") ||
      painter.hasClipping() || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
      transform.m11() <= 0) {
    ++drawn_;
    draw();
    return;
  }
  auto& device = *static_cast<QImage*>(target);
  const QRectF mapped = transform.mapRect(QRectF(button.rect()));
  const QRect area = mapped.toAlignedRect();
  if (QRectF(area) != mapped || !device.rect().contains(area) || device.depth() % 8 != 0 ||
      !device.isDetached()) {
    ++drawn_;
    draw();
    return;
  }
  QRegion region = engine->systemClip();
  region = region.isEmpty() ? QRegion(area) : region.intersected(area);

  Look look;
  look.element = element;
  look.state = option.state;
  look.features = option.features;
  look.text = option.text;
  look.icon = option.icon.cacheKey();
  look.iconSize = option.iconSize;
  look.rect = option.rect;
  look.palette = option.palette.cacheKey();
  look.group = option.palette.currentColorGroup();
  look.direction = option.direction;
  look.font = painter.font();
  look.dpi = button.logicalDpiY();
  look.mnemonics = style->styleHint(QStyle::SH_UnderlineShortcut, &option, &button);
  look.style = style;
  look.hints = painter.renderHints();
  look.scale = transform.m11();
  look.area = area;
  look.format = device.format();

  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& kept = kept_[i];
    if (kept.look == look && region.subtracted(kept.painted).isEmpty() &&
        SameUnder(device, kept, region)) {
      // The device is not shared (checked above): writing through its bits changes no copy.
      CopyRows(kept.picture, kept.look.area.topLeft(), const_cast<uchar*>(device.constBits()),
               device.bytesPerLine(), QPoint(), region);
      last_ = i;
      ++copied_;
      return;
    }
  }

  // Drawn as Qt draws it and kept: added to a picture of the same look whose pixels under the
  // button are these wherever both have them (a paint of part of the button and then of the
  // whole of it), or else in place of the picture used before the last.
  std::size_t slot = 1 - last_;
  bool adds = false;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].look == look &&
        SameUnder(device, kept_[i], region.intersected(kept_[i].painted))) {
      slot = i;
      adds = true;
    }
  }
  Kept& kept = kept_[slot];
  if (!adds) {
    kept.under = QImage(area.size(), device.format());
    kept.picture = QImage(area.size(), device.format());
    kept.painted = QRegion();
    kept.look = std::move(look);
  }
  CopyOut(device, kept.under, area.topLeft(), region);
  ++drawn_;
  draw();
  painter.end();
  CopyOut(device, kept.picture, area.topLeft(), region);
  kept.painted += region;
  last_ = slot;
}

void KeptRadioButton::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  pictures_.Paint(*this, option, QStyle::CE_RadioButton);
}

void KeptCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  pictures_.Paint(*this, option, QStyle::CE_CheckBox);
}

}  // namespace tw::ui
