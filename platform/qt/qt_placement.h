// Where windows open on the screens there are. A top-level window opens at its stored place
// while a person can still reach its title bar there (the place may come from another set of
// monitors); otherwise it opens centred on the primary screen. A window of the front end's own
// (the help window) opens inside the available area of a screen.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform::qt {

// The part of a title bar that a person must be able to grab: at least this wide, and at
// least half the title bar high, on one screen.
inline constexpr int kTitleGripWidth = 40;

// Where a frame of `frame` size, stored at `stored`, opens: there when a grip of its title bar
// (the top `titleHeight` rows) lies on one of `screens` (their available areas, the primary
// first); else centred on the primary, its top-left corner kept on it. `stored` when there is
// no screen.
QPoint reachablePlace(QPoint stored, QSize frame, int titleHeight, const QList<QRect>& screens);

// The frame moved into `area` and, where it is larger, shrunk to it.
QRect insideArea(QRect frame, QRect area);

// The available areas of the screens, the primary first.
QList<QRect> availableScreenAreas();

}  // namespace platform::qt
