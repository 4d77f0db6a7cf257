/*
 * Tests stored window positions against screen areas and fits frames into an area. No state is
 * kept; the list of areas has the primary screen first, since the centred fallback uses its front
 * entry.
 */
#include "platform/qt/qt_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace platform::qt {

QPoint reachablePlace(QPoint stored, QSize frame, int titleHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) return stored;
    const QRect title(stored, QSize(frame.width(), std::max(titleHeight, 1)));
    const int gripWidth = std::min(kTitleGripWidth, title.width());
    // Rounded up: a title bar 25 rows high needs 13 of them on the screen that also shows the
    // grip's width.
    const int gripHeight = (title.height() + 1) / 2;
    for (const QRect& screen : screens) {
        const QRect onScreen = title & screen;
        if (onScreen.width() >= gripWidth && onScreen.height() >= gripHeight) return stored;
    }
    const QRect& primary = screens.front();
    return QPoint(primary.left() + std::max(0, (primary.width() - frame.width()) / 2),
                  primary.top() + std::max(0, (primary.height() - frame.height()) / 2));
}

QRect insideArea(QRect frame, QRect area) {
    // Shrunk first, so that neither clamp gets an upper bound below its lower one. QRect's right()
    // is left + width - 1, hence the + 1: in an area from 0 to 99, a frame 30 wide goes no further
    // right than 70.
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(primary->availableGeometry());
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary) areas.push_back(s->availableGeometry());
    }
    return areas;
}

}  // namespace platform::qt
