#include "ui/qt/TextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "ui/qt/CustomWidgets.h"

namespace tw::ui {

namespace {

// A label's last few texts, fonts and sizes: the values go back and forth between a few texts as
// the timers change, and some between a bold and a plain weight.
constexpr std::size_t kLayoutsKept = 4;

}  // namespace

KeptText::KeptText() = default;

KeptText::~KeptText() = default;

bool KeptText::Drawn(const QString& text, const QFont& font, int flags) {
  constexpr int kLeftOut = Qt::TextDontClip | Qt::TextSingleLine | Qt::TextJustificationForced |
                           Qt::TextLongestVariant | Qt::TextForceRightToLeft |
                           Qt::TextIncludeTrailingSpaces;
  if (text.isEmpty() || (flags & kLeftOut) != 0 || (flags & Qt::TextForceLeftToRight) == 0 ||
      font.underline() || font.overline() || font.strikeOut()) {
    return false;
  }
  if ((flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0 &&
      text.contains(QLatin1Char('&'))) {
    return false;
  }
  // A text of several length variants, and one Qt lays out right to left.
  return !text.contains(QChar(0x9c)) && !text.isRightToLeft();
}

void KeptText::Draw(QPainter& painter, const QRect& rect, int flags, const QString& text) {
  if (painter.pen().style() == Qt::NoPen) {
    return;
  }
  const Laid& laid =
      LaidOut(text, painter.font(), rect.size(), flags, painter.device()->devicePixelRatioF(),
              painter.device()->logicalDpiY());
  const QRectF bounds(rect);
  if (laid.clipped) {
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
  }
  for (int i = 0; i < laid.layout.lineCount(); ++i) {
    laid.layout.lineAt(i).draw(&painter,
                               QPointF(bounds.x() + laid.xOffsets[static_cast<std::size_t>(i)],
                                       bounds.y() + laid.yOffset));
  }
  if (laid.clipped) {
    painter.restore();
  }
}

const KeptText::Laid& KeptText::LaidOut(const QString& text, const QFont& font, const QSize& size,
                                        int flags, qreal pixelRatio, int dpi) {
  for (auto known = laid_.begin(); known != laid_.end(); ++known) {
    const Laid& kept = **known;
    if (kept.flags == flags && kept.size == size && kept.pixelRatio == pixelRatio &&
        kept.dpi == dpi && kept.text == text && kept.font == font) {
      // The most recent last, so that the oldest goes first.
      std::rotate(known, known + 1, laid_.end());
      return *laid_.back();
    }
  }
  if (laid_.size() == kLayoutsKept) {
    laid_.erase(laid_.begin());
  }
  auto laid = std::make_unique<Laid>();
  laid->text = text;
  laid->font = font;
  laid->size = size;
  laid->flags = flags;
  laid->pixelRatio = pixelRatio;
  laid->dpi = dpi;

  // As the painter lays a text out for a rectangle: a carriage return becomes a space, a new
  // line a line separator, a tab a space unless the flags ask for tabs to be expanded (every
  // eight widths of an "x") and the text is aligned left, and lines are stacked on whole
  // pixels with the font's leading between them until one reaches the rectangle's bottom.
  const QFontMetricsF metrics(font);
  const bool expandTabs = (flags & Qt::TextExpandTabs) != 0 && (flags & Qt::AlignLeft) != 0;
  bool tabbed = false;
  QString shown = text;
  for (QChar& c : shown) {
    if (c == QLatin1Char('\r') || (c == QLatin1Char('\t') && !expandTabs)) {
      c = QLatin1Char(' ');
    } else if (c == QLatin1Char('\n')) {
      c = QChar::LineSeparator;
    } else if (c == QLatin1Char('\t')) {
      tabbed = true;
    }
  }
  const bool wrap = (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) != 0;
  const QRectF area(QPointF(0, 0), QSizeF(size));
  QTextLayout& layout = laid->layout;
  layout.setText(shown);
  layout.setFont(font);
  QTextOption textOption;
  textOption.setTextDirection(Qt::LeftToRight);
  textOption.setAlignment((flags & Qt::AlignJustify) != 0 ? Qt::AlignJustify : Qt::AlignLeft);
  if ((flags & Qt::TextWrapAnywhere) != 0) {
    textOption.setWrapMode(QTextOption::WrapAnywhere);
  }
  if (tabbed) {
    textOption.setTabStopDistance(qRound(metrics.horizontalAdvance(QLatin1Char('x')) * 8));
  }
  layout.setTextOption(textOption);
  // The shaped glyphs stay with the layout: drawing it again shapes nothing.
  layout.setCacheEnabled(true);
  const qreal lineWidth = wrap ? std::max<qreal>(0, area.width()) : qreal(0x01000000);
  const qreal leading = metrics.leading();
  qreal height = -leading;
  qreal width = 0;
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
      break;
    }
    line.setLineWidth(lineWidth);
    height += leading;
    height = std::ceil(height);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
    width = std::max(width, line.naturalTextWidth());
    if (height >= area.height()) {
      break;
    }
  }
  layout.endLayout();

  qreal yOffset = 0;
  if ((flags & Qt::AlignBottom) != 0) {
    yOffset = area.height() - height;
  } else if ((flags & Qt::AlignVCenter) != 0) {
    yOffset = (area.height() - height) / 2;
  }
  qreal xOffset = 0;
  if ((flags & Qt::AlignRight) != 0) {
    xOffset = area.width() - width;
  } else if ((flags & Qt::AlignHCenter) != 0) {
    xOffset = (area.width() - width) / 2;
  }
  laid->yOffset = yOffset;
  laid->clipped = !area.contains(QRectF(xOffset, yOffset, width, height));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const qreal advance = layout.lineAt(i).horizontalAdvance();
    qreal x = 0;
    if ((flags & Qt::AlignRight) != 0) {
      x = area.width() - advance;
    } else if ((flags & Qt::AlignHCenter) != 0) {
      x = (area.width() - advance) / 2;
    }
    laid->xOffsets.push_back(x);
  }
  laid_.push_back(std::move(laid));
  return *laid_.back();
}

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {}

TextLabel::~TextLabel() = default;

QRect TextLabel::TextArea() const {
  QRect area = contentsRect();
  const int labelMargin = margin();
  area.adjust(labelMargin, labelMargin, -labelMargin, -labelMargin);
  const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
  int inset = indent();
  if (inset < 0 && frameWidth() != 0) {
    inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - labelMargin;
  }
  if (inset > 0) {
    if ((align & Qt::AlignLeft) != 0) {
      area.setLeft(area.left() + inset);
    }
    if ((align & Qt::AlignRight) != 0) {
      area.setRight(area.right() - inset);
    }
    if ((align & Qt::AlignTop) != 0) {
      area.setTop(area.top() + inset);
    }
    if ((align & Qt::AlignBottom) != 0) {
      area.setBottom(area.bottom() - inset);
    }
  }
  return area;
}

int TextLabel::TextFlags() const {
  // QLabel keeps Qt::TextExpandTabs among its flags from the start; it has no way to clear it.
  return QStyle::visualAlignment(Qt::LeftToRight, alignment()) |
         (wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
}

bool TextLabel::DrawsItsOwnText() const {
  return textFormat() == Qt::PlainText && buddy() == nullptr && movie() == nullptr &&
         (textInteractionFlags() &
          (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) == 0 &&
         // A label that takes the focus has its text drawn by Qt's text control; Fusion draws an
         // item's text in the role's brush with no etching or dithering of a disabled one.
         focusPolicy() == Qt::NoFocus && IsFusionStyle(style()) &&
         KeptText::Drawn(text(), font(), TextFlags());
}

void TextLabel::paintEvent(QPaintEvent* event) {
  if (!DrawsItsOwnText()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  // As the style draws an item's text: in the brush of the label's text role.
  QStyleOption option;
  option.initFrom(this);
  const QPen saved = painter.pen();
  painter.setPen(QPen(option.palette.brush(foregroundRole()), saved.widthF()));
  text_.Draw(painter, TextArea(), TextFlags(), text());
  painter.setPen(saved);
}

}  // namespace tw::ui
