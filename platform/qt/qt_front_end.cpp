#include "platform/qt/qt_front_end.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/qt/help_window.h"
#include "platform/sjis.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/system.h"
#include "platform/ui/window.h"

namespace platform::qt {

namespace {

// Virtual keys that the model knows by number; named here so as not to depend on which of them
// the model names itself.
constexpr UINT kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25,
               kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E;

UINT virtualKey(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return UINT('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return UINT('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + UINT(k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_PageUp: return kVkPrior;
        case Qt::Key_PageDown: return kVkNext;
        case Qt::Key_End: return kVkEnd;
        case Qt::Key_Home: return kVkHome;
        case Qt::Key_Left: return kVkLeft;
        case Qt::Key_Up: return kVkUp;
        case Qt::Key_Right: return kVkRight;
        case Qt::Key_Down: return kVkDown;
        case Qt::Key_Insert: return kVkInsert;
        case Qt::Key_Delete: return kVkDelete;
        default: return 0;
    }
}

unsigned modifiersOf(Qt::KeyboardModifiers m, bool backtab = false) {
    unsigned out = ModNone;
    if ((m & Qt::ShiftModifier) || backtab) out |= ModShift;
    if (m & Qt::ControlModifier) out |= ModControl;
    if (m & Qt::AltModifier) out |= ModAlt;
    return out;
}

// The Japanese faces of the old system, by the free faces installed beside the program.
QString faceFor(const QString& name) {
    if (name.contains(QString::fromUtf8("明朝"))) {
        return name.contains(QString::fromUtf8("Ｐ")) ? "IPAPMincho" : "IPAMincho";
    }
    if (name.contains(QString::fromUtf8("ゴシック")) && !name.contains(QString::fromUtf8("Ｐ"))) {
        return "IPAGothic";
    }
    return "IPAPGothic";
}

QFont dialogFont(const QString& name, int pointSize) {
    QFont f(faceFor(name));
    f.setPointSize(pointSize > 0 ? pointSize : 9);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

// The system font of buttons and boxes in the main window.
QFont systemFont() {
    QFont f("IPAGothic");
    f.setPixelSize(12);
    return f;
}

// A label text with '&' marks as rich text with the mnemonic underlined.
QString labelHtml(const QString& text, bool prefix) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (prefix && c == '&' && i + 1 < text.size()) {
            QChar next = text[++i];
            if (next == '&') {
                out += "&amp;";
            } else {
                out += "<u>" + QString(next).toHtmlEscaped() + "</u>";
            }
            continue;
        }
        if (c == '\n') {
            out += "<br>";
        } else if (c == ' ') {
            out += "&nbsp;";
        } else {
            out += QString(c).toHtmlEscaped();
        }
    }
    return out;
}

QRect qrect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::string_view cls(HWND h) {
    return model::className(h);
}

bool isClass(HWND h, std::string_view name) {
    std::string_view c = cls(h);
    return c.size() == name.size() &&
           std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

// Check boxes and radio buttons that take a click anywhere in their rectangle, as the old
// platform's did, not only on the mark and the text.
template <class Button>
class WholeButton final : public Button {
  public:
    using Button::Button;

  protected:
    bool hitButton(const QPoint& p) const override { return this->rect().contains(p); }
};

}  // namespace

// The client area of an application window: what reached its screen contexts.
class ClientArea final : public QWidget, public ScreenSink {
  public:
    ClientArea(QtFrontEnd::Impl& impl, HWND hwnd, QSize size);
    void copyToScreen(int x, int y, int width, int height, const std::uint8_t* rgb,
                      std::size_t stride) override {
        for (int row = 0; row < height; ++row) {
            int py = y + row;
            if (py < 0 || py >= image_.height()) continue;
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(py));
            const std::uint8_t* src = rgb + std::size_t(row) * stride;
            for (int col = 0; col < width; ++col) {
                int px = x + col;
                if (px < 0 || px >= image_.width()) continue;
                const std::uint8_t* p = src + std::size_t(col) * 3;
                line[px] = qRgb(p[0], p[1], p[2]);
            }
        }
        update(QRect(x, y, width, height));
    }
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return hint_; }
    void setHint(QSize size) {
        hint_ = size;
        updateGeometry();
    }
    QSize hint() const { return hint_; }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // Logical pixels are the model's; a high-density screen scales them by its whole
        // factor, and without smoothing every pixel stays a sharp block.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect r = e->rect() & QRect(QPoint(0, 0), image_.size());
        p.drawImage(r, image_, r);
    }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    QtFrontEnd::Impl& impl_;
    HWND hwnd_;
    QImage image_;
    QSize hint_;
};

// A top-level application window: menu bar and client area.
class TopWindow final : public QMainWindow {
  public:
    TopWindow(QtFrontEnd::Impl& impl, HWND hwnd) : impl_(impl), hwnd_(hwnd) {}
    bool syncing = false;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QtFrontEnd::Impl& impl_;
    HWND hwnd_;
};

// A modal dialog made from a template: the model decides when it ends.
class DialogWindow final : public QDialog {
  public:
    DialogWindow(QtFrontEnd::Impl& impl, HWND hwnd, QWidget* parent)
        : QDialog(parent), impl_(impl), hwnd_(hwnd) {}

  protected:
    void reject() override {}  // Esc reaches the model as a key
    void closeEvent(QCloseEvent* e) override;

  private:
    QtFrontEnd::Impl& impl_;
    HWND hwnd_;
};

struct QtFrontEnd::Impl : public QObject {
    struct Mapped {
        QPointer<QWidget> widget;
        ClientArea* client = nullptr;  // application windows
        std::map<UINT, QAction*> actions;  // menu items by ID
        std::vector<std::pair<std::string, std::vector<UINT>>> menuShape;
    };

    std::map<HWND, Mapped> windows;
    std::map<std::string, QIcon> icons;
    std::map<HWND, QEventLoop*> modalLoops;
    std::map<int, QSocketNotifier*> notifiers;
    QEventLoop* waitLoop = nullptr;
    int modalDepth = 0;
    bool pumpScheduled = false;
    bool inputPending = false;
    bool waitCursor = false;
    std::filesystem::path helpFolder;
    QPointer<HelpWindow> help;
    std::filesystem::path screenshotFile;
    bool screenshotPending = false;
    bool screenshotDone = false;
    bool syncingWidgets = false;

    // The application-wide filter sees the events of every widget, the controls' included.
    Impl() { qApp->installEventFilter(this); }
    ~Impl() override {
        qApp->removeEventFilter(this);
        for (auto& [h, m] : windows) {
            if (m.widget && !m.widget->parentWidget()) delete m.widget;
        }
    }

    QWidget* widget(HWND h) const {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second.widget.data();
    }

    HWND hwndOf(const QObject* o) const {
        for (const auto& [h, m] : windows) {
            if (m.widget == o) return h;
        }
        return nullptr;
    }

    // What the person did reached the model: have it handled soon.
    void inputDone() {
        inputPending = true;
        schedulePump();
    }

    void schedulePump() {
        if (waitLoop && modalDepth == 0) waitLoop->quit();
        if (pumpScheduled) return;
        pumpScheduled = true;
        QTimer::singleShot(0, this, [this] {
            pumpScheduled = false;
            if (modalDepth > 0) {
                input::pumpPostedMessages();
            } else if (waitLoop) {
                waitLoop->quit();
            }
        });
    }

    // Widgets -------------------------------------------------------------------------------

    QWidget* parentWidgetFor(HWND h) {
        const WindowObject* w = model::window(h);
        if (!w || !w->parent) return nullptr;
        auto it = windows.find(w->parent);
        if (it == windows.end()) return nullptr;
        return it->second.client ? it->second.client : it->second.widget.data();
    }

    QWidget* makeControl(HWND h, QWidget* parent) {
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
                connect(c, &QCheckBox::clicked, this, [this, h] { clicked(h); });
                made = c;
            } else if (type == BS_AUTORADIOBUTTON) {
                auto* r = new WholeButton<QRadioButton>(parent);
                r->setAutoExclusive(false);  // the model unchecks the others
                connect(r, &QRadioButton::clicked, this, [this, h] { clicked(h); });
                made = r;
            } else {
                auto* b = new QPushButton(parent);
                // In a dialog the push button with the focus is the one Enter presses (the
                // model's dialog manager decides), so it takes the default look while it has it.
                b->setAutoDefault(qobject_cast<QDialog*>(parent->window()) != nullptr);
                b->setDefault(type == BS_DEFPUSHBUTTON);
                connect(b, &QPushButton::clicked, this, [this, h] { clicked(h); });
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
            connect(e, &QLineEdit::textEdited, this, [this, h](const QString& t) { edited(h, t); });
            made = e;
        } else if (isClass(h, "LISTBOX")) {
            auto* l = new QListWidget(parent);
            l->setSelectionMode(QAbstractItemView::MultiSelection);
            l->setVerticalScrollBarPolicy((w->style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                            : Qt::ScrollBarAsNeeded);
            made = l;
        } else if (isClass(h, "COMBOBOX")) {
            auto* c = new QComboBox(parent);
            connect(c, &QComboBox::activated, this, [this, h](int index) {
                input::chooseComboItem(h, index);
                inputDone();
                sync(h, WindowChange::Content);
            });
            made = c;
        } else {
            made = new QWidget(parent);
        }
        windows[h].widget = made;
        syncAll(h);
        return made;
    }

    void clicked(HWND h) {
        if (syncingWidgets) return;
        input::click(h);
        inputDone();
        // The widget toggled itself; show the model's state again.
        if (model::window(h)) sync(h, WindowChange::Text);
    }

    void edited(HWND h, const QString& text) {
        std::string bytes;
        if (!toSjis(text, bytes) || !input::typeText(h, bytes)) {
            sync(h, WindowChange::Text);
            return;
        }
        inputDone();
    }

    void makeTopWindow(HWND h) {
        const WindowObject* w = model::window(h);
        auto* top = new TopWindow(*this, h);
        RECT client{};
        GetClientRect(h, &client);
        auto* area = new ClientArea(*this, h, QSize(client.right, client.bottom));
        top->setCentralWidget(area);
        Mapped& m = windows[h];
        m.widget = top;
        m.client = area;
        if (w->windowClass && w->windowClass->icon) {
            auto it = icons.find(w->windowClass->icon->name);
            if (it != icons.end()) top->setWindowIcon(it->second);
        }
        syncMenu(h);
        syncAll(h);
    }

    void makeDialog(HWND h) {
        const WindowObject* w = model::window(h);
        QWidget* owner = widget(w->owner);
        auto* dlg = new DialogWindow(*this, h, owner);
        dlg->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::CustomizeWindowHint);
        // Modal to its owner only, as the owner is disabled on the old platform: the help
        // window, a program of its own there, stays usable beside an open dialog.
        dlg->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
        dlg->setFont(dialogFont(fromSjis(w->fontName), w->fontPointSize));
        windows[h].widget = dlg;
        std::vector<QWidget*> groups;
        for (HWND c : w->children) {
            QWidget* cw = makeControl(c, dlg);
            if (model::buttonType(c) == BS_GROUPBOX && isClass(c, "BUTTON")) groups.push_back(cw);
        }
        for (QWidget* g : groups) g->lower();
        syncAll(h);
    }

    // Mirroring the model ------------------------------------------------------------------

    void syncAll(HWND h) {
        for (WindowChange c : {WindowChange::Geometry, WindowChange::Text, WindowChange::Enabled,
                               WindowChange::Content, WindowChange::Font}) {
            sync(h, c);
        }
        const WindowObject* w = model::window(h);
        if (w && !model::isTopLevel(h)) {
            if (QWidget* q = widget(h)) q->setVisible(w->style & WS_VISIBLE);
        }
    }

    void sync(HWND h, WindowChange change) {
        const WindowObject* w = model::window(h);
        QWidget* q = widget(h);
        if (!w || !q) return;
        QSignalBlocker block(q);
        syncingWidgets = true;
        switch (change) {
            case WindowChange::Text: syncText(h, *w, q); break;
            case WindowChange::Enabled:
                if (model::isTopLevel(h)) {
                    // Not the window itself: Qt would disable the dialogs it owns with it.
                    for (QObject* c : q->children()) {
                        auto* cw = qobject_cast<QWidget*>(c);
                        if (cw && !cw->isWindow()) cw->setEnabled(!(w->style & WS_DISABLED));
                    }
                } else {
                    q->setEnabled(!(w->style & WS_DISABLED));
                }
                break;
            case WindowChange::Visible: syncVisible(h, *w, q); break;
            case WindowChange::Geometry: syncGeometry(h, *w, q); break;
            case WindowChange::Content: syncContent(h, *w, q); break;
            case WindowChange::Focus: syncFocus(); break;
            case WindowChange::Font:
                if (model::isTopLevel(h)) break;
                if (!model::isDialog(w->parent)) {
                    QFont f = systemFont();
                    if (w->font) f = QFont("IPAGothic"), f.setPixelSize(16);
                    q->setFont(f);
                }
                break;
        }
        syncingWidgets = false;
    }

    void syncText(HWND h, const WindowObject& w, QWidget* q) {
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
                auto it = icons.find(w.text);
                if (it != icons.end()) l->setPixmap(it->second.pixmap(32, 32));
            } else {
                l->setText(labelHtml(text, !(w.style & SS_NOPREFIX)));
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(q)) {
            if (e->text() != text) e->setText(text);
        }
    }

    void syncVisible(HWND h, const WindowObject& w, QWidget* q) {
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
            if (q->isMinimized()) q->showNormal(); else q->show();
            RECT client{};
            GetClientRect(h, &client);
            fitClient(top, windows[h].client, QSize(client.right, client.bottom));
        }
        top->syncing = false;
    }

    void syncGeometry(HWND h, const WindowObject& w, QWidget* q) {
        if (!model::isTopLevel(h)) {
            QRect r = qrect(w.rect);
            // A drop-down list's rectangle includes the list it drops; closed, it is one line.
            if (auto* combo = qobject_cast<QComboBox*>(q)) {
                r.setHeight(std::min(r.height(), combo->sizeHint().height()));
            }
            q->setGeometry(r);
            return;
        }
        RECT client{};
        GetClientRect(h, &client);
        if (model::isDialog(h)) {
            q->setFixedSize(client.right, client.bottom);
            q->move(w.rect.left, w.rect.top);
            return;
        }
        if (w.style & WS_MINIMIZE) return;
        auto* top = static_cast<TopWindow*>(q);
        top->syncing = true;
        Mapped& m = windows[h];
        const MINMAXINFO limits = limitsOf(h);
        const RECT in = model::nonClientInsets(h);
        QSize maxClient(std::max(0, int(limits.ptMaxTrackSize.x) - in.left - in.right),
                        std::max(0, int(limits.ptMaxTrackSize.y) - in.top - in.bottom));
        QSize minClient(std::max(0, int(limits.ptMinTrackSize.x) - in.left - in.right),
                        std::max(0, int(limits.ptMinTrackSize.y) - in.top - in.bottom));
        m.client->setMaximumSize(maxClient);
        m.client->setMinimumSize(minClient.boundedTo(maxClient));
        const QSize clientSize(client.right, client.bottom);
        m.client->setHint(clientSize);
        fitClient(top, m.client, clientSize);
        if (top->pos() != QPoint(w.rect.left, w.rect.top)) top->move(w.rect.left, w.rect.top);
        top->syncing = false;
    }

    // Sizes the window so that its client area gets the model's size.
    static void fitClient(TopWindow* top, ClientArea* client, QSize size) {
        if (client->size() == size && top->isVisible()) return;
        // Callers that are syncing already stay so after it.
        const QScopedValueRollback<bool> syncing(top->syncing, true);
        top->resize(top->sizeHint());
        if (const QSize now = client->size(); now != size && now.isValid()) {
            top->resize(top->size() + (size - now));
        }
    }

    // The size limits as the window procedure answers them.
    static MINMAXINFO limitsOf(HWND h) {
        MINMAXINFO info{};
        info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        info.ptMaxTrackSize = info.ptMaxSize;
        info.ptMinTrackSize = POINT{112, 27};
        SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }

    void syncContent(HWND, const WindowObject& w, QWidget* q) {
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

    void syncFocus() {
        HWND f = GetFocus();
        QWidget* q = widget(f);
        if (!q) return;
        auto it = windows.find(f);
        if (it != windows.end() && it->second.client) q = it->second.client;
        if (q->hasFocus()) return;
        syncingWidgets = true;
        q->setFocus(Qt::TabFocusReason);  // an edit that gets the focus shows its text selected
        syncingWidgets = false;
    }

    void syncMenu(HWND h) {
        auto* top = qobject_cast<QMainWindow*>(widget(h));
        HMENU menu = GetMenu(h);
        if (!top) return;
        Mapped& m = windows[h];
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
            for (const MenuPopup& p : menu->popups) {
                QMenu* popup = top->menuBar()->addMenu(fromSjis(p.text));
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
                    connect(a, &QAction::triggered, this, [this, h, id] {
                        input::chooseMenuItem(h, id);
                        inputDone();
                    });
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

    // Events ----------------------------------------------------------------------------------

    bool eventFilter(QObject* o, QEvent* e) override;
    bool dialogKey(QKeyEvent* k);
    bool listEvent(HWND list, QObject* o, QEvent* e);
};

ClientArea::ClientArea(QtFrontEnd::Impl& impl, HWND hwnd, QSize size)
    : impl_(impl), hwnd_(hwnd), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
    image_.fill(Qt::white);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hint_ = size;
    resize(size);
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    input::clickAt(hwnd_, POINT{p.x(), p.y()}, modifiersOf(e->modifiers()));
    impl_.inputDone();
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    input::doubleClickAt(hwnd_, POINT{p.x(), p.y()}, modifiersOf(e->modifiers()));
    impl_.inputDone();
}

void TopWindow::closeEvent(QCloseEvent* e) {
    e->ignore();  // the window procedure decides
    if (model::window(hwnd_)) {
        input::close(hwnd_);
        impl_.inputDone();
    }
}

void TopWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    const WindowObject* w = model::window(hwnd_);
    if (syncing || !w || isMinimized() || !isVisible()) return;
    const QPoint p = pos();
    if (p != QPoint(w->rect.left, w->rect.top)) {
        input::moveWindow(hwnd_, p.x(), p.y());
        impl_.inputDone();
    }
}

void TopWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    const WindowObject* w = model::window(hwnd_);
    auto* area = static_cast<ClientArea*>(centralWidget());
    if (syncing || !w || !area || isMinimized() || !isVisible()) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const QSize now = area->size();
    if (now != QSize(client.right, client.bottom)) {
        const RECT in = model::nonClientInsets(hwnd_);
        input::resizeWindow(hwnd_, now.width() + in.left + in.right,
                            now.height() + in.top + in.bottom);
        impl_.inputDone();
    }
}

void TopWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || syncing || !model::window(hwnd_)) return;
    if (isMinimized() && !IsIconic(hwnd_)) {
        input::minimise(hwnd_);
        impl_.inputDone();
    } else if (!isMinimized() && IsIconic(hwnd_)) {
        input::restore(hwnd_);
        impl_.inputDone();
    }
}

void DialogWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (model::window(hwnd_)) {
        input::close(hwnd_);
        impl_.inputDone();
    }
}

bool QtFrontEnd::Impl::listEvent(HWND list, QObject* o, QEvent* e) {
    auto* l = qobject_cast<QListWidget*>(o);
    if (!l) l = qobject_cast<QListWidget*>(o->parent());
    if (!l) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return true;
            int row = l->indexAt(m->position().toPoint()).row();
            input::click(list);  // the list takes the focus
            if (row >= 0) {
                if (e->type() == QEvent::MouseButtonDblClick) {
                    input::doubleClickListItem(list, row);
                } else {
                    input::clickListItem(list, row, modifiersOf(m->modifiers()));
                }
            }
            inputDone();
            sync(list, WindowChange::Content);
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;  // no rubber-band selection of Qt's own
        default:
            return false;
    }
}

bool QtFrontEnd::Impl::dialogKey(QKeyEvent* k) {
    const UINT vk = virtualKey(*k);
    const unsigned mods = modifiersOf(k->modifiers(), k->key() == Qt::Key_Backtab);
    HWND focus = GetFocus();
    const bool inEdit = isClass(focus, "EDIT");
    const bool inCombo = isClass(focus, "COMBOBOX");
    if (vk == 0) return false;
    const bool moves = vk == kVkUp || vk == kVkDown || vk == kVkLeft || vk == kVkRight ||
                       vk == kVkHome || vk == kVkEnd;
    // Edits and drop-down lists move within themselves; lists and radio groups are the dialog
    // manager's.
    if (moves && (inEdit || inCombo)) return false;
    const bool dialogKeys = vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_TAB;
    const bool mnemonic = (mods & ModAlt) || (!inEdit && !(mods & ModControl) &&
                                              ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')));
    const bool space = vk == VK_SPACE && isClass(focus, "BUTTON");
    if (!moves && !dialogKeys && !mnemonic && !space) return false;
    input::pressKey(vk, mods);
    inputDone();
    return true;
}

bool QtFrontEnd::Impl::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::MouseButtonPress &&
        t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseMove && t != QEvent::FocusIn) {
        return false;
    }
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);

    // Lists take clicks through the model.
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::FocusIn) {
        HWND list = hwndOf(o);
        if (!list && o->parent()) list = hwndOf(o->parent());
        if (list && isClass(list, "LISTBOX")) return listEvent(list, o, e);
        return false;
    }
    if (t == QEvent::FocusIn) {
        // A click into an edit or a drop-down list moves the model's focus there.
        auto* f = static_cast<QFocusEvent*>(e);
        HWND h = hwndOf(o);
        const bool takesFocus = isClass(h, "EDIT") || isClass(h, "LISTBOX") || isClass(h, "COMBOBOX");
        if (h && takesFocus && !syncingWidgets && f->reason() != Qt::ActiveWindowFocusReason &&
            GetFocus() != h) {
            input::click(h);
            inputDone();
        }
        return false;
    }

    // Keys: find the model window whose widget the key reached.
    QWidget* top = w->window();
    HWND topHwnd = hwndOf(top);
    if (!topHwnd) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (model::isDialog(topHwnd)) {
        if (t == QEvent::ShortcutOverride) {
            // Keep Qt's own mnemonics and shortcuts from acting: the model's dialog manager
            // takes the keys.
            const UINT vk = virtualKey(*k);
            if (vk && (k->modifiers() & Qt::AltModifier)) {
                e->accept();
                return true;
            }
            return false;
        }
        return dialogKey(k);
    }
    if (t == QEvent::ShortcutOverride) return false;  // the menu bar's Alt mnemonics
    const UINT vk = virtualKey(*k);
    // Repeats count as presses, as the old platform sent them.
    if (!vk || (k->modifiers() & Qt::AltModifier && vk != VK_F4)) return false;
    input::pressKey(vk, modifiersOf(k->modifiers(), k->key() == Qt::Key_Backtab));
    inputDone();
    return true;
}

// QtFrontEnd --------------------------------------------------------------------------------

namespace {

// Makes the window the one that takes the keyboard, also where no window manager does it.
void activate(QWidget* w) {
    w->activateWindow();
    if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") {
        QApplication::setActiveWindow(w);
    }
}

}  // namespace

QtFrontEnd::QtFrontEnd() : d_(std::make_unique<Impl>()) {
    // The program speaks Japanese only: the platform's own dialogs (the Open dialog, the
    // buttons of its boxes) do so too, where the toolkit's translations are installed.
    auto* japanese = new QTranslator(d_.get());
    if (japanese->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(japanese);
    }
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        setSystemMetric(SM_CXSCREEN, g.right() + 1);
        setSystemMetric(SM_CYSCREEN, g.bottom() + 1);
    }
    const LONG units = dialogBaseUnits({}, 0);
    setDialogBaseUnits(LOWORD(DWORD(units)), HIWORD(DWORD(units)));
}

QtFrontEnd::~QtFrontEnd() {
    if (d_->waitCursor) QApplication::restoreOverrideCursor();
}

QString QtFrontEnd::fromSjis(std::string_view sjis) {
    std::string utf8;
    if (!sjisToUtf8(sjis, utf8)) utf8 = std::string(sjis);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

bool QtFrontEnd::toSjis(const QString& text, std::string& sjis) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToSjis(std::string_view(utf8.constData(), std::size_t(utf8.size())), sjis);
}

void QtFrontEnd::setIcon(std::string_view name, const QIcon& icon) {
    d_->icons[std::string(name)] = icon;
    if (QGuiApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
}

void QtFrontEnd::setHelpFolder(const std::filesystem::path& folder) {
    d_->helpFolder = folder;
}

void QtFrontEnd::requestScreenshot(const std::filesystem::path& file) {
    d_->screenshotFile = file;
    d_->screenshotPending = true;
}

bool QtFrontEnd::screenshotWritten() const {
    return d_->screenshotDone;
}

QWidget* QtFrontEnd::widgetFor(HWND hwnd) const {
    return d_->widget(hwnd);
}

QImage QtFrontEnd::clientImage(HWND hwnd) const {
    auto it = d_->windows.find(hwnd);
    if (it == d_->windows.end() || !it->second.client) return {};
    return it->second.client->image();
}

QWidget* QtFrontEnd::helpWindow() const {
    return d_->help.data();
}

std::filesystem::path QtFrontEnd::helpFolderFor(std::string_view helpFileSjis) {
    namespace fs = std::filesystem;
    auto usable = [](const fs::path& p) { return !p.empty() && fs::exists(p / "index.html"); };
    if (const char* env = std::getenv("NUVO_HELP_DIR"); env && *env) {
        return usable(env) ? fs::path(env) : fs::path();
    }
    std::string native;
    if (!sjisToUtf8(helpFileSjis, native)) native = std::string(helpFileSjis);
    const fs::path beside = fs::path(native).parent_path();
    for (const fs::path& p : {beside / "share" / "nuvo" / "help",
                               beside.parent_path() / "share" / "nuvo" / "help"}) {
        if (usable(p)) return p;
    }
    return {};
}

void QtFrontEnd::windowCreated(HWND hwnd) {
    if (!model::window(hwnd)) return;
    if (model::isDialog(hwnd)) {
        d_->makeDialog(hwnd);
    } else if (model::isTopLevel(hwnd)) {
        d_->makeTopWindow(hwnd);
    } else if (QWidget* parent = d_->parentWidgetFor(hwnd)) {
        QWidget* made = d_->makeControl(hwnd, parent);
        // Buttons of application windows leave the keyboard with the window, so that its
        // accelerators keep working after a click.
        made->setFocusPolicy(Qt::NoFocus);
        d_->sync(hwnd, WindowChange::Font);
    }
}

void QtFrontEnd::windowChanged(HWND hwnd, WindowChange change) {
    if (change == WindowChange::Focus) {
        d_->syncFocus();
        return;
    }
    d_->sync(hwnd, change);
}

void QtFrontEnd::windowDestroyed(HWND hwnd) {
    auto it = d_->windows.find(hwnd);
    if (it == d_->windows.end()) return;
    QPointer<QWidget> w = it->second.widget;
    d_->windows.erase(it);
    if (w) {
        w->hide();
        w->deleteLater();
    }
}

void QtFrontEnd::menuChanged(HWND hwnd) {
    d_->syncMenu(hwnd);
}

void QtFrontEnd::runModal(HWND dialog) {
    QWidget* w = d_->widget(dialog);
    if (!w) return;
    QEventLoop loop;
    d_->modalLoops[dialog] = &loop;
    ++d_->modalDepth;
    w->show();
    w->raise();
    activate(w);
    d_->syncFocus();
    input::pumpPostedMessages();
    if (d_->screenshotPending) {
        // A start-up that asks something (a new host in the log, a missing log) cannot wait
        // for an answer when only a picture is wanted: the dialog is cancelled as Esc would.
        input::pressKey(VK_ESCAPE);
        input::pumpPostedMessages();
    }
    const WindowObject* o = model::window(dialog);
    if (o && !o->ended) loop.exec();
    --d_->modalDepth;
    d_->modalLoops.erase(dialog);
    if (QWidget* still = d_->widget(dialog)) still->hide();
}

void QtFrontEnd::modalEnded(HWND dialog) {
    if (QWidget* owner = d_->widget(GetParent(dialog)); owner && owner->isVisible()) activate(owner);
    auto it = d_->modalLoops.find(dialog);
    if (it != d_->modalLoops.end()) it->second->quit();
    if (QWidget* w = d_->widget(dialog)) w->hide();
}

int QtFrontEnd::messageBox(HWND owner, std::string_view text, std::string_view caption,
                           UINT type) {
    QMessageBox box(d_->widget(owner));
    box.setWindowTitle(fromSjis(caption));
    box.setText(fromSjis(text));
    box.setFont(dialogFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 9));
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    struct Choice {
        int id;
        const char* label;
        QMessageBox::ButtonRole role;
    };
    std::vector<Choice> choices;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            choices = {{IDOK, "OK", QMessageBox::AcceptRole},
                       {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
            break;
        case MB_ABORTRETRYIGNORE:
            choices = {{IDABORT, "中止(&A)", QMessageBox::RejectRole},
                       {IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
                       {IDIGNORE, "無視(&I)", QMessageBox::AcceptRole}};
            break;
        case MB_YESNOCANCEL:
            choices = {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                       {IDNO, "いいえ(&N)", QMessageBox::NoRole},
                       {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
            break;
        case MB_YESNO:
            choices = {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                       {IDNO, "いいえ(&N)", QMessageBox::NoRole}};
            break;
        case MB_RETRYCANCEL:
            choices = {{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
                       {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
            break;
        default:
            choices = {{IDOK, "OK", QMessageBox::AcceptRole}};
            break;
    }
    std::map<QAbstractButton*, int> ids;
    const std::size_t defaultIndex = (type & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        QPushButton* b = box.addButton(QString::fromUtf8(choices[i].label), choices[i].role);
        b->setObjectName(QString::number(choices[i].id));
        ids[b] = choices[i].id;
        if (i == defaultIndex) box.setDefaultButton(b);
        if (choices[i].id == cancelAnswer(type)) box.setEscapeButton(b);
    }
    if (d_->screenshotPending) return cancelAnswer(type);
    if (box.parentWidget()) box.setWindowModality(Qt::WindowModal);
    ++d_->modalDepth;
    box.exec();
    --d_->modalDepth;
    auto it = ids.find(box.clickedButton());
    return it == ids.end() ? cancelAnswer(type) : it->second;
}

void QtFrontEnd::beep(UINT) {
    QApplication::beep();
}

void QtFrontEnd::cursorChanged(int cursorId) {
    const bool wait = cursorId == IDC_WAIT;
    if (wait == d_->waitCursor) return;
    d_->waitCursor = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool QtFrontEnd::chooseOpenFile(const OPENFILENAME& request, std::string& chosen) {
    QFileDialog dialog(d_->widget(request.hwndOwner));
    dialog.setWindowTitle(fromSjis(request.lpstrTitle ? request.lpstrTitle : ""));
    dialog.setFileMode((request.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, std::getenv("NUVO_NATIVE_DIALOGS") == nullptr);
    QStringList filters;
    for (const auto& [display, pattern] : openFileFilters(request)) {
        QString p = fromSjis(pattern);
        p.replace("*.*", "*");
        p.replace(';', ' ');
        filters << fromSjis(display) + " (" + p + ")";
    }
    dialog.setNameFilters(filters);
    const int index = request.nFilterIndex > 0 ? int(request.nFilterIndex) - 1 : 0;
    if (index < filters.size()) dialog.selectNameFilter(filters[index]);
    if (request.lpstrDefExt) dialog.setDefaultSuffix(fromSjis(request.lpstrDefExt));
    const QString start = fromSjis(request.lpstrFile ? request.lpstrFile : "");
    if (!start.isEmpty()) {
        QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    } else if (request.lpstrInitialDir) {
        dialog.setDirectory(fromSjis(request.lpstrInitialDir));
    }
    if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
    ++d_->modalDepth;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    --d_->modalDepth;
    if (!accepted || dialog.selectedFiles().isEmpty()) return false;
    return toSjis(dialog.selectedFiles().front(), chosen);
}

void QtFrontEnd::help(HWND owner, std::string_view helpFile, UINT command,
                      std::string_view keyword) {
    std::filesystem::path folder =
        d_->helpFolder.empty() ? helpFolderFor(helpFile) : d_->helpFolder;
    if (command == HELP_HELPONHELP && folder.empty()) {
        // "winhelp.hlp" is not beside the program: the pages of the program's own file are.
        char program[1024];
        GetModuleFileName(nullptr, program, sizeof program);
        folder = helpFolderFor(program);
    }
    if (!d_->help) d_->help = new HelpWindow(nullptr);
    HelpWindow* h = d_->help;
    if (!h->load(folder)) {
        QMessageBox::warning(d_->widget(owner), "NUVO",
                             QString::fromUtf8("ヘルプファイルが見つかりません。\n") +
                                 fromSjis(helpFile));
        return;
    }
    switch (command) {
        case HELP_HELPONHELP: h->showHowTo(); break;
        case HELP_KEY: h->showKeyword(fromSjis(keyword)); break;
        case HELP_PARTIALKEY: h->showSearch(fromSjis(keyword)); break;
        case HELP_QUIT: h->hide(); return;
        default: h->showContents(); break;
    }
    h->show();
    h->raise();
    h->activateWindow();
}

void QtFrontEnd::bringToFront(HWND hwnd) {
    QWidget* w = d_->widget(hwnd);
    if (!w) return;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    activate(w);
    // A dialog open over it stays on top.
    if (HWND dialog = model::activeDialog()) {
        if (QWidget* dw = d_->widget(dialog)) {
            dw->raise();
            activate(dw);
        }
    }
}

ScreenSink* QtFrontEnd::screenFor(HWND hwnd) {
    auto it = d_->windows.find(hwnd);
    return it == d_->windows.end() ? nullptr : it->second.client;
}

LONG QtFrontEnd::dialogBaseUnits(std::string_view fontName, int pointSize) {
    const QFont f = fontName.empty() ? systemFont() : dialogFont(fromSjis(fontName), pointSize);
    const QFontMetrics m(f);
    // The average width of the Latin letters, rounded, as the old platform measured it.
    const int width =
        (m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return MAKELONG(WORD(std::max(width, 1)), WORD(std::max(m.height(), 1)));
}

void QtFrontEnd::messagePosted() {
    d_->schedulePump();
}

bool QtFrontEnd::waitForInput(std::span<const int> fds) {
    // Watch the channels through which other instances ask to raise the window.
    std::map<int, QSocketNotifier*> keep;
    for (int fd : fds) {
        auto it = d_->notifiers.find(fd);
        if (it != d_->notifiers.end()) {
            keep[fd] = it->second;
            d_->notifiers.erase(it);
            continue;
        }
        auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, d_.get());
        QObject::connect(n, &QSocketNotifier::activated, d_.get(),
                         [] { model::serviceInstanceChannels(); });
        keep[fd] = n;
    }
    for (auto& [fd, n] : d_->notifiers) delete n;
    d_->notifiers = std::move(keep);

    if (model::topLevelWindows().empty()) return false;
    if (d_->screenshotPending) {
        HWND main = model::mainWindow();
        QWidget* w = d_->widget(main);
        if (w && w->isVisible()) {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            d_->screenshotPending = false;
            const QPixmap grab = w->grab();
            d_->screenshotDone =
                grab.save(QString::fromStdString(d_->screenshotFile.string()), "PNG");
            input::close(main);
            return true;
        }
    }
    if (d_->inputPending) {
        d_->inputPending = false;
        return true;
    }
    QEventLoop loop;
    d_->waitLoop = &loop;
    loop.exec();
    d_->waitLoop = nullptr;
    d_->inputPending = false;
    return true;
}

}  // namespace platform::qt
