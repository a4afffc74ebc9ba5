/*
 * Repaints a widget by copying back pixels kept from an earlier paint when the outcome would be
 * identical, and otherwise draws it and records the result. Each paint event that takes this route
 * packs what its widget shows into a byte array and hands it to Paint with a callback that does
 * the real drawing. Paint adds palette, font, scale and place, then searches two slots for the
 * same look over the same background. On a hit, rows are copied straight to the device; on a miss,
 * the background is saved, the callback runs, and the finished pixels are read back.
 */
#include "ui/qt/KeptPictures.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintEngine>
#include <QScrollBar>
#include <QStyleOptionTab>
#include <QTextBlock>
#include <QTextDocument>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tw::ui {

// Every field of Look takes part, so a field added there must be added here too, or a picture of
// another look would be copied. The chain stops at the first difference, which leaves the content
// bytes and the font to looks that agree in all the other fields.
bool KeptPictures::Look::operator==(const Look& other) const {
  return palette == other.palette && group == other.group && direction == other.direction &&
         dpi == other.dpi && style == other.style && hints == other.hints && scale == other.scale &&
         area == other.area && format == other.format && content == other.content &&
         font == other.font;
}

namespace {

// The bytes of `pixels` pixels of `image`, whose pixels are whole bytes.
std::size_t Offset(const QImage& image, int pixels) {
  return static_cast<std::size_t>(pixels) * static_cast<std::size_t>(image.depth() / 8);
}

}  // namespace

// Takes the region's first pixel as the candidate and compares every row of every rectangle with
// it. The comparison line is as wide as the bounding box, so it covers each rectangle: with widths
// of 10 and 30 pixels the box is at least 30 wide, and memcmp reads 40 or 120 bytes of it. An
// empty region has no first rectangle to read, so it gives no value.
std::optional<quint32> KeptPictures::OneValue(const QImage& device, const QRegion& region) {
  if (device.depth() != 32 || region.isEmpty()) {
    return std::nullopt;
  }
  const QRect first = *region.begin();
  const quint32 value =
      reinterpret_cast<const quint32*>(device.constScanLine(first.top()))[first.left()];
  // Each line is compared with a line of the value at once, as the other pixels are compared.
  const std::vector<quint32> line(static_cast<std::size_t>(region.boundingRect().width()), value);
  for (const QRect& r : region) {
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(quint32);
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto* row = reinterpret_cast<const quint32*>(device.constScanLine(y));
      if (std::memcmp(row + r.left(), line.data(), bytes) != 0) {
        return std::nullopt;
      }
    }
  }
  return value;
}

void KeptPictures::KeepUnder(const QImage& device, Kept& kept, const QRegion& region) {
  const std::optional<quint32> value = OneValue(device, region);
  // The test of `value` itself must stay: with mixed pixels and an image already kept, both
  // optionals are empty and compare equal, and the kept image would be thrown away. One value is
  // enough only for a fresh slot or when it repeats the value kept; a second colour needs the
  // image.
  if (value && (kept.painted.isEmpty() || value == kept.underAll)) {
    kept.underAll = value;
    kept.under = QImage();
    return;
  }
  // Pixels that are not all of the kept value: every pixel is kept as it is, those of the value
  // too (written as they are: QImage::fill would set the unused byte of a 32-bit RGB pixel).
  if (kept.under.isNull()) {
    kept.under = QImage(kept.look.area.size(), device.format());
    // Spreads the earlier single value over the new image, since the parts painted before were
    // recorded only by it. It is reset afterwards because SameUnder looks at `underAll` first and
    // would ignore the image.
    if (kept.underAll) {
      for (int y = 0; y < kept.under.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(kept.under.scanLine(y));
        std::fill(row, row + kept.under.width(), *kept.underAll);
      }
    }
    kept.underAll.reset();
  }
  CopyOut(device, kept.under, kept.look.area.topLeft(), region);
}

// Expects equal looks and a region already painted into `kept`, so that formats match and the
// offsets stay inside the kept image. An empty region counts as the same, which lets Paint extend
// a picture that the new region does not overlap.
bool KeptPictures::SameUnder(const QImage& device, const Kept& kept, const QRegion& region) {
  if (region.isEmpty()) {
    return true;
  }
  if (kept.underAll) {
    return OneValue(device, region) == kept.underAll;
  }
  // For an area starting at (100, 50), device pixel (110, 52) is pixel (10, 2) of the kept image.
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

void KeptPictures::CopyRows(const QImage& from, QPoint fromOrigin, uchar* to, qsizetype toStride,
                            QPoint toOrigin, const QRegion& region) {
  // Nothing is clipped here: the region must lie inside both images, and both must have the same
  // pixel size.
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

void KeptPictures::CopyOut(const QImage& device, QImage& kept, QPoint origin,
                           const QRegion& region) {
  CopyRows(device, QPoint(), kept.bits(), kept.bytesPerLine(), origin, region);
}

void KeptPictures::Paint(QWidget& widget, QByteArray content, const std::function<void()>& draw) {
  QStyle* style = widget.style();
  // The probe finds out where Qt sends this widget's painting and with which settings. It has to
  // end before `draw` opens its own painter, as a device takes one painter at a time.
  QPainter probe(&widget);
  QPaintEngine* engine = probe.paintEngine();
  QPaintDevice* target = engine != nullptr ? engine->paintDevice() : nullptr;
  const QTransform transform = probe.deviceTransform();
  const auto drawn = [&] {
    probe.end();
    ++drawn_;
    draw();
  };
  if (target == nullptr || target->devType() != QInternal::Image ||
      engine->type() != QPaintEngine::Raster || style->inherits("QStyleSheetStyle") ||
      probe.hasClipping() || probe.opacity() != 1.0 ||
      probe.compositionMode() != QPainter::CompositionMode_SourceOver ||
      transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
      transform.m11() <= 0) {
    drawn();
    return;
  }
  auto& device = *static_cast<QImage*>(target);
  const QRectF mapped = transform.mapRect(QRectF(widget.rect()));
  const QRect area = mapped.toAlignedRect();
  // The widget must cover whole device pixels. Starting on a whole pixel at a scale of 1.5, a
  // width of 20 becomes 30 and passes, while 21 becomes 31.5 and is drawn without being kept.
  if (QRectF(area) != mapped || !device.rect().contains(area) || device.depth() % 8 != 0 ||
      !device.isDetached()) {
    drawn();
    return;
  }
  QRegion region = engine->systemClip();
  // The system clip is in device pixels; an empty one means no clip is set, so the whole area
  // counts.
  region = region.isEmpty() ? QRegion(area) : region.intersected(area);

  QStyleOption basics;
  basics.initFrom(&widget);
  Look look;
  look.content = std::move(content);
  look.palette = basics.palette.cacheKey();
  look.group = basics.palette.currentColorGroup();
  look.direction = basics.direction;
  look.font = probe.font();
  look.dpi = widget.logicalDpiY();
  look.style = style;
  look.hints = probe.renderHints();
  look.scale = transform.m11();
  look.area = area;
  look.format = device.format();
  probe.end();

  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& kept = kept_[i];
    // A hit needs every pixel of the region to be in the picture already; backgrounds are compared
    // only once look and coverage agree.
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
  // widget are these wherever both have them (a paint of part of the widget and then of the
  // whole of it), or else in place of the picture used before the last.
  std::size_t slot = 1 - last_;
  bool adds = false;
  // Only the overlap with the painted part has to agree. If the left half is kept and the right
  // half is painted now, the overlap is empty, the slot is extended, and a later paint of the
  // whole can be a copy. When both slots match, the second is taken.
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].look == look &&
        SameUnder(device, kept_[i], region.intersected(kept_[i].painted))) {
      slot = i;
      adds = true;
    }
  }
  Kept& kept = kept_[slot];
  // The emptied `painted` marks the slot as fresh for KeepUnder. The new picture's pixels are
  // undefined until painted, so they may be read only inside that region.
  if (!adds) {
    kept.under = QImage();
    kept.underAll.reset();
    kept.picture = QImage(area.size(), device.format());
    kept.painted = QRegion();
    kept.look = std::move(look);
  }
  // Must run before `draw` overwrites the background and before `painted` grows, since an empty
  // `painted` is how it knows a fresh slot.
  KeepUnder(device, kept, region);
  ++drawn_;
  draw();
  CopyOut(device, kept.picture, area.topLeft(), region);
  kept.painted += region;
  last_ = slot;
}

namespace {

// What a button's style is given to draw it as `element`.
QByteArray ButtonContent(const QWidget& button, const QStyleOptionButton& option,
                         QStyle::ControlElement element) {
  QByteArray content;
  QDataStream out(&content, QIODevice::WriteOnly);
  // The state flags carry hover, press and check, so each gives a look of its own. The icon is
  // told apart by its cache key, not its pixels.
  out << int(element) << int(option.state) << int(option.features) << option.text
      << option.icon.cacheKey() << option.iconSize << option.rect
      << button.style()->styleHint(QStyle::SH_UnderlineShortcut, &option, &button);
  return content;
}

// A button drawn by its style as `element`, on a painter of its own.
template <class Button>
void PaintButton(Button& button, KeptPictures& pictures, QStyle::ControlElement element,
                 const QStyleOptionButton& option) {
  pictures.Paint(button, ButtonContent(button, option, element), [&] {
    QPainter painter(&button);
    button.style()->drawControl(element, &option, &painter, &button);
  });
}

}  // namespace

// The event is not needed: Paint takes the region to repaint from the paint engine's clip.
void KeptRadioButton::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintButton(*this, pictures_, QStyle::CE_RadioButton, option);
}

void KeptCheckBox::paintEvent(QPaintEvent* /*event*/) {
  QStyleOptionButton option;
  initStyleOption(&option);
  PaintButton(*this, pictures_, QStyle::CE_CheckBox, option);
}

QByteArray KeptTabBar::Content() const {
  QByteArray content;
  QDataStream out(&content, QIODevice::WriteOnly);
  out << size() << count() << currentIndex() << int(shape()) << drawBase() << documentMode()
      << int(elideMode()) << expanding() << usesScrollButtons() << iconSize()
      << style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this);
  // QDataStream writes each string with its length, so the texts "ab", "c" and "a", "bc" give
  // different bytes.
  for (int i = 0; i < count(); ++i) {
    QStyleOptionTab tab;
    initStyleOption(&tab, i);
    out << isTabVisible(i) << int(tab.state) << tab.rect << tab.text << tab.icon.cacheKey()
        << tab.iconSize << int(tab.shape) << int(tab.position) << int(tab.selectedPosition)
        << int(tab.cornerWidgets) << tab.leftButtonSize << tab.rightButtonSize << int(tab.features)
        << tab.documentMode << tab.row << tab.tabIndex << tabTextColor(i);
  }
  return content;
}

void KeptTabBar::paintEvent(QPaintEvent* event) {
  if (isMovable()) {
    QTabBar::paintEvent(event);
    return;
  }
  // Content is rebuilt at every such paint, hit or miss. The callback runs within this call, while
  // the event it refers to is still alive.
  pictures_.Paint(*this, Content(), [&] { QTabBar::paintEvent(event); });
}

QByteArray KeptListing::Content() const {
  QByteArray content;
  QDataStream out(&content, QIODevice::WriteOnly);
  const QTextCursor cursor = textCursor();
  const QTextDocument& text = *document();
  // The selection's ends are included but not which end the cursor is at; a focused listing does
  // not come this way.
  out << toPlainText() << viewport()->size() << horizontalScrollBar()->value()
      << verticalScrollBar()->value() << contentOffset() << firstVisibleBlock().blockNumber()
      << cursor.selectionStart() << cursor.selectionEnd() << font() << palette().cacheKey()
      << int(palette().currentColorGroup()) << int(lineWrapMode()) << int(wordWrapMode())
      << tabStopDistance() << centerOnScroll() << overwriteMode() << cursorWidth() << isReadOnly()
      << int(textInteractionFlags()) << backgroundVisible() << text.documentMargin()
      << text.defaultFont() << int(text.defaultTextOption().alignment())
      << int(text.defaultTextOption().flags()) << text.defaultTextOption().tabStopDistance();
  return content;
}

void KeptListing::paintEvent(QPaintEvent* event) {
  // The placeholder and the extra selections are not part of Content, so a kept picture could not
  // tell that they had changed.
  if (hasFocus() || document()->isEmpty() || !extraSelections().isEmpty()) {
    QPlainTextEdit::paintEvent(event);
    return;
  }
  // The text is painted on the viewport, so its place and background are compared, not those of
  // the surrounding edit.
  pictures_.Paint(*viewport(), Content(), [&] { QPlainTextEdit::paintEvent(event); });
}

}  // namespace tw::ui
