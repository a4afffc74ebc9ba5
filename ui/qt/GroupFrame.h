#pragma once

#include <QStyleOptionFrame>

class QPainter;
class QRegion;
class QWidget;

namespace tw::ui {

// Draws a group box's frame as its style's PE_FrameGroupBox draws it. Under Fusion the frame is a
// small picture stretched over the frame's rectangle: its rim of 6 pixels on each side and an
// inside of one translucent colour. Stretched smoothly, a colour that is the same all over stays
// that colour, so the inside is filled with it instead of blending the picture over every pixel:
// the same pixels for a fraction of the work. Whatever this cannot draw so (another style, a
// picture whose inside is not one colour, a painter that would draw the picture otherwise) the
// style draws itself. `painted` is what the painter paints of its device, in its coordinates (a
// paint event's region): the parts of the frame outside it are not drawn at all. True when drawn
// here, false when the style drew it.
bool DrawGroupBoxFrame(QPainter& painter, const QStyleOptionFrame& frame, const QWidget& box,
                       const QRegion& painted);

}  // namespace tw::ui
