/*
 * Turns Qt events and widget signals into calls of the model's input functions. Actions come in
 * two ways: handlers that the widgets call with a window handle, and an application-wide event
 * filter that catches keys, list clicks and focus changes before the widgets get them. An action
 * the model has taken is followed by EventPump::inputDone(), and where the widget has already
 * changed itself, a Mirror::sync then puts the model's state back on it. Handlers for moves,
 * resizes and minimising first compare with the model, so that changes the mirror made itself do
 * not come back as input.
 */
#include "platform/qt/qt_input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <string>

#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_mirror.h"
#include "platform/qt/qt_text.h"
#include "platform/ui/frontend_model.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

namespace platform::qt {

namespace {

// Virtual keys that the model knows by number; named here so as not to depend on which of them
// the model names itself.
constexpr UINT kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25,
               kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E;

// Works from the key, not the typed text, so A with or without Shift gives 'A', and Key_C gives
// 'A' + 2 = 'C'. Returns 0 for a key without a mapping, which the callers leave to Qt. Backtab
// becomes plain VK_TAB here, so its Shift has to come from modifiersOf.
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

// Qt reports Shift+Tab as Key_Backtab; `backtab` sets ModShift for it, or the model would see a
// forward Tab.
unsigned modifiersOf(Qt::KeyboardModifiers m, bool backtab = false) {
    unsigned out = ModNone;
    if ((m & Qt::ShiftModifier) || backtab) out |= ModShift;
    if (m & Qt::ControlModifier) out |= ModControl;
    if (m & Qt::AltModifier) out |= ModAlt;
    return out;
}

}  // namespace

InputTranslator::InputTranslator(Mirror& mirror, EventPump& pump) : mirror_(mirror), pump_(pump) {
    // The application-wide filter sees the events of every widget, the controls' included.
    qApp->installEventFilter(this);
}

// Has to run while the QApplication still exists, since qApp is used here.
InputTranslator::~InputTranslator() {
    qApp->removeEventFilter(this);
}

// The controls' signals ---------------------------------------------------------------------

void InputTranslator::clicked(HWND h) {
    if (mirror_.syncing()) return;
    // The click can end the window it was made in, so the handle is looked up again before the
    // sync below.
    input::click(h);
    pump_.inputDone();
    // The widget toggled itself; show the model's state again.
    if (model::window(h)) mirror_.sync(h, WindowChange::Text);
}

// The model must accept the text or the edit goes back to what the model holds. Text that does not
// convert to Shift-JIS never reaches typeText. Putting the old text back does not call this again:
// textEdited is not emitted for setText.
void InputTranslator::edited(HWND h, const QString& text) {
    std::string bytes;
    if (!toSjis(text, bytes) || !input::typeText(h, bytes)) {
        mirror_.sync(h, WindowChange::Text);
        return;
    }
    pump_.inputDone();
}

// The drop-down list already shows the picked row; the sync sets it to the model's current row,
// which differs if the choice was not taken.
void InputTranslator::chosen(HWND combo, int index) {
    input::chooseComboItem(combo, index);
    pump_.inputDone();
    mirror_.sync(combo, WindowChange::Content);
}

void InputTranslator::menuChosen(HWND window, UINT id) {
    input::chooseMenuItem(window, id);
    pump_.inputDone();
}

// The client area and the frame --------------------------------------------------------------

void InputTranslator::clickedAt(HWND window, QPoint at, Qt::KeyboardModifiers modifiers,
                                bool twice) {
    const POINT p{at.x(), at.y()};
    if (twice) {
        input::doubleClickAt(window, p, modifiersOf(modifiers));
    } else {
        input::clickAt(window, p, modifiersOf(modifiers));
    }
    pump_.inputDone();
}

// Only passes the wish to close on: the widget is neither hidden nor deleted here.
void InputTranslator::closeAsked(HWND window) {
    if (!model::window(window)) return;
    input::close(window);
    pump_.inputDone();
}

void InputTranslator::moved(HWND window, QPoint to) {
    const WindowObject* w = model::window(window);
    // A move to the place the model already holds ends here, which stops the mirror's own moves
    // from going round in a circle.
    if (!w || to == QPoint(w->rect.left, w->rect.top)) return;
    input::moveWindow(window, to.x(), to.y());
    pump_.inputDone();
}

void InputTranslator::resized(HWND window, QSize client) {
    if (!model::window(window)) return;
    RECT now{};
    GetClientRect(window, &now);
    if (client == QSize(now.right, now.bottom)) return;
    // The model sizes whole windows while Qt reports the client area, so the insets are added
    // back. With insets of 4 left, 4 right, 42 top and 4 bottom, a client area of 600 x 400 asks
    // for 608 x 446.
    const RECT in = model::nonClientInsets(window);
    input::resizeWindow(window, client.width() + in.left + in.right,
                        client.height() + in.top + in.bottom);
    pump_.inputDone();
}

// Acts only when the frame and the model disagree, so showing a window minimised on the model's
// behalf sends nothing back.
void InputTranslator::minimised(HWND window, bool minimised) {
    if (!model::window(window)) return;
    if (minimised && !IsIconic(window)) {
        input::minimise(window);
        pump_.inputDone();
    } else if (!minimised && IsIconic(window)) {
        input::restore(window);
        pump_.inputDone();
    }
}

void InputTranslator::maximised(HWND window) {
    // The model has no maximised state: the frame goes back to the one it holds.
    if (model::window(window)) mirror_.sync(window, WindowChange::Visible);
}

// Events -------------------------------------------------------------------------------------

bool InputTranslator::listEvent(HWND list, QObject* o, QEvent* e) {
    // Mouse events usually reach the list's viewport, whose parent is the list; both are accepted.
    auto* l = qobject_cast<QListWidget*>(o);
    if (!l) l = qobject_cast<QListWidget*>(o->parent());
    if (!l) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton) return true;
            // Below the last row this is -1, and the click then only moves the focus. The row is
            // found before the model is called, as that call may change the list.
            int row = l->indexAt(m->position().toPoint()).row();
            input::click(list);  // the list takes the focus
            if (row >= 0) {
                if (e->type() == QEvent::MouseButtonDblClick) {
                    input::doubleClickListItem(list, row);
                } else {
                    input::clickListItem(list, row, modifiersOf(m->modifiers()));
                }
            }
            pump_.inputDone();
            mirror_.sync(list, WindowChange::Content);
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;  // no rubber-band selection of Qt's own
        default:
            return false;
    }
}

// Returns true when the model got the key, and false to let the focused widget handle it, such as
// plain typing in an edit.
bool InputTranslator::dialogKey(QKeyEvent* k) {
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
    // With the focus on a button, a bare Y counts as a mnemonic; in an edit it is text and only
    // Alt+Y counts. Ctrl+C is left to Qt in both. The arrow test above comes first, so even
    // Alt+Left stays with an edit.
    const bool mnemonic = (mods & ModAlt) || (!inEdit && !(mods & ModControl) &&
                                              ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')));
    // Space presses a button; with the focus elsewhere it goes to Qt.
    const bool space = vk == VK_SPACE && isClass(focus, "BUTTON");
    if (!moves && !dialogKeys && !mnemonic && !space) return false;
    input::pressKey(vk, mods);
    pump_.inputDone();
    return true;
}

bool InputTranslator::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::MouseButtonPress &&
        t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseMove && t != QEvent::FocusIn) {
        return false;
    }
    // Qt also sends keys and mouse events to its window objects, which are not widgets. Passing
    // those over keeps one press from counting twice and makes the cast below valid.
    if (!o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);

    // Lists take clicks through the model.
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride && t != QEvent::FocusIn) {
        // The event may belong to a viewport, which has no handle of its own, so the parent is
        // tried too.
        HWND list = mirror_.hwndOf(o);
        if (!list && o->parent()) list = mirror_.hwndOf(o->parent());
        if (list && isClass(list, "LISTBOX")) return listEvent(list, o, e);
        return false;
    }
    if (t == QEvent::FocusIn) {
        // A click into an edit or a drop-down list moves the model's focus there.
        auto* f = static_cast<QFocusEvent*>(e);
        // Focus that the mirror sets, that returns with window activation, or that the model
        // already has is not a click and is not passed on.
        HWND h = mirror_.hwndOf(o);
        const bool takesFocus = isClass(h, "EDIT") || isClass(h, "LISTBOX") || isClass(h, "COMBOBOX");
        if (h && takesFocus && !mirror_.syncing() && f->reason() != Qt::ActiveWindowFocusReason &&
            GetFocus() != h) {
            input::click(h);
            pump_.inputDone();
        }
        return false;
    }

    // Keys: find the model window whose widget the key reached.
    QWidget* top = w->window();
    // A window the mirror does not hold, such as a message box, keeps Qt's own key handling.
    HWND topHwnd = mirror_.hwndOf(top);
    if (!topHwnd) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (model::isDialog(topHwnd)) {
        if (t == QEvent::ShortcutOverride) {
            // Keep Qt's own mnemonics and shortcuts from acting: the model's dialog manager
            // takes the keys.
            const UINT vk = virtualKey(*k);
            // Accepting the override makes Qt send the key as an ordinary KeyPress instead of
            // firing a shortcut, and that press then reaches dialogKey.
            if (vk && (k->modifiers() & Qt::AltModifier)) {
                e->accept();
                return true;
            }
            return false;
        }
        return dialogKey(k);
    }
    if (t == QEvent::ShortcutOverride) return false;  // the menu bar's Alt mnemonics
    // Of the Alt combinations, only Alt+F4 goes to the model from an application window.
    const UINT vk = virtualKey(*k);
    // Repeats count as presses, as the old platform sent them.
    if (!vk || (k->modifiers() & Qt::AltModifier && vk != VK_F4)) return false;
    input::pressKey(vk, modifiersOf(k->modifiers(), k->key() == Qt::Key_Backtab));
    pump_.inputDone();
    return true;
}

}  // namespace platform::qt
