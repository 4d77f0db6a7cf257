// List boxes and drop-down list combo boxes.
#include <algorithm>
#include <cstring>

#include "platform/ui/controls.h"

namespace platform::detail {
namespace {

// The class is tested too, because in a combo box the same low style bits have CBS_ meanings.
bool multiSelect(const WindowObject& w) {
    return isClass(w, "LISTBOX") && (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// WPARAM is unsigned, so -1 arrives as a huge value and fails the same test as an index past the
// end.
bool validIndex(const ListState& l, WPARAM index) {
    return index < l.items.size();
}

// Multiple-selection lists keep a flag on each item; other lists keep one index in `current`. The
// caller must have checked the index.
bool itemSelected(const WindowObject& w, std::size_t index) {
    return multiSelect(w) ? w.list.items[index].selected : int(index) == w.list.current;
}

// Sorted lists keep ascending byte order of the Shift-JIS text; an item equal to others goes
// after them, so equal items stay in the order they were added.
int addItem(WindowObject& w, const char* text, bool sorted) {
    if (!text) return static_cast<int>(LB_ERR);
    ListState& l = w.list;
    std::string item(text);
    auto pos = l.items.end();
    if (sorted) {
        pos = std::upper_bound(
            l.items.begin(), l.items.end(), item, [](const std::string& a, const ListItem& b) {
                return std::lexicographical_compare(
                    a.begin(), a.end(), b.text.begin(), b.text.end(), [](char x, char y) {
                        // Compared as unsigned, since with a signed char the Shift-JIS lead bytes,
                        // 0x81 and up, would sort before ASCII.
                        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                    });
            });
    }
    // Taken before the insertion, which invalidates `pos`.
    int index = static_cast<int>(pos - l.items.begin());
    l.items.insert(pos, ListItem{std::move(item), false});
    // Indexes at or after the new item move up to keep naming the same item: with `current` 2, an
    // insertion at 1 makes it 3. A value of -1 (none) is below any index and stays.
    if (l.current >= index) ++l.current;
    if (l.caret >= index) ++l.caret;
    if (l.anchor >= index) ++l.anchor;
    return index;
}

// Returns the number of items left, or LB_ERR when the index does not exist.
LRESULT deleteItem(WindowObject& w, WPARAM index) {
    ListState& l = w.list;
    if (!validIndex(l, index)) return LB_ERR;
    int i = static_cast<int>(index);
    l.items.erase(l.items.begin() + i);
    // An index that named the deleted item becomes -1 and later ones move down: deleting item 2
    // turns 2 into -1 and 5 into 4, and leaves 1 alone.
    auto shift = [&](int& v) {
        if (v == i) {
            v = -1;
        } else if (v > i) {
            --v;
        }
    };
    shift(l.current);
    shift(l.anchor);
    // The caret is not cleared with its item. It stays in place, now on the item that followed, or
    // falls back to the new last one: deleting item 2 of three moves a caret of 2 to 1. An emptied
    // list gives -1.
    if (l.caret > i) --l.caret;
    if (l.caret >= static_cast<int>(l.items.size())) l.caret = static_cast<int>(l.items.size()) - 1;
    return static_cast<LRESULT>(l.items.size());
}

// The buffer's size is not known here: it must hold the text and its terminating zero, one byte
// more than LB_GETTEXTLEN reports. The length returned leaves out the zero.
LRESULT copyText(const ListState& l, WPARAM index, LPARAM buffer) {
    if (!validIndex(l, index) || !buffer) return LB_ERR;
    const std::string& t = l.items[index].text;
    std::memcpy(reinterpret_cast<char*>(buffer), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

void changed(HWND hwnd) {
    notify(hwnd, WindowChange::Content);
}

}  // namespace

// `hwnd` must be live. Changes made by message reach the front end through `changed` but send the
// parent no LBN_SELCHANGE; that comes from the click and key functions further down.
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject& w = *live(hwnd);
    ListState& l = w.list;
    const bool multi = multiSelect(w);
    switch (message) {
        case LB_ADDSTRING: {
            int index = addItem(w, reinterpret_cast<const char*>(lParam), w.style & LBS_SORT);
            changed(hwnd);
            return index;
        }
        case LB_DELETESTRING: {
            LRESULT r = deleteItem(w, wParam);
            changed(hwnd);
            return r;
        }
        case LB_RESETCONTENT:
            // Selection, caret and anchor go with the items. Tab stops belong to the window and
            // stay.
            l = ListState{};
            changed(hwnd);
            return 0;
        case LB_GETCOUNT:
            return static_cast<LRESULT>(l.items.size());
        case LB_GETTEXT:
            return copyText(l, wParam, lParam);
        case LB_GETTEXTLEN:
            return validIndex(l, wParam) ? static_cast<LRESULT>(l.items[wParam].text.size())
                                         : LB_ERR;
        case LB_SETCURSEL: {
            if (multi) return LB_ERR;
            // -1 (or any index that does not exist) clears the selection and reports LB_ERR.
            int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (index < 0 || index >= static_cast<int>(l.items.size())) {
                l.current = -1;
                changed(hwnd);
                return LB_ERR;
            }
            l.current = l.caret = index;
            changed(hwnd);
            return index;
        }
        case LB_GETCURSEL:
            // `current` is not used in a multiple-selection list, so the answer is the caret item,
            // whether selected or not.
            if (multi) return l.caret;
            return l.current;
        case LB_SETSEL: {
            if (!multi) return LB_ERR;
            bool select = wParam != 0;
            // An lParam of -1 selects or clears the whole list and leaves caret and anchor where
            // they were.
            if (lParam == -1) {
                for (ListItem& item : l.items) item.selected = select;
            } else {
                if (lParam < 0 || !validIndex(l, static_cast<WPARAM>(lParam))) return LB_ERR;
                l.items[static_cast<std::size_t>(lParam)].selected = select;
                // The anchor moves too, so a later Shift-click in an extended list selects from
                // this item.
                l.caret = l.anchor = static_cast<int>(lParam);
            }
            changed(hwnd);
            return 0;
        }
        case LB_GETSEL:
            if (!validIndex(l, wParam)) return LB_ERR;
            return itemSelected(w, wParam) ? 1 : 0;
        case LB_GETSELCOUNT:
            if (!multi) return LB_ERR;
            return std::count_if(l.items.begin(), l.items.end(),
                                 [](const ListItem& i) { return i.selected; });
        case LB_SETTABSTOPS: {
            if (!(w.style & LBS_USETABSTOPS)) return FALSE;
            // Dialog units of the dialog the list is in, as its template placed it.
            const WindowObject* dialog = live(w.parent);
            const LONG units = frontEnd().dialogBaseUnits(dialog ? dialog->fontName : "",
                                                          dialog ? dialog->fontPointSize : 0);
            const int bx = LOWORD(static_cast<DWORD>(units));
            const int* stops = reinterpret_cast<const int*>(lParam);
            w.tabStops.clear();
            // Four horizontal dialog units make one base unit: a stop of 40 with `bx` 8 lands at
            // pixel 80. Dividing last keeps small stops, as 3 with `bx` 7 gives 5 and not 0. A
            // null array or a zero count leaves the list without stops.
            for (WPARAM i = 0; stops && i < wParam; ++i) w.tabStops.push_back(stops[i] * bx / 4);
            changed(hwnd);
            return TRUE;
        }
        case LB_SETCARETINDEX:
            if (!validIndex(l, wParam)) return LB_ERR;
            l.caret = static_cast<int>(wParam);
            changed(hwnd);
            return 0;
        case LB_GETCARETINDEX:
            // An empty list has no caret item.
            return l.items.empty() ? LB_ERR : std::max(l.caret, 0);
        case WM_SETFOCUS:
            // A disabled list tells its parent nothing.
            if ((w.style & LBS_NOTIFY) && !(w.style & WS_DISABLED)) {
                notifyParent(hwnd, LBN_SETFOCUS);
            }
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Shares ListState and the item helpers with the list box, but has a single selection throughout,
// so `current` alone tells what is selected.
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject& w = *live(hwnd);
    ListState& l = w.list;
    switch (message) {
        case CB_ADDSTRING: {
            int index = addItem(w, reinterpret_cast<const char*>(lParam), w.style & CBS_SORT);
            changed(hwnd);
            return index;
        }
        case CB_DELETESTRING: {
            LRESULT r = deleteItem(w, wParam);
            changed(hwnd);
            return r;
        }
        case CB_RESETCONTENT:
            l = ListState{};
            changed(hwnd);
            return 0;
        case CB_GETCOUNT:
            return static_cast<LRESULT>(l.items.size());
        case CB_GETLBTEXT:
            return copyText(l, wParam, lParam);
        case CB_SETCURSEL: {
            int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (index < 0 || index >= static_cast<int>(l.items.size())) {
                l.current = -1;
                changed(hwnd);
                return CB_ERR;
            }
            l.current = l.caret = index;
            changed(hwnd);
            return index;
        }
        case CB_GETCURSEL:
            return l.current;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            // A drop-down list shows the selected item as its text.
            w.text = l.current >= 0 ? l.items[static_cast<std::size_t>(l.current)].text : "";
            return DefWindowProc(hwnd, message, wParam, lParam);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// True means that the list took the click, even if the selection ends up as it was; LBN_SELCHANGE
// is sent in that case too.
bool clickListItem(HWND list, int index, unsigned modifiers) {
    WindowObject* w = live(list);
    if (!w || !isClass(*w, "LISTBOX") || index < 0 ||
        index >= static_cast<int>(w->list.items.size())) {
        return false;
    }
    SetFocus(list);
    // The focus change can run handlers that destroy the list, so the pointer is fetched again.
    // The click still counts as taken.
    if (!(w = live(list))) return true;
    ListState& l = w->list;
    if (w->style & LBS_EXTENDEDSEL) {
        if (modifiers & ModShift) {
            // The range runs from the anchor, which stays put: with the anchor at 2,
            // Shift-clicking 5 selects 2 to 5, and Shift-clicking 1 next selects 1 to 2. Holding
            // Control as well keeps what was selected before. Without an anchor the clicked item
            // is the whole range.
            int from = l.anchor >= 0 ? l.anchor : index;
            if (!(modifiers & ModControl)) {
                for (ListItem& item : l.items) item.selected = false;
            }
            for (int i = std::min(from, index); i <= std::max(from, index); ++i) {
                l.items[static_cast<std::size_t>(i)].selected = true;
            }
        } else if (modifiers & ModControl) {
            l.items[static_cast<std::size_t>(index)].selected ^= true;
            l.anchor = index;
        } else {
            for (ListItem& item : l.items) item.selected = false;
            l.items[static_cast<std::size_t>(index)].selected = true;
            l.anchor = index;
        }
    } else if (w->style & LBS_MULTIPLESEL) {
        // Each click flips the one item, whatever the modifiers, and the others keep their state.
        l.items[static_cast<std::size_t>(index)].selected ^= true;
    } else {
        l.current = index;
    }
    l.caret = index;
    changed(list);
    // Sent last, when the new state is in place for the handler to read; the handler may also
    // destroy the list, so `w` is not used afterwards.
    if (w->style & LBS_NOTIFY) notifyParent(list, LBN_SELCHANGE);
    return true;
}

bool doubleClickListItem(HWND list, int index) {
    if (!clickListItem(list, index, ModNone)) return false;
    // The parent has already had LBN_SELCHANGE from the first click and may have destroyed the
    // list in answer, hence the new lookup.
    WindowObject* w = live(list);
    if (w && (w->style & LBS_NOTIFY)) notifyParent(list, LBN_DBLCLK);
    return true;
}

namespace {

// Where an arrow key takes the selection from `from` (-1: none yet, which starts at the top).
int steppedIndex(int from, int delta, std::size_t count) {
    if (count == 0) return -1;
    if (from < 0) return 0;
    return std::clamp(from + delta, 0, static_cast<int>(count) - 1);
}

}  // namespace

bool stepListItem(HWND list, int delta) {
    WindowObject* w = live(list);
    if (!w || !isClass(*w, "LISTBOX") || w->list.items.empty()) return false;
    ListState& l = w->list;
    if (w->style & LBS_MULTIPLESEL) {
        // The space bar, not the arrows, selects in such a list.
        l.caret = steppedIndex(l.caret, delta, l.items.size());
        changed(list);
        return true;
    }
    const bool extended = (w->style & LBS_EXTENDEDSEL) != 0;
    // An extended list steps from the caret, since `current` is not kept there.
    const int to = steppedIndex(extended ? l.caret : l.current, delta, l.items.size());
    if (extended) {
        const auto selectedCount = std::count_if(l.items.begin(), l.items.end(),
                                                 [](const ListItem& i) { return i.selected; });
        // At an end of the list the key changes nothing if this item is the sole selection, so no
        // one is notified. If others are selected too, it still reduces the selection to this one.
        if (l.caret == to && l.items[static_cast<std::size_t>(to)].selected && selectedCount == 1)
            return true;
        for (ListItem& item : l.items) item.selected = false;
        l.items[static_cast<std::size_t>(to)].selected = true;
        l.anchor = to;
    } else if (l.current == to) {
        return true;
    } else {
        l.current = to;
    }
    l.caret = to;
    changed(list);
    if (w->style & LBS_NOTIFY) notifyParent(list, LBN_SELCHANGE);
    return true;
}

bool jumpListItem(HWND list, ListJump jump, int delta, bool extend) {
    WindowObject* w = live(list);
    if (!w || !isClass(*w, "LISTBOX")) return false;
    ListState& l = w->list;
    const int count = static_cast<int>(l.items.size());
    const int at = l.caret >= 0 ? l.caret : l.current;
    const int to = jump == ListJump::First ? 0 : jump == ListJump::Last ? count - 1 : at + delta;
    // A target outside the list is dropped, not brought to the nearest end: 3 plus 10 in a list of
    // eight does nothing. This also covers the empty list, where First gives 0 and Last gives -1.
    if (to < 0 || to >= count || to == at) return true;
    if (w->style & LBS_MULTIPLESEL) {
        l.caret = to;
        changed(list);
        return true;
    }
    // Going through the click code gives the same anchor, range and notification rules as the
    // mouse.
    return clickListItem(list, to, extend ? ModShift : ModNone);
}

bool stepComboItem(HWND combo, int delta) {
    WindowObject* w = live(combo);
    if (!w || !isClass(*w, "COMBOBOX") || w->list.items.empty()) return false;
    const int to = steppedIndex(w->list.current, delta, w->list.items.size());
    // No CBN_SELCHANGE when the selection is already at the end; chooseComboItem, in contrast,
    // sends it even for the item already selected.
    if (to == w->list.current) return true;
    w->list.current = w->list.caret = to;
    changed(combo);
    notifyParent(combo, CBN_SELCHANGE);
    return true;
}

bool chooseComboItem(HWND combo, int index) {
    WindowObject* w = live(combo);
    if (!w || !isClass(*w, "COMBOBOX") || index < 0 ||
        index >= static_cast<int>(w->list.items.size())) {
        return false;
    }
    SetFocus(combo);
    // Looked up again because handlers run by the focus change may have destroyed the combo box.
    if (!(w = live(combo))) return true;
    w->list.current = w->list.caret = index;
    changed(combo);
    notifyParent(combo, CBN_SELCHANGE);
    return true;
}

}  // namespace platform::detail
