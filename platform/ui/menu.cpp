/*
 * Builds menus and accelerator tables from resources, stores them in state(), and finds their
 * items by command id. Handles are plain pointers to objects that state() owns, so they are
 * compared with the stored ones before anything is read through them. The check and enable calls
 * change the flags in a MenuItem, and TranslateAccelerator reads those flags to decide whether a
 * shortcut may send its command. It takes the modifiers from state(), which must hold those of the
 * message being translated.
 */
#include "platform/ui/menu.h"

#include "platform/ui/ui_state.h"

namespace platform {

using detail::live;
using detail::state;

namespace {

// Compares addresses without reading through `menu`, so a null or stale handle is just not found.
bool liveMenu(HMENU menu) {
    for (const auto& m : state().menus) {
        if (m.get() == menu) return true;
    }
    return false;
}

}  // namespace

HMENU LoadMenu(HINSTANCE, std::string_view name) {
    const auto* entries = findMenuResource(name);
    if (!entries) return nullptr;
    auto menu = std::make_unique<MenuObject>();
    // The resource is a flat list in which a popup entry opens a popup and the entries after it
    // fill it: popup, item, separator, popup gives one popup of two entries and an empty one.
    for (const MenuEntryResource& e : *entries) {
        if (e.kind == MenuEntryKind::Popup) {
            menu->popups.push_back(MenuPopup{e.text, {}});
            continue;
        }
        // Entries ahead of the first popup still need one to hold them.
        if (menu->popups.empty()) menu->popups.push_back(MenuPopup{});
        MenuItem item;
        item.separator = e.kind == MenuEntryKind::Separator;
        item.id = item.separator ? 0 : e.id;
        item.text = e.text;
        item.shortcut = e.shortcut;
        item.state = e.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        menu->popups.back().items.push_back(std::move(item));
    }
    state().menus.push_back(std::move(menu));
    return state().menus.back().get();
}

HACCEL LoadAccelerators(HINSTANCE, std::string_view name) {
    const auto* entries = findAcceleratorResource(name);
    if (!entries) return nullptr;
    state().accelerators.push_back(
        std::make_unique<AcceleratorObject>(AcceleratorObject{*entries}));
    return state().accelerators.back().get();
}

HMENU GetMenu(HWND hwnd) {
    WindowObject* w = live(hwnd);
    return (w && detail::isTopLevel(*w)) ? w->menu : nullptr;
}

namespace detail {

// With duplicate ids the first in popup order wins. Separators are skipped, so their id of 0 is
// not matched.
MenuItem* findMenuItem(HMENU menu, UINT id) {
    if (!liveMenu(menu)) return nullptr;
    for (MenuPopup& p : menu->popups) {
        for (MenuItem& item : p.items) {
            if (!item.separator && item.id == id) return &item;
        }
    }
    return nullptr;
}

// A command that is in no menu counts as selectable, which lets a shortcut work without a menu
// item.
bool menuCommandSelectable(HWND hwnd, UINT id) {
    MenuItem* item = findMenuItem(GetMenu(hwnd), id);
    return !item || (item->state & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace detail

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = detail::findMenuItem(menu, id);
    // Positions are refused because the lookup is by command id.
    if (!item || (flags & MF_BYPOSITION)) return static_cast<DWORD>(-1);
    DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (live(menu->window)) frontEnd().menuChanged(menu->window);
    return previous;
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = detail::findMenuItem(menu, id);
    if (!item || (flags & MF_BYPOSITION)) return -1;
    int previous = static_cast<int>(item->state & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is zero, so passing it clears both bits; the check mark is kept.
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    if (live(menu->window)) frontEnd().menuChanged(menu->window);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    MenuItem* item = detail::findMenuItem(menu, id);
    if (!item || (flags & MF_BYPOSITION)) return static_cast<UINT>(-1);
    return item->state;
}

namespace {

// The key of a child window (a button that kept the focus) is the window's key too.
bool keyBelongsTo(HWND hwnd, HWND target) {
    for (WindowObject* w = live(target); w; w = live(w->parent)) {
        if (w == hwnd) return true;
        // The walk ends at the first top-level window, so keys of another such window do not count
        // as this one's.
        if (detail::isTopLevel(*w)) return false;
    }
    return false;
}

}  // namespace

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    if (!msg || !live(hwnd) || !keyBelongsTo(hwnd, msg->hwnd)) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
    bool known = false;
    for (const auto& a : state().accelerators) known = known || a.get() == table;
    if (!known) return 0;
    unsigned mods = state().keyModifiers;
    BYTE pressed =
        static_cast<BYTE>(((mods & ModShift) ? FSHIFT : 0) | ((mods & ModControl) ? FCONTROL : 0) |
                          ((mods & ModAlt) ? FALT : 0));
    for (const AcceleratorEntry& e : table->entries) {
        // The three modifiers must match exactly: an entry for Ctrl+S does not answer
        // Ctrl+Shift+S.
        if (e.key != msg->wParam || (e.flags & (FSHIFT | FCONTROL | FALT)) != pressed) continue;
        // The platform checks the menu: a greyed or disabled item's shortcut does nothing, and
        // neither does the shortcut of any menu item while the window is an icon.
        const bool menuItem = detail::findMenuItem(GetMenu(hwnd), e.command) != nullptr;
        if (detail::menuCommandSelectable(hwnd, e.command) && IsWindowEnabled(hwnd) &&
            !(menuItem && IsIconic(hwnd))) {
            // The 1 in the high word marks an accelerator; chooseMenuItem posts 0 there.
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(e.command), 1), 0);
        }
        // The key is used up even when its command was held back, so the caller does not handle it
        // again as ordinary input.
        return 1;
    }
    return 0;
}

}  // namespace platform
