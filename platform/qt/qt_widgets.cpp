#include "platform/qt/qt_widgets.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace platform::qt {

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
    const int firstCol = std::max(0, -x), endCol = std::min(width, image_.width() - x);
    for (int row = firstRow; row < endRow; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y + row));
        const std::uint8_t* src = rgb + std::size_t(row) * stride;
        for (int col = firstCol; col < endCol; ++col) {
            const std::uint8_t* p = src + std::size_t(col) * 3;
            line[x + col] = qRgb(p[0], p[1], p[2]);
        }
    }
    update(QRect(x, y, width, height));
}

void ClientArea::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Logical pixels are the model's; a high-density screen scales them by its whole factor,
    // and without smoothing every pixel stays a sharp block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect r = e->rect() & QRect(QPoint(0, 0), image_.size());
    p.drawImage(r, image_, r);
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    input_.clickedAt(hwnd_, e->position().toPoint(), e->modifiers(), false);
}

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
    input_.resized(hwnd_, area->size());
}

void TopWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || syncing) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        input_.maximised(hwnd_);
        return;
    }
    input_.minimised(hwnd_, isMinimized());
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    input_.closeAsked(hwnd_);
}

}  // namespace platform::qt
