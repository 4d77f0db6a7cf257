// The model's windows, controls and menus mirrored into widgets.
//
// A widget is made for each window the model announces: a top-level window with its client
// area and menu bar, a dialog frame with its controls, a control of an application window. It
// then shows what the model holds, one kind of change at a time: the text and check state, the
// enabled state, the visibility, the geometry (for a top-level window: its place, its size
// limits, and a frame sized so that the client area gets the model's size), the list contents
// and selection, the focus, the font, and the menu items' states. The widgets' signals go to
// the WidgetInput and change nothing here: the next sync shows the model's answer.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/qt_widgets.h"
#include "platform/ui/frontend.h"
#include "platform/ui/window_object.h"

class QAction;

namespace platform::qt {

// True when the window's class is `name`, compared as the platform compares class names.
bool isClass(HWND h, std::string_view name);

class Mirror final : public QObject {
  public:
    // The input may still be under construction: it is first used when a widget is made.
    explicit Mirror(WidgetInput* input) : input_(*input) {}
    ~Mirror() override;  // deletes the widgets still shown
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    // The image shown for an icon resource (window icons and SS_ICON statics), or the way to
    // read it when it is first needed (loadIcons).
    void setIcon(std::string_view name, const QIcon& icon);
    void setIcon(std::string_view name, std::function<QIcon()> load);
    // Reads the icons not read yet: the first of them becomes the application's window icon
    // (of dialogs and message boxes) where it has none, and the application windows made
    // meanwhile get theirs.
    void loadIcons();

    // Makes the widget of a window the model announced. A child whose parent shows nothing
    // gets none.
    void create(HWND h);
    // The window is gone: its widget is hidden at once; a top-level one (a dialog's frame with
    // its controls) is deleted at once, a control with its window's or else from the event
    // loop.
    void destroy(HWND h);

    void sync(HWND h, WindowChange change);
    // The widget of the model's focus window takes the keyboard focus.
    void syncFocus();
    void syncMenu(HWND h);

    // The widget of a window or control, or null.
    QWidget* widget(HWND h) const;
    // The client area of an application window, or null.
    ClientArea* client(HWND h) const;
    // The window whose widget `o` is, or null.
    HWND hwndOf(const QObject* o) const;
    // True while widgets are set from the model: their signals then are not the person's.
    bool syncing() const { return syncing_; }

  private:
    struct Mapped {
        QPointer<QWidget> widget;
        HWND parent = nullptr;             // controls
        ClientArea* client = nullptr;      // application windows
        std::map<UINT, QAction*> actions;  // menu items by ID
        // The menu bar's popups. Not children of the window: a grab of it (the screenshot)
        // would lay out every item of every popup, which nobody has opened yet.
        std::vector<std::unique_ptr<QMenu>> popups;
        std::vector<std::pair<std::string, std::vector<UINT>>> menuShape;
    };

    QWidget* parentWidgetFor(HWND h);
    QWidget* makeControl(HWND h, QWidget* parent);
    void makeTopWindow(HWND h);
    void makeDialog(HWND h);

    void syncAll(HWND h);
    void syncText(HWND h, const WindowObject& w, QWidget* q);
    void syncEnabled(HWND h, const WindowObject& w, QWidget* q);
    void syncVisible(HWND h, const WindowObject& w, QWidget* q);
    void syncGeometry(HWND h, const WindowObject& w, QWidget* q);
    void placeTopWindow(HWND h, const WindowObject& w, TopWindow* top);
    void syncContent(const WindowObject& w, QWidget* q);
    void syncFont(HWND h, const WindowObject& w, QWidget* q);
    void setWindowIcon(HWND h, QWidget* top);

    WidgetInput& input_;
    std::map<HWND, Mapped> windows_;
    std::map<std::string, QIcon> icons_;
    std::map<std::string, std::function<QIcon()>> iconLoads_;
    bool syncing_ = false;
};

}  // namespace platform::qt
