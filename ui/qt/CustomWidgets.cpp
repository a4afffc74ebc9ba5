#include "ui/qt/CustomWidgets.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>
#include <cstring>

#include "ui/qt/GroupFrame.h"
#include "ui/qt/SvgPictures.h"

namespace tw::ui {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setTextFormat(Qt::PlainText);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  event->accept();
  Q_EMIT clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) {
        Q_EMIT clicked();
      }
      // Accepted, so Enter on a unit label does not also reach the window's default button.
      event->accept();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) {
    return;
  }
  // A label draws no focus of its own; without this a keyboard user cannot see where it is.
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.backgroundColor = palette().color(QPalette::Window);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

EntryCombo::EntryCombo(QWidget* parent) : QComboBox(parent) {
  const auto changed = [this] { entriesRead_ = false; };
  QAbstractItemModel* entries = model();
  connect(entries, &QAbstractItemModel::rowsInserted, this, changed);
  connect(entries, &QAbstractItemModel::rowsRemoved, this, changed);
  connect(entries, &QAbstractItemModel::rowsMoved, this, changed);
  connect(entries, &QAbstractItemModel::dataChanged, this, changed);
  connect(entries, &QAbstractItemModel::modelReset, this, changed);
  connect(entries, &QAbstractItemModel::layoutChanged, this, changed);
}

// Whether the style gives the box's drop-down list the look of a menu (Fusion does for a list
// that cannot be typed into), and with it the menu's colours in place of the box's.
bool EntryCombo::TakesMenuColours() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this) != 0;
}

QSize EntryCombo::sizeHint() const {
  // Before it follows its entries the box keeps the size Qt gave it at its first show.
  if (sizeAdjustPolicy() != QComboBox::AdjustToContents) {
    return QComboBox::sizeHint();
  }
  if (!entriesRead_) {
    entries_.clear();
    for (int i = 0; i < count(); ++i) {
      entries_.append(itemText(i));
    }
    entriesRead_ = true;
  }
  const bool editable = isEditable();
  const bool frame = hasFrame();
  for (const Measured& known : measured_) {
    if (known.editable == editable && known.frame == frame && known.entries == entries_) {
      return known.size;
    }
  }
  constexpr std::size_t kSetsKept = 8;
  if (measured_.size() == kSetsKept) {
    measured_.erase(measured_.begin());
  }
  measured_.push_back({entries_, editable, frame, QComboBox::sizeHint()});
  return measured_.back().size;
}

void EntryCombo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    measured_.clear();
  }
  if (event->type() == QEvent::PaletteChange && TakesMenuColours()) {
    // The drop-down list keeps the menu's colours it was given last, over the box's palette
    // that Qt has already passed on to it; only new menu colours need it to be given them again.
    const qint64 applicationPalette = QGuiApplication::palette().cacheKey();
    if (applicationPalette == menuPaletteOf_ && style() == menuStyleOf_) {
      QWidget::changeEvent(event);
      return;
    }
    menuPaletteOf_ = applicationPalette;
    menuStyleOf_ = style();
  }
  QComboBox::changeEvent(event);
}

RangeSlider::RangeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
}

void RangeSlider::setHighlightStart(int start) {
  if (highlightStart_ != start) {
    highlightStart_ = start;
    update();
  }
}

void RangeSlider::paintEvent(QPaintEvent* event) {
  QSlider::paintEvent(event);
  if (maximum() <= minimum()) {
    return;
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const int span = groove.width() - handle.width();
  const auto xOf = [&](int value) {
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
  };
  const int from = xOf(std::clamp(highlightStart_, minimum(), maximum()));
  const int to = xOf(maximum());
  QPainter painter(this);
  // The handle stays on top of the band.
  painter.setClipRegion(QRegion(rect()).subtracted(QRegion(handle)));
  QColor band =
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
  painter.fillRect(
      QRect(QPoint(from, groove.center().y() - 2), QPoint(to, groove.center().y() + 2)), band);
}

QSize MeasuredLabel::sizeHint() const {
  return Sizes().hint;
}

QSize MeasuredLabel::minimumSizeHint() const {
  return Sizes().minimum;
}

const MeasuredLabel::Measured& MeasuredLabel::Sizes() const {
  const QString shown = text();
  const QMargins contents = contentsMargins();
  const QSizePolicy policy = sizePolicy();
  for (const Measured& known : measured_) {
    if (known.text == shown && known.alignment == alignment() && known.wordWrap == wordWrap() &&
        known.indent == indent() && known.margin == margin() && known.contents == contents &&
        known.policy == policy) {
      return known;
    }
  }
  constexpr std::size_t kTextsKept = 8;
  if (measured_.size() == kTextsKept) {
    measured_.erase(measured_.begin());
  }
  const QSize minimum = QLabel::minimumSizeHint();
  measured_.push_back({shown, alignment(), wordWrap(), indent(), margin(), contents, policy,
                       QLabel::sizeHint(), minimum});
  return measured_.back();
}

void MeasuredLabel::changeEvent(QEvent* event) {
  // Another font or style measures every text anew.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    measured_.clear();
  }
  QLabel::changeEvent(event);
}

WrapLabel::WrapLabel(QWidget* parent) : MeasuredLabel(parent) {
  setWordWrap(true);
}

int WrapLabel::heightForWidth(int width) const {
  if (heightsOf_ != text()) {
    heightsOf_ = text();
    heights_.clear();
  }
  for (const auto& [known, height] : heights_) {
    if (known == width) {
      return height;
    }
  }
  // A handful of widths come up while the window is laid out; only the last few are kept.
  constexpr std::size_t kWidthsKept = 8;
  if (heights_.size() == kWidthsKept) {
    heights_.erase(heights_.begin());
  }
  const int height = QLabel::heightForWidth(width);
  heights_.emplace_back(width, height);
  return height;
}

void WrapLabel::changeEvent(QEvent* event) {
  // Another font or style measures the text anew.
  heightsOf_.clear();
  heights_.clear();
  MeasuredLabel::changeEvent(event);
}

namespace {

// QPixmap::load's way of writing a number into its cache keys: each byte in memory order, low
// digit first.
template <typename T>
QString CacheKeyHex(T value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  QString text;
  const auto* byte = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    text += QLatin1Char(kDigits[byte[i] & 0xf]);
    text += QLatin1Char(kDigits[byte[i] >> 4]);
  }
  return text;
}

}  // namespace

bool IsFusionStyle(const QStyle* style) {
  return style != nullptr && std::strcmp(style->metaObject()->className(), "QFusionStyle") == 0;
}

QString FrameStylePictureFile() {
  return QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
}

QString FrameStylePictureCacheKey() {
  // The file's path, its time and size, and the kind of pixmap (0: an ordinary one).
  const QFileInfo file(FrameStylePictureFile());
  return QLatin1String("qt_pixmap") + file.absoluteFilePath() +
         CacheKeyHex(uint(file.lastModified().toSecsSinceEpoch())) +
         CacheKeyHex(quint64(file.size())) + CacheKeyHex(uint(0));
}

void PreloadFrameStylePicture() {
  if (!IsFusionStyle(QApplication::style()) || !QFileInfo::exists(FrameStylePictureFile())) {
    return;
  }
  const QString key = FrameStylePictureCacheKey();
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) {
    return;
  }
  QImageReader reader(FrameStylePictureFile(), "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (!image.isNull()) {
    QPixmapCache::insert(key, QPixmap::fromImage(image));
  }
}

CaptionFrame::CaptionFrame(QWidget* parent) : QGroupBox(parent) {}

void CaptionFrame::setTitleTint(Tint tint) {
  tint_ = tint;
  update();
}

void CaptionFrame::setCaption(const QString& caption) {
  if (caption == title()) {
    return;
  }
  // Without a caption before or after, the frame's margins and its drawing change as well.
  if (title().isEmpty() || caption.isEmpty() || !isVisible() || !updatesEnabled()) {
    setTitle(caption);
    return;
  }
  // The lines of the caption shown, known from its last paint: another caption of one line
  // lies on the same lines, a pixel or two more in case its letters reach further.
  const QRect lines = CaptionLines().adjusted(0, -2, 0, 2);
  setAttribute(Qt::WA_UpdatesDisabled, true);
  setTitle(caption);
  setAttribute(Qt::WA_UpdatesDisabled, false);
  update(lines);
}

QColor CaptionFrame::titleColor() const {
  return tint_ ? ShownTint(*tint_, palette()) : QColor();
}

QSize CaptionFrame::minimumSizeHint() const {
  if (isCheckable()) {
    return QGroupBox::minimumSizeHint();
  }
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QFontMetrics metrics = fontMetrics();
  if (widthOf_ != title()) {
    widthOf_ = title();
    captionWidth_ = metrics.horizontalAdvance(title()) + metrics.horizontalAdvance(u' ');
  }
  const QSize size = style()->sizeFromContents(QStyle::CT_GroupBox, &option,
                                               QSize(captionWidth_, metrics.height()), this);
  return size.expandedTo(QWidget::minimumSizeHint());
}

QRect CaptionFrame::CaptionRect() const {
  if (linesOf_ != title() || linesSize_ != size() || linesAlignment_ != alignment() ||
      linesFlat_ != isFlat()) {
    linesOf_ = title();
    linesSize_ = size();
    linesAlignment_ = alignment();
    linesFlat_ = isFlat();
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    captionRect_ =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  }
  return captionRect_;
}

QRect CaptionFrame::CaptionLines() const {
  const QRect caption = CaptionRect();
  return QRect(0, caption.top(), width(), caption.height());
}

void CaptionFrame::changeEvent(QEvent* event) {
  // Another font or style measures the caption anew.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    widthOf_.reset();
    linesOf_.reset();
  }
  QGroupBox::changeEvent(event);
}

void CaptionFrame::paintEvent(QPaintEvent* event) {
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  // Fusion draws the frame below the caption and the caption on its own: the frame is drawn here
  // (DrawGroupBoxFrame), and so is the caption, from the layout kept from its last paint
  // (DrawCaption); what that leaves, the style draws. When only the frame and the contents are
  // repainted, the caption need not be measured and laid out twice over to be drawn outside of
  // what is repainted.
  const bool fusion = !isCheckable() && IsFusionStyle(style());
  if (fusion) {
    QStyleOptionFrame frame;
    frame.QStyleOption::operator=(option);
    frame.features = option.features;
    frame.lineWidth = option.lineWidth;
    frame.midLineWidth = option.midLineWidth;
    frame.rect =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    DrawGroupBoxFrame(painter, frame, *this, event->region());
    if (!event->region().intersects(CaptionLines())) {
      return;
    }
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
  }
  if (tint_) {
    const QColor colour = titleColor();
    // Styles differ in what they draw the caption with: some take the option's text colour,
    // others the window text of its palette. Only the option changes, so the frame's contents
    // keep the ordinary text colour.
    option.textColor = colour;
    option.palette.setColor(QPalette::WindowText, colour);
  }
  if (fusion && DrawCaption(painter, option)) {
    return;
  }
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

bool CaptionFrame::DrawCaption(QPainter& painter, const QStyleOptionGroupBox& option) {
  // Fusion draws the caption in its place with the window text of the option's palette, a pen
  // one pixel wide, and shortcut marks hidden unless the style underlines them. A frame with the
  // focus has a focus rectangle around its caption besides, drawn by the style.
  if ((option.subControls & QStyle::SC_GroupBoxLabel) == 0 || option.text.isEmpty() ||
      (option.state & QStyle::State_HasFocus) != 0 || option.text != title() ||
      painter.layoutDirection() == Qt::RightToLeft) {
    return false;
  }
  int flags = Qt::TextShowMnemonic | Qt::AlignLeft | static_cast<int>(option.textAlignment);
  if (style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) == 0) {
    flags |= Qt::TextHideMnemonic;
  }
  // The painter lays out a caption of left-to-right text (the only kind drawn here) left to
  // right, whether its direction is that or follows the text.
  flags |= Qt::TextForceLeftToRight;
  if (!KeptText::Drawn(option.text, painter.font(), flags)) {
    return false;
  }
  painter.setPen(QPen(option.palette.windowText(), 1));
  caption_.Draw(painter, CaptionRect(), flags, option.text);
  return true;
}

void SvgIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const qreal scale = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
  painter->drawPixmap(rect, QIcon(clone()).pixmap(rect.size(), scale, mode, state));
}

QPixmap SvgIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return scaledPixmap(size, mode, state, 1);
}

QPixmap SvgIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                              qreal scale) {
  // Before Qt 6.8 QIcon hands over the size already in device pixels, since then in
  // device-independent ones.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  const QSize pixels = size;
#else
  const QSize pixels = (QSizeF(size) * scale).toSize();
#endif
  if (pixels.isEmpty()) {
    return {};
  }
  const bool disabled = mode == QIcon::Disabled;
  const QString cacheKey = QStringLiteral("tw-svg:%1:%2x%3:%4")
                               .arg(path_)
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(disabled ? 1 : 0);
  QPixmap pixmap;
  if (!QPixmapCache::find(cacheKey, &pixmap)) {
    QImage image = SvgPicture(path_, pixels);
    if (disabled) {
      image = image.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const int grey = qGray(line[x]);
          line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
      }
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, pixmap);
  }
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

}  // namespace tw::ui
