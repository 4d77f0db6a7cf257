// The desktop's own widget style, with one picture made only when it is first drawn: the arrow
// of the menu bar's overflow button, shown when the menus do not fit the bar.
//
// The style reads that arrow from an image file of its resources, and to tell the file's
// format the toolkit loads every image plug-in it has (six libraries) while the first window's
// menu bar is made, about a millisecond before the window can be shown.
#pragma once

#include <QProxyStyle>

namespace platform::qt {

class PicturesOnDemandStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Puts the style over the application's current one, keeping its kind (the desktop's, or the
// one the user chose with -style or QT_STYLE_OVERRIDE); once, whatever the number of calls.
void usePicturesOnDemandStyle();

}  // namespace platform::qt
