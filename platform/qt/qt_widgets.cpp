/*
 * Widgets that show the model's windows and hand what the person does to the WidgetInput, naming
 * the window by its handle. Drawn blocks are copied into the client area's image, and painting
 * only transfers that image to the screen. The top-level window reports closing, moving, resizing
 * and state changes, the last three only while its `syncing` flag is off, so that changes made
 * from the model do not come back as input. List items with tabs are painted by a delegate that
 * reads the tab stops from the model.
 */
#include "platform/qt/qt_widgets.h"

#include "platform/ui/frontend_model.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <cstdlib>
#include <algorithm>
#include <utility>

namespace platform::qt {

// The image is at least 1 by 1, since a QImage without area is null and cannot be painted on,
// while the widget and its hint keep the size asked for. A new QImage holds undefined pixels,
// hence the white fill.
ClientArea::ClientArea(WidgetInput& input, HWND hwnd, QSize size)
    : input_(input), hwnd_(hwnd), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    image_.fill(Qt::white);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hint_ = size;
    resize(size);
}

void ClientArea::copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                              std::size_t stride) {
    // The part of the block that lands on the image, found once rather than pixel by pixel.
    const int firstRow = std::max(0, -y), endRow = std::min(height, image_.height() - y);
    // With x = -3, a block 10 wide and an image 100 wide, columns 3 to 9 of the block land on 0 to
    // 6. A block wholly outside gives an empty range, and nothing is written.
    const int firstCol = std::max(0, -x), endCol = std::min(width, image_.width() - x);
    for (int row = firstRow; row < endRow; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y + row));
        const std::uint8_t* src = rgb + std::size_t(row) * stride;
        for (int col = firstCol; col < endCol; ++col) {
            const std::uint8_t* p = src + std::size_t(col) * 3;
            line[x + col] = qRgb(p[0], p[1], p[2]);
        }
    }
    // Only schedules a repaint; several blocks copied before the event loop runs can share one
    // paint.
    update(QRect(x, y, width, height));
}

void ClientArea::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Logical pixels are the model's; a high-density screen scales them by its whole factor,
    // and without smoothing every pixel stays a sharp block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The widget can be larger than the image, so the exposed area is cut to the pixels that
    // exist.
    const QRect r = e->rect() & QRect(QPoint(0, 0), image_.size());
    p.drawImage(r, image_, r);
    // The callback is emptied as it is handed over, so later paints do not repeat it. It runs from
    // the event loop, after this paint has returned, and not at all if the widget is gone by then.
    if (afterFirstPaint_) QTimer::singleShot(0, this, std::exchange(afterFirstPaint_, nullptr));
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    input_.clickedAt(hwnd_, e->position().toPoint(), e->modifiers(), false);
}

// Qt delivers the first click of a pair as an ordinary press, so the input gets a single click
// before this double one.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    input_.clickedAt(hwnd_, e->position().toPoint(), e->modifiers(), true);
}

void TopWindow::closeEvent(QCloseEvent* e) {
    e->ignore();  // the window procedure decides
    input_.closeAsked(hwnd_);
}

void TopWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (syncing || isMinimized() || !isVisible()) return;
    input_.moved(hwnd_, pos());
}

void TopWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    QWidget* area = centralWidget();
    if (syncing || !area || isMinimized() || !isVisible()) return;
    // The size of the central widget is reported, without the menu bar.
    input_.resized(hwnd_, area->size());
}

void TopWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || syncing) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        input_.maximised(hwnd_);
        return;
    }
    // Also reached when the window returns to its normal state; the input is then told false.
    input_.minimised(hwnd_, isMinimized());
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    input_.closeAsked(hwnd_);
}

// Draws an item's text in columns split at the tabs. The style paints background and selection
// with the text removed, then each column is drawn in its own cell. The stops are looked up at
// each paint, so a change shows with the next one; a list unknown to the model has none.
void TabbedItems::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QStringList columns = o.text.split('\t');
    o.text.clear();  // the frame and the selection as usual, the text below
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, view);

    const WindowObject* w = model::window(list_);
    const std::vector<int> none;
    const std::vector<int>& stops = w ? w->tabStops : none;
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &o, view);
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                      : QPalette::Text));
    painter->setClipRect(text);
    for (int i = 0; i < columns.size(); ++i) {
        // Column i starts at stop i - 1, or at 32 * i pixels where the list has no such stop; a
        // negative stop marks a right-aligned column. With stops 50 and -120, column 0 fills 0 to
        // 49, column 1 starts at 50, and column 2 ends at 119 with its cell beginning at 50.
        int stop = i == 0 ? 0 : (i - 1 < int(stops.size()) ? stops[i - 1] : 8 * 4 * i);
        const bool right = stop < 0;
        stop = std::abs(stop);
        // The column runs to the next stop (a right-aligned one: from the stop before).
        QRect cell = text;
        if (right) {
            const int before = i >= 2 && i - 2 < int(stops.size()) ? std::abs(stops[i - 2]) : 0;
            cell.setLeft(text.left() + before);
            cell.setRight(text.left() + stop - 1);
        } else {
            cell.setLeft(text.left() + stop);
            if (i < int(stops.size())) cell.setRight(text.left() + std::abs(stops[i]) - 1);
        }
        painter->drawText(cell, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft),
                          columns[i]);
    }
    painter->restore();
}

}  // namespace platform::qt
