/*
 * Drives list boxes and a drop-down list directly, outside a dialog, through window messages and
 * simulated mouse input. The lists are children of a window whose procedure logs the notifications
 * it hears in notes, while small helpers add items and read the content and selection back by
 * message. Changes made by message must leave notes empty; those made through the input functions
 * must appear there. SetUp clears notes and creates the parent that the lists need.
 */
#include <cstring>

#include "tests/platform/ui/ui_fixture.h"

namespace platform::testing {
namespace {

std::vector<std::pair<int, WORD>> notes;  // (control ID, notification) the parent heard

// Only listens: the message still goes on to DefWindowProc.
LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) notes.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ListBoxTest : public UiTest {
  protected:
    // The class has to be registered before a window of it can be created.
    void SetUp() override {
        UiTest::SetUp();
        notes.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = parentProc;
        wc.lpszClassName = "Parent";
        RegisterClass(&wc);
        parent = CreateWindow("Parent", "", WS_CAPTION | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
    }

    // Creates the list with ID 381, by which its notifications are known in notes. Without
    // LBS_NOTIFY the parent would not hear of selections or double clicks.
    HWND list(DWORD style) {
        return CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, 0, 0, 100,
                            100, parent, 381, nullptr, nullptr);
    }

    // Returns the index at which the item was placed, which in a sorted list depends on its text.
    static LRESULT add(HWND l, const std::string& text) {
        return SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Builds the string from the length the list returns, so blanks at the end are kept. The
    // buffer is filled with '#' first, so a length greater than what was copied would show in the
    // result. Items must be shorter than 64 bytes, as LB_GETTEXT is not told the size of the
    // buffer.
    static std::string text(HWND l, int i) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        LRESULT n = SendMessage(l, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        return n == LB_ERR ? "<err>" : std::string(buffer, static_cast<std::size_t>(n));
    }

    static std::vector<std::string> items(HWND l) {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i) out.push_back(text(l, i));
        return out;
    }

    static std::vector<int> selected(HWND l) {
        std::vector<int> out;
        for (int i = 0; i < SendMessage(l, LB_GETCOUNT, 0, 0); ++i) {
            // Greater than 0 means selected; 0 is not selected and LB_ERR is negative, so neither
            // is taken.
            if (SendMessage(l, LB_GETSEL, WPARAM(i), 0) > 0) out.push_back(i);
        }
        return out;
    }

    HWND parent = nullptr;
};

TEST_F(ListBoxTest, ASortedListKeepsByteOrderOfTheShiftJisTextWithBlanksAndDuplicates) {
    HWND l = list(LBS_SORT);
    const std::string katakanaA = sj(u8"ア");  // 83 41
    const std::string halfWidthA = sj(u8"ｱ");  // B1
    ASSERT_EQ(katakanaA, "\x83\x41");
    // Sorted by byte: blank 20, A 41, a 61, b 62, then 83 and B1, which must compare as unsigned
    // to come last. "A" precedes "A " because it is the shorter of two texts that begin alike.
    for (const std::string& s : {katakanaA, std::string("b"), std::string("A "), halfWidthA,
                                 std::string(" Z"), std::string("A"), std::string("a")}) {
        add(l, s);
    }
    EXPECT_EQ(items(l),
              (std::vector<std::string>{" Z", "A", "A ", "a", "b", katakanaA, halfWidthA}));
    // An equal item goes after the ones already there.
    EXPECT_EQ(add(l, "A"), 2);
    // The byte 30 lies between the blank and A, so "0" goes right after " Z".
    EXPECT_EQ(add(l, "0"), 1);
}

TEST_F(ListBoxTest, AnUnsortedListKeepsInsertionOrderAndReturnsTheStoredBytes) {
    HWND l = list(0);
    // 29 bytes, with a two-byte character and 23 blanks at the end, so that trimming or converting
    // the text would show.
    const std::string name = std::string("HOST\x83\x41") + std::string(23, ' ');
    add(l, "z");
    add(l, name);
    EXPECT_EQ(items(l), (std::vector<std::string>{"z", name}));
}

TEST_F(ListBoxTest, IndexesThatDoNotExistGiveLbErr) {
    HWND l = list(LBS_EXTENDEDSEL);
    add(l, "one");
    char buffer[8] = "keep";
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    // A failed LB_GETTEXT must leave the caller's buffer as it was.
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, WPARAM(-1), reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 1, 0), LB_ERR);
    // LB_SETSEL takes the new state in wParam and the index in lParam, the other way round from
    // the messages near it.
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCARETINDEX, 1, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 1, 0), LB_ERR);
    // LB_DELETESTRING returns the number of items left, here none, so the caret below has no item
    // to be on.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsItemAndTheOnlyItemLeavesNone) {
    HWND l = list(0);
    for (const char* s : {"a", "b", "c"}) add(l, s);
    SendMessage(l, LB_SETCURSEL, 2, 0);
    // "c" is selected at index 2 and moves up to 1 when "a" goes; the selection must follow it.
    SendMessage(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    // Now the selected item itself is deleted. The selection is not passed to "b", the one left.
    SendMessage(l, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessage(l, LB_SETCURSEL, 0, 0);
    SendMessage(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), -1);
    // In an empty list even index 0 does not exist.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectionMessagesFitTheKindOfList) {
    HWND single = list(0);
    HWND multi = list(LBS_MULTIPLESEL);
    for (HWND l : {single, multi}) {
        for (const char* s : {"a", "b", "c"}) add(l, s);
    }
    // LB_SETSEL and LB_GETSELCOUNT are for lists with multiple selection and LB_SETCURSEL is for
    // single selection; the wrong kind answers LB_ERR.
    EXPECT_EQ(SendMessage(single, LB_SETSEL, TRUE, 0), LB_ERR);
    EXPECT_EQ(SendMessage(single, LB_GETSELCOUNT, 0, 0), LB_ERR);
    SendMessage(single, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(selected(single), (std::vector<int>{1}));
    EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);
    // Index -1 means every item.
    SendMessage(multi, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 3);
    SendMessage(multi, LB_SETSEL, FALSE, 1);
    EXPECT_EQ(selected(multi), (std::vector<int>{0, 2}));
    SendMessage(multi, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 0);
    SendMessage(multi, LB_SETCARETINDEX, 2, 0);
    EXPECT_EQ(SendMessage(multi, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_TRUE(notes.empty());  // the program's own changes are not announced
}

TEST_F(ListBoxTest, ExtendedSelectionFollowsPlainControlAndShiftClicks) {
    HWND l = list(LBS_EXTENDEDSEL);
    for (const char* s : {"a", "b", "c", "d", "e"}) add(l, s);
    struct Step {
        int index;
        unsigned modifiers;
        std::vector<int> selection;
    };
    // A plain or Control click sets the anchor from which a Shift click selects. The Control click
    // on 1 takes 1 out of the selection but still makes it the anchor, so Shift on 4 gives 1 to 4.
    // The plain click moves the anchor to 0, and Shift on 2 gives 0 to 2.
    const Step steps[] = {
        {1, ModNone, {1}},           {3, ModControl, {1, 3}}, {1, ModControl, {3}},
        {4, ModShift, {1, 2, 3, 4}}, {0, ModNone, {0}},       {2, ModShift, {0, 1, 2}},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(input::clickListItem(l, s.index, s.modifiers));
        EXPECT_EQ(selected(l), s.selection) << s.index;
        EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), s.index);
    }
    EXPECT_EQ(notes.front(), (std::pair<int, WORD>{381, LBN_SETFOCUS}));
    // The focus is announced once, at the first click, and then each of the six clicks gives one
    // more notification: 7 in all.
    EXPECT_EQ(notes.size(), 1 + std::size(steps));
}

TEST_F(ListBoxTest, ADoubleClickMakesTheItemTheOnlySelectionAndTellsTheParent) {
    HWND l = list(LBS_EXTENDEDSEL);
    for (const char* s : {"a", "b", "c"}) add(l, s);
    // With everything selected first, the double click has to drop items 0 and 2 for the check to
    // hold.
    SendMessage(l, LB_SETSEL, TRUE, -1);
    EXPECT_TRUE(input::doubleClickListItem(l, 1));
    EXPECT_EQ(selected(l), (std::vector<int>{1}));
    EXPECT_EQ(notes.back(), (std::pair<int, WORD>{381, LBN_DBLCLK}));
    EnableWindow(l, FALSE);
    // A disabled list refuses the click and keeps its selection.
    EXPECT_FALSE(input::clickListItem(l, 0));
    EXPECT_EQ(selected(l), (std::vector<int>{1}));
}

TEST_F(ListBoxTest, ADropDownListKeepsItsOrderAndReportsTheChoice) {
    HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100,
                              100, parent, 355, nullptr, nullptr);
    for (const char* s : {"b", "a"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // Adding items selects none of them.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_TRUE(input::chooseComboItem(combo, 1));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    char shown[8];
    GetWindowText(combo, shown, sizeof shown);
    // The window text of the closed list is the chosen item; index 1 is "a" because the items are
    // not sorted.
    EXPECT_STREQ(shown, "a");
    // One entry only: the choice by the user is announced, and the CB_SETCURSEL before it is not.
    EXPECT_EQ(notes, (std::vector<std::pair<int, WORD>>{{355, CBN_SELCHANGE}}));
}

}  // namespace
}  // namespace platform::testing
