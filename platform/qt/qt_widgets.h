// The widgets that show the model's windows: the client area of an application window, the
// top-level window around it, the dialog frame, and check boxes and radio buttons that take a
// click anywhere in their rectangle. They keep nothing of the model's: what the person does to
// them goes to a WidgetInput (the input translation, qt_input.h), which asks the model, and the
// mirror (qt_mirror.h) then shows the model's answer.
#pragma once

#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <QStyledItemDelegate>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/ui/frontend.h"

namespace platform::qt {

// What the person did to a widget, for the model to judge.
class WidgetInput {
  public:
    virtual ~WidgetInput() = default;

    // The controls' own signals: a button, check box or radio button clicked, an edit's text
    // typed, an item of a drop-down list chosen, a menu item chosen.
    virtual void clicked(HWND control) = 0;
    virtual void edited(HWND edit, const QString& text) = 0;
    virtual void chosen(HWND combo, int index) = 0;
    virtual void menuChosen(HWND window, UINT id) = 0;

    // The left button in a client area, once or twice.
    virtual void clickedAt(HWND window, QPoint at, Qt::KeyboardModifiers modifiers,
                           bool twice) = 0;

    // The frame of a top-level window or dialog: the close box, a move, a resize that gave
    // the client area that size, minimising and restoring, and a maximise (or full-screen)
    // request that a window manager carried out although the frame offers none.
    virtual void closeAsked(HWND window) = 0;
    virtual void moved(HWND window, QPoint to) = 0;
    virtual void resized(HWND window, QSize client) = 0;
    virtual void minimised(HWND window, bool minimised) = 0;
    virtual void maximised(HWND window) = 0;
};

// The items of a list box with tab stops (LBS_USETABSTOPS): each tab moves the text on to the
// list's next stop, a negative stop ending the text right there, as columns of a table.
class TabbedItems final : public QStyledItemDelegate {
  public:
    TabbedItems(HWND list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    HWND list_;
};

// The client area of an application window: what reached its screen contexts, kept at the
// model's size.
class ClientArea final : public QWidget, public ScreenSink {
  public:
    ClientArea(WidgetInput& input, HWND hwnd, QSize size);

    void copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                      std::size_t stride) override;
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return hint_; }
    void setHint(QSize size) {
        hint_ = size;
        updateGeometry();
    }
    QSize hint() const { return hint_; }
    // Runs `then` from the event loop once the first paint has reached the screen.
    void afterFirstPaint(std::function<void()> then) { afterFirstPaint_ = std::move(then); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    WidgetInput& input_;
    HWND hwnd_;
    QImage image_;
    QSize hint_;
    std::function<void()> afterFirstPaint_;
};

// A top-level application window: menu bar and client area. While `syncing`, its moves and
// resizes are the mirror's, not the person's.
class TopWindow final : public QMainWindow {
  public:
    TopWindow(WidgetInput& input, HWND hwnd) : input_(input), hwnd_(hwnd) {}
    bool syncing = false;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    WidgetInput& input_;
    HWND hwnd_;
};

// A modal dialog made from a template: the model decides when it ends.
class DialogWindow final : public QDialog {
  public:
    DialogWindow(WidgetInput& input, HWND hwnd, QWidget* parent)
        : QDialog(parent), input_(input), hwnd_(hwnd) {}

  protected:
    void reject() override {}  // Esc reaches the model as a key
    void closeEvent(QCloseEvent* e) override;

  private:
    WidgetInput& input_;
    HWND hwnd_;
};

// Check boxes and radio buttons that take a click anywhere in their rectangle, as the old
// platform's did, not only on the mark and the text.
template <class Button>
class WholeButton final : public Button {
  public:
    using Button::Button;

  protected:
    bool hitButton(const QPoint& p) const override { return this->rect().contains(p); }
};

}  // namespace platform::qt
