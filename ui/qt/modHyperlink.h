#pragma once

#include <QColor>
#include <QString>

#include "ui/LinkTarget.h"
#include "ui/qt/DesignColours.h"

class QWidget;

namespace tw::ui {

class LinkBox;

// The link colours: red 57, green 107, blue 165 normally, pure red under the pointer. On a dark
// palette each is shown in a lighter shade that reads on the box's background.
inline const QColor kLinkNormalColour = Designed(Tint::Link);
inline const QColor kLinkHoverColour = Designed(Tint::LinkHover);

// Sets the text and the target, locks the box, takes it out of the tab order, removes its border
// and, given a container, gives it the container's background.
void MakeLink(LinkBox& box, const QString& text, const QString& target,
              const QWidget* container = nullptr);

// Normal colour, no underline, pointing-hand cursor. Call after MakeLink: locking the box resets
// its cursor.
void StyleLink(LinkBox& box, const QColor& normal = kLinkNormalColour);

// Hover look while (x, y), in the box's own coordinates, lies inside the box (edges included),
// the normal look otherwise.
void TrackLinkHover(LinkBox& box, int x, int y, const QColor& normal = kLinkNormalColour,
                    const QColor& hover = kLinkHoverColour);

// Restores the normal look, then hands the target to the box's desktop shell.
void OpenLink(LinkBox& box, const QColor& normal = kLinkNormalColour);

// OpenDocument(DesktopShell&, path) of ui/LinkTarget.h completes the routines of links.

}  // namespace tw::ui
