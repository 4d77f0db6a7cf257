/*
 * Checks the guard that selects an object for the length of a scope, and the recorder that is told
 * of each text drawn. The recorder is one setting shared by the process: setTextRecorder installs
 * a new one and returns the one before, which Recording keeps and puts back. Texts go through
 * TextOut or DrawText, and the tests then compare the collected entries with what was asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/gdi/select_guard.h"
#include "platform/gdi/text_record.h"
#include "platform/sjis.h"
#include "surface.h"

namespace platform {
namespace {

using testing::Surface;

// The drawing calls take Shift-JIS bytes, so the text is converted once here. Lengths and widths
// below count bytes, not characters.
const SjisText kGothic(u8"ＭＳ ゴシック");
const SjisText kTotal(u8"合計 1,234円");

struct Collected : gdi::TextRecorder {
    std::vector<gdi::DrawnText> texts;
    void textDrawn(HDC, const gdi::DrawnText& t) override { texts.push_back(t); }
};

// Installs a recorder for one test and always takes it out again.
struct Recording {
    // Must stay above `before`, whose initialiser hands out its address. The destructor takes the
    // recorder out before this member is destroyed, so no text is reported to a dead object.
    Collected collected;
    gdi::TextRecorder* before = gdi::setTextRecorder(&collected);
    ~Recording() { gdi::setTextRecorder(before); }
};

TEST(SelectedObject, PutsThePreviousObjectBackAndLetsTheCreatedOneBeDeleted) {
    Surface s(8, 8);
    const int live = gdi::liveObjectCount();
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    const HGDIOBJ penBefore = GetCurrentObject(s.dc, OBJ_PEN);
    const HGDIOBJ brushBefore = GetCurrentObject(s.dc, OBJ_BRUSH);
    {
        // Each guard restores its own kind of object when the block ends, and only after that can
        // the pen and the brush be deleted.
        SelectedObject usePen(s.dc, pen);
        SelectedObject useBrush(s.dc, brush);
        ASSERT_TRUE(usePen);
        EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), static_cast<HGDIOBJ>(pen));
        EXPECT_FALSE(DeleteObject(pen));  // still selected: refused
    }
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), penBefore);
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), brushBefore);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(gdi::liveObjectCount(), live);
}

TEST(TextRecording, NamesPositionColourFontAndBytesOfEveryTextDrawn) {
    Surface s(200, 40);
    HFONT font = CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kGothic.c_str());
    Recording rec;
    {
        // The block ends the selection before the font is deleted below; the records are read
        // after that.
        SelectedObject useFont(s.dc, font);
        SetTextColor(s.dc, RGB(0, 128, 0));
        SetBkMode(s.dc, TRANSPARENT);
        TextOut(s.dc, 5, 7, kTotal.c_str(), static_cast<int>(kTotal.size()));
        RECT box{0, 20, 100, 40};
        DrawText(s.dc, "abc", -1, &box, DT_CENTER);
    }
    DeleteObject(font);

    ASSERT_EQ(rec.collected.texts.size(), 2u);
    const gdi::DrawnText& first = rec.collected.texts[0];
    EXPECT_EQ(first.x, 5);
    EXPECT_EQ(first.y, 7);
    EXPECT_EQ(first.textColor, RGB(0, 128, 0));
    EXPECT_EQ(first.bkMode, TRANSPARENT);
    EXPECT_EQ(first.fontHeight, 12);
    EXPECT_EQ(first.fontWeight, FW_BOLD);
    EXPECT_EQ(std::string(first.fontFace), std::string(kGothic.c_str()));
    EXPECT_EQ(std::string(first.bytes, first.length), std::string(kTotal.c_str()));
    // The text has 12 bytes, two for each of its three Japanese characters and one for each of the
    // other six, so the width is 72.
    EXPECT_EQ(first.width, 6 * static_cast<int>(kTotal.size()));  // 12-pixel font: 6 a byte

    const gdi::DrawnText& centred = rec.collected.texts[1];
    // Three bytes of 6 pixels make 18, which leaves 82 of the 100 pixels and puts the text at x
    // 41.
    EXPECT_EQ(centred.x, (100 - 3 * 6) / 2);
    EXPECT_EQ(centred.y, 20);
    EXPECT_EQ(std::string(centred.bytes, centred.length), "abc");
}

TEST(TextRecording, RecordsOnlyTheBytesThatAreDrawnAndStopsWhenTakenOut) {
    Surface s(100, 20);
    const SjisText lead(u8"あ");
    char cut[3] = {'x', lead.c_str()[0], '\0'};  // a lead byte followed by NUL
    Recording rec;
    // Two bytes are passed, but the second is half a character with nothing to complete it, so
    // just the x is drawn and recorded.
    TextOut(s.dc, 0, 0, cut, 2);
    TextOut(s.dc, 0, 0, "", 0);  // nothing drawn, nothing recorded
    ASSERT_EQ(rec.collected.texts.size(), 1u);
    EXPECT_EQ(rec.collected.texts[0].length, 1);

    // Returns the recorder that was active. The destructor of rec still puts the earlier one back
    // afterwards.
    EXPECT_EQ(gdi::setTextRecorder(nullptr), &rec.collected);
    TextOut(s.dc, 0, 0, "ab", 2);
    EXPECT_EQ(rec.collected.texts.size(), 1u);
}

}  // namespace
}  // namespace platform
