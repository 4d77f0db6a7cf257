#include "platform/qt/qt_mirror.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/qt/font_configuration.h"
#include "platform/qt/qt_placement.h"
#include "platform/qt/qt_text.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/menu.h"
#include "platform/ui/system.h"
#include "platform/ui/window.h"

namespace platform::qt {

namespace {

QRect qrect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QSize clientSize(HWND h) {
    RECT client{};
    GetClientRect(h, &client);
    return QSize(client.right, client.bottom);
}

// Sizes the window so that its client area gets the model's size.
void fitClient(TopWindow* top, ClientArea* client, QSize size) {
    if (client->size() == size && top->isVisible()) return;
    // Callers that are syncing already stay so after it.
    const QScopedValueRollback<bool> syncing(top->syncing, true);
    top->resize(top->sizeHint());
    if (const QSize now = client->size(); now != size && now.isValid()) {
        top->resize(top->size() + (size - now));
    }
}

// The frame of a top-level window as its style asks: a title bar, a close box with the system
// menu, and the minimise and maximise boxes only where the style has them.
Qt::WindowFlags frameFlags(DWORD style) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The size limits as the window procedure answers them.
MINMAXINFO limitsOf(HWND h) {
    MINMAXINFO info{};
    info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.ptMaxTrackSize = info.ptMaxSize;
    info.ptMinTrackSize = POINT{112, 27};
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// Sizes the frame so that the client area gets the model's size, and gives the frame itself
// the size limits of the window procedure: the window manager reads them from the top-level
// window (WM_NORMAL_HINTS on X11), and a window whose limits are equal keeps its one size,
// with neither a resize handle nor a maximise box.
void fitFrame(HWND h, TopWindow* top, ClientArea* area) {
    const QScopedValueRollback<bool> syncing(top->syncing, true);
    const MINMAXINFO limits = limitsOf(h);
    const RECT in = model::nonClientInsets(h);
    const QSize maxClient(std::max(0, int(limits.ptMaxTrackSize.x) - in.left - in.right),
                          std::max(0, int(limits.ptMaxTrackSize.y) - in.top - in.bottom));
    const QSize minClient =
        QSize(std::max(0, int(limits.ptMinTrackSize.x) - in.left - in.right),
              std::max(0, int(limits.ptMinTrackSize.y) - in.top - in.bottom))
            .boundedTo(maxClient);
    const QSize size = clientSize(h);
    // The old limits must not hold the frame while it takes the new size. They are left as
    // they are when they admit it: each change of a shown window's limits goes to the window
    // manager, and to a platform without one only as the plug-in's warning that it cannot.
    const QSize frame = size + (top->size() - area->size());
    const QSize oldMin = top->minimumSize(), oldMax = top->maximumSize();
    if (frame.width() < oldMin.width() || frame.height() < oldMin.height() ||
        frame.width() > oldMax.width() || frame.height() > oldMax.height()) {
        top->setMinimumSize(0, 0);
        top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    area->setMaximumSize(maxClient);
    area->setMinimumSize(minClient);
    area->setHint(size);
    fitClient(top, area, size);
    const QSize around = top->size() - size;  // the menu bar
    top->setMinimumSize(minClient + around);
    top->setMaximumSize(maxClient + around);
}

}  // namespace

bool isClass(HWND h, std::string_view name) {
    std::string_view c = model::className(h);
    return c.size() == name.size() &&
           std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

Mirror::~Mirror() {
    for (auto& [h, m] : windows_) {
        if (m.widget && !m.widget->parentWidget()) delete m.widget;
    }
}

void Mirror::setIcon(std::string_view name, const QIcon& icon) {
    icons_[std::string(name)] = icon;
}

void Mirror::setIcon(std::string_view name, std::function<QIcon()> load) {
    iconLoads_[std::string(name)] = std::move(load);
}

void Mirror::loadIcons() {
    if (iconLoads_.empty()) return;
    for (auto& [name, load] : std::exchange(iconLoads_, {})) {
        const QIcon icon = load();
        icons_[name] = icon;
        if (QGuiApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
    }
    for (const auto& [h, m] : windows_) {
        if (m.client && m.widget) setWindowIcon(h, m.widget);
    }
}

void Mirror::setWindowIcon(HWND h, QWidget* top) {
    const WindowObject* w = model::window(h);
    if (!w || !w->windowClass || !w->windowClass->icon) return;
    auto it = icons_.find(w->windowClass->icon->name);
    if (it != icons_.end()) top->setWindowIcon(it->second);
}

QWidget* Mirror::widget(HWND h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second.widget.data();
}

ClientArea* Mirror::client(HWND h) const {
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second.client;
}

HWND Mirror::hwndOf(const QObject* o) const {
    for (const auto& [h, m] : windows_) {
        if (m.widget == o) return h;
    }
    return nullptr;
}

// Making ------------------------------------------------------------------------------------

void Mirror::create(HWND h) {
    if (!model::window(h)) return;
    // An application window waits for the fonts only once its menus are made (makeTopWindow).
    if (!model::isTopLevel(h) || model::isDialog(h)) awaitFontConfiguration();
    if (model::isDialog(h)) {
        loadIcons();  // the dialog's frame shows the application's icon
        makeDialog(h);
    } else if (model::isTopLevel(h)) {
        makeTopWindow(h);
    } else if (QWidget* parent = parentWidgetFor(h)) {
        QWidget* made = makeControl(h, parent);
        // Buttons of application windows leave the keyboard with the window, so that its
        // accelerators keep working after a click.
        made->setFocusPolicy(Qt::NoFocus);
        sync(h, WindowChange::Font);
    }
}

void Mirror::destroy(HWND h) {
    auto it = windows_.find(h);
    if (it == windows_.end()) return;
    QPointer<QWidget> w = it->second.widget;
    const WindowObject* parent = model::window(it->second.parent);
    // The popups go after the window, so that its menu bar is not laid out again for each.
    const auto popups = std::move(it->second.popups);
    windows_.erase(it);
    if (!w) return;
    w->hide();
    if (w->isWindow()) {
        // A dialog frame or a top-level window goes at once, with every widget in it: a pass
        // that opens one dialog after another (the start-up's new hosts) runs no event loop
        // that would delete them later. The model destroys these windows only from its own
        // code, never from inside one of their widgets' signals.
        delete w.data();
    } else if (!(parent && parent->destroying)) {
        // A control destroyed alone may be inside its own signal: it goes once that returned.
        // One whose window is going goes with that window's widget.
        w->deleteLater();
    }
}

QWidget* Mirror::parentWidgetFor(HWND h) {
    const WindowObject* w = model::window(h);
    if (!w || !w->parent) return nullptr;
    auto it = windows_.find(w->parent);
    if (it == windows_.end()) return nullptr;
    return it->second.client ? it->second.client : it->second.widget.data();
}

QWidget* Mirror::makeControl(HWND h, QWidget* parent) {
    const WindowObject* w = model::window(h);
    QWidget* made = nullptr;
    if (isClass(h, "BUTTON")) {
        DWORD type = model::buttonType(h);
        if (type == BS_GROUPBOX) {
            auto* g = new QGroupBox(parent);
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            made = g;
        } else if (type == BS_AUTOCHECKBOX) {
            auto* c = new WholeButton<QCheckBox>(parent);
            connect(c, &QCheckBox::clicked, this, [this, h] { input_.clicked(h); });
            made = c;
        } else if (type == BS_AUTORADIOBUTTON) {
            auto* r = new WholeButton<QRadioButton>(parent);
            r->setAutoExclusive(false);  // the model unchecks the others
            connect(r, &QRadioButton::clicked, this, [this, h] { input_.clicked(h); });
            made = r;
        } else {
            auto* b = new QPushButton(parent);
            // In a dialog the push button with the focus is the one Enter presses (the
            // model's dialog manager decides), so it takes the default look while it has it.
            b->setAutoDefault(qobject_cast<QDialog*>(parent->window()) != nullptr);
            b->setDefault(type == BS_DEFPUSHBUTTON);
            connect(b, &QPushButton::clicked, this, [this, h] { input_.clicked(h); });
            made = b;
        }
    } else if (isClass(h, "STATIC")) {
        DWORD kind = w->style & SS_TYPEMASK;
        if (kind == SS_BLACKFRAME) {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::Box);
            f->setStyleSheet("QFrame { border: 1px solid black; }");
            made = f;
        } else {
            auto* l = new QLabel(parent);
            l->setTextFormat(kind == SS_ICON ? Qt::PlainText : Qt::RichText);
            Qt::Alignment a = Qt::AlignTop;
            a |= kind == SS_RIGHT    ? Qt::AlignRight
                 : kind == SS_CENTER ? Qt::AlignHCenter
                                     : Qt::AlignLeft;
            l->setAlignment(a);
            l->setWordWrap(kind != SS_ICON);
            made = l;
        }
    } else if (isClass(h, "EDIT")) {
        auto* e = new QLineEdit(parent);
        if (w->style & ES_RIGHT) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(e, &QLineEdit::textEdited, this,
                [this, h](const QString& t) { input_.edited(h, t); });
        made = e;
    } else if (isClass(h, "LISTBOX")) {
        auto* l = new QListWidget(parent);
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        if (w->style & LBS_USETABSTOPS) {
            l->setItemDelegate(new TabbedItems(h, l));
            l->setUniformItemSizes(true);  // long lists of one-line rows
        }
        l->setVerticalScrollBarPolicy((w->style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAsNeeded);
        made = l;
    } else if (isClass(h, "COMBOBOX")) {
        auto* c = new QComboBox(parent);
        connect(c, &QComboBox::activated, this, [this, h](int index) { input_.chosen(h, index); });
        made = c;
    } else {
        made = new QWidget(parent);
    }
    windows_[h].widget = made;
    windows_[h].parent = w->parent;
    syncAll(h);
    return made;
}

void Mirror::makeTopWindow(HWND h) {
    const WindowObject* w = model::window(h);
    auto* top = new TopWindow(input_, h);
    top->setWindowFlags(frameFlags(w->style));
    auto* area = new ClientArea(input_, h, clientSize(h));
    top->setCentralWidget(area);
    Mapped& m = windows_[h];
    m.widget = top;
    m.client = area;
    setWindowIcon(h, top);
    syncMenu(h);
    awaitFontConfiguration();  // the frame is fitted to the height of the menu bar's text
    syncAll(h);
}

void Mirror::makeDialog(HWND h) {
    const WindowObject* w = model::window(h);
    QWidget* owner = widget(w->owner);
    auto* dlg = new DialogWindow(input_, h, owner);
    dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                        Qt::CustomizeWindowHint);
    // Modal to its owner only, as the owner is disabled on the old platform: the help window,
    // a program of its own there, stays usable beside an open dialog.
    dlg->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    dlg->setFont(dialogFont(fromSjis(w->fontName), w->fontPointSize));
    windows_[h].widget = dlg;
    std::vector<QWidget*> groups;
    for (HWND c : w->children) {
        QWidget* cw = makeControl(c, dlg);
        if (model::buttonType(c) == BS_GROUPBOX && isClass(c, "BUTTON")) groups.push_back(cw);
    }
    for (QWidget* g : groups) g->lower();
    syncAll(h);
}

// Mirroring the model -----------------------------------------------------------------------

void Mirror::syncAll(HWND h) {
    for (WindowChange c : {WindowChange::Geometry, WindowChange::Text, WindowChange::Enabled,
                           WindowChange::Content, WindowChange::Font}) {
        sync(h, c);
    }
    const WindowObject* w = model::window(h);
    if (w && !model::isTopLevel(h)) {
        if (QWidget* q = widget(h)) q->setVisible(w->style & WS_VISIBLE);
    }
}

void Mirror::sync(HWND h, WindowChange change) {
    const WindowObject* w = model::window(h);
    QWidget* q = widget(h);
    if (!w || !q) return;
    QSignalBlocker block(q);
    syncing_ = true;
    switch (change) {
        case WindowChange::Text: syncText(h, *w, q); break;
        case WindowChange::Enabled: syncEnabled(h, *w, q); break;
        case WindowChange::Visible: syncVisible(h, *w, q); break;
        case WindowChange::Geometry: syncGeometry(h, *w, q); break;
        case WindowChange::Content: syncContent(*w, q); break;
        case WindowChange::Focus: syncFocus(); break;
        case WindowChange::Font: syncFont(h, *w, q); break;
    }
    syncing_ = false;
}

void Mirror::syncText(HWND h, const WindowObject& w, QWidget* q) {
    const QString text = fromSjis(w.text);
    if (model::isTopLevel(h)) {
        q->setWindowTitle(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(q)) {
        b->setText(text);
        if (b->isCheckable()) {  // check boxes and radio buttons
            b->setChecked(w.checkState == BST_CHECKED);
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(q)) {
        g->setTitle(text);
    } else if (auto* l = qobject_cast<QLabel*>(q)) {
        if ((w.style & SS_TYPEMASK) == SS_ICON) {
            loadIcons();
            auto it = icons_.find(w.text);
            if (it != icons_.end()) l->setPixmap(it->second.pixmap(32, 32));
        } else {
            l->setText(labelHtml(text, !(w.style & SS_NOPREFIX)));
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(q)) {
        if (e->text() != text) e->setText(text);
    }
}

void Mirror::syncEnabled(HWND h, const WindowObject& w, QWidget* q) {
    // A disabled top-level window keeps its look and only refuses input: the model refuses it,
    // and while one of its dialogs is open Qt's window modality keeps the person's input from
    // it. Disabling its widgets would grey its menu and push buttons under the dialog.
    if (!model::isTopLevel(h)) q->setEnabled(!(w.style & WS_DISABLED));
}

void Mirror::syncVisible(HWND h, const WindowObject& w, QWidget* q) {
    if (!model::isTopLevel(h)) {
        q->setVisible(w.style & WS_VISIBLE);
        return;
    }
    if (model::isDialog(h)) return;  // shown by the modal loop
    auto* top = static_cast<TopWindow*>(q);
    top->syncing = true;
    if (!(w.style & WS_VISIBLE)) {
        q->hide();
    } else if (w.style & WS_MINIMIZE) {
        q->showMinimized();
    } else {
        if (q->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
            q->showNormal();
        } else {
            q->show();
        }
        fitFrame(h, top, windows_[h].client);
    }
    top->syncing = false;
    // A place other than the model's was chosen before showing: it is the window's place now.
    const bool shownNormal = (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE);
    if (shownNormal && q->pos() != QPoint(w.rect.left, w.rect.top)) input_.moved(h, q->pos());
}

void Mirror::syncGeometry(HWND h, const WindowObject& w, QWidget* q) {
    if (!model::isTopLevel(h)) {
        QRect r = qrect(w.rect);
        // A drop-down list's rectangle includes the list it drops; closed, it is one line.
        if (auto* combo = qobject_cast<QComboBox*>(q)) {
            r.setHeight(std::min(r.height(), combo->sizeHint().height()));
        }
        q->setGeometry(r);
        return;
    }
    if (model::isDialog(h)) {
        q->setFixedSize(clientSize(h));
        q->move(w.rect.left, w.rect.top);
        return;
    }
    if (w.style & WS_MINIMIZE) return;
    placeTopWindow(h, w, static_cast<TopWindow*>(q));
}

// The frame of an application window: the size limits the window procedure gives, a client
// area of the model's size, and the model's place; until it is first shown, a place from
// which its title bar cannot be reached (another set of monitors) becomes the centre of the
// primary screen, which the model hears of once the window shows.
void Mirror::placeTopWindow(HWND h, const WindowObject& w, TopWindow* top) {
    top->syncing = true;
    fitFrame(h, top, windows_[h].client);
    QPoint at(w.rect.left, w.rect.top);
    if (!top->isVisible()) {
        const RECT in = model::nonClientInsets(h);
        const int titleHeight = in.top - (GetMenu(h) ? GetSystemMetrics(SM_CYMENU) : 0);
        at = reachablePlace(at, QSize(w.rect.right - w.rect.left, w.rect.bottom - w.rect.top),
                            titleHeight, availableScreenAreas());
    }
    if (top->pos() != at) top->move(at);
    top->syncing = false;
}

void Mirror::syncContent(const WindowObject& w, QWidget* q) {
    if (auto* l = qobject_cast<QListWidget*>(q)) {
        const bool multi = w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
        if (l->count() != int(w.list.items.size())) l->clear();
        for (std::size_t i = 0; i < w.list.items.size(); ++i) {
            const QString text = fromSjis(w.list.items[i].text);
            QListWidgetItem* item = l->item(int(i));
            if (!item) item = new QListWidgetItem(text, l);
            if (item->text() != text) item->setText(text);
            bool selected = multi ? w.list.items[i].selected : int(i) == w.list.current;
            item->setSelected(selected);
        }
        l->viewport()->update();  // the tab stops may have changed
        int caret = w.list.caret >= 0 ? w.list.caret : w.list.current;
        if (caret >= 0 && caret < l->count()) {
            l->setCurrentRow(caret, QItemSelectionModel::NoUpdate);
            l->scrollToItem(l->item(caret));
        }
    } else if (auto* c = qobject_cast<QComboBox*>(q)) {
        bool same = c->count() == int(w.list.items.size());
        for (int i = 0; same && i < c->count(); ++i) {
            same = c->itemText(i) == fromSjis(w.list.items[std::size_t(i)].text);
        }
        if (!same) {
            c->clear();
            for (const ListItem& item : w.list.items) c->addItem(fromSjis(item.text));
        }
        c->setCurrentIndex(w.list.current);
    } else if (auto* e = qobject_cast<QLineEdit*>(q)) {
        // Byte offsets of the model become character offsets.
        std::string before(w.text.substr(0, std::min<std::size_t>(w.text.size(), w.selStart)));
        std::string upTo(w.text.substr(0, std::min<std::size_t>(w.text.size(), w.selEnd)));
        int a = int(fromSjis(before).size()), b = int(fromSjis(upTo).size());
        if (b > a) {
            e->setSelection(a, b - a);
        } else {
            e->setCursorPosition(a);
        }
    }
}

void Mirror::syncFont(HWND h, const WindowObject& w, QWidget* q) {
    if (model::isTopLevel(h) || model::isDialog(w.parent)) return;  // dialogs: the template's
    QFont f = systemFont();
    if (w.font) f = QFont("IPAGothic"), f.setPixelSize(16);
    q->setFont(f);
}

void Mirror::syncFocus() {
    HWND f = GetFocus();
    QWidget* q = widget(f);
    if (!q) return;
    if (ClientArea* area = client(f)) q = area;
    if (q->hasFocus()) return;
    syncing_ = true;
    q->setFocus(Qt::TabFocusReason);  // an edit that gets the focus shows its text selected
    syncing_ = false;
}

void Mirror::syncMenu(HWND h) {
    auto* top = qobject_cast<QMainWindow*>(widget(h));
    HMENU menu = GetMenu(h);
    if (!top) return;
    Mapped& m = windows_[h];
    if (!menu) {
        top->menuBar()->hide();
        return;
    }
    std::vector<std::pair<std::string, std::vector<UINT>>> shape;
    for (const MenuPopup& p : menu->popups) {
        shape.emplace_back(p.text, std::vector<UINT>{});
        for (const MenuItem& i : p.items) shape.back().second.push_back(i.separator ? 0 : i.id);
    }
    if (shape != m.menuShape) {
        top->menuBar()->clear();
        m.actions.clear();
        m.popups.clear();
        for (const MenuPopup& p : menu->popups) {
            QMenu* popup = m.popups.emplace_back(std::make_unique<QMenu>(fromSjis(p.text))).get();
            top->menuBar()->addMenu(popup);
            for (const MenuItem& i : p.items) {
                if (i.separator) {
                    popup->addSeparator();
                    continue;
                }
                QString text = fromSjis(i.text);
                // The shortcut is only shown: the program's accelerator table acts on it.
                if (!i.shortcut.empty()) text += '\t' + fromSjis(i.shortcut);
                QAction* a = popup->addAction(text);
                const UINT id = i.id;
                connect(a, &QAction::triggered, this, [this, h, id] { input_.menuChosen(h, id); });
                m.actions[id] = a;
            }
        }
        m.menuShape = shape;
    }
    for (const MenuPopup& p : menu->popups) {
        for (const MenuItem& i : p.items) {
            if (i.separator) continue;
            QAction* a = m.actions[i.id];
            a->setCheckable(i.state & MF_CHECKED);
            a->setChecked(i.state & MF_CHECKED);
            // Disabled but not greyed: drawn as usual, and the model refuses the choice.
            a->setEnabled(!(i.state & MF_GRAYED));
        }
    }
}

}  // namespace platform::qt
