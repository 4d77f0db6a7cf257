// Speed of a typical frame of the main window: the graph's dotted grid and day lines, 31 bars
// with the 3-pixel pen, the running-total polyline, about 60 short labels in the 12-pixel
// gothic, and the panel frame, on the 540 x 340 off-screen bitmap.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/sjis.h"

namespace platform {
namespace {

const SjisText kGothic(u8"ＭＳ ゴシック");
const SjisText kHeader(u8"合計料金(円)");
const SjisText kDays(u8"(日)");

// Draws one frame and puts back the font and pen the DC came with, so that the caller may delete
// its font and the next frame starts alike. The frame number changes the bar heights and the
// panel's figures from one frame to the next.
void drawFrame(HDC dc, HFONT font, int frame) {
    PatBlt(dc, 0, 0, 540, 340, WHITENESS);
    HFONT entryFont = SelectObject(dc, font);
    TextOut(dc, 15, 51, kHeader.c_str(), static_cast<int>(kHeader.size()));
    TextOut(dc, 275, 51, kHeader.c_str(), static_cast<int>(kHeader.size()));
    TextOut(dc, 310, 255, kDays.c_str(), static_cast<int>(kDays.size()));

    HPEN grid = CreatePen(PS_DOT, 1, RGB(0, 255, 255));
    HPEN entryPen = SelectObject(dc, grid);
    char label[16];
    for (int i = 1; i <= 5; ++i) {
        // The grid lines stand 35 pixels apart, from y = 215 for i = 1 up to y = 75 for i = 5.
        const int y = 250 - 175 * i / 5;
        MoveTo(dc, 55, y);
        LineTo(dc, 308, y);
        // The field width pads the label to the count TextOut is given: 3000 becomes three spaces
        // and four digits, 7 characters.
        std::snprintf(label, sizeof label, "%7d", i * 3000);
        TextOut(dc, 7, y - 6, label, 7);
        std::snprintf(label, sizeof label, "%-6d", i * 300);
        TextOut(dc, 313, y - 6, label, 6);
    }
    for (int i = 0; i < 31; ++i) {
        const int x = 61 + 8 * i;
        MoveTo(dc, x, 248);
        LineTo(dc, x, 75);
        std::snprintf(label, sizeof label, "%2d", i + 1);
        TextOut(dc, 55 + 8 * i, 254, label, 2);
    }
    HPEN bars = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
    // The next pen is selected before the last one is deleted, because a pen must not be deleted
    // while a DC holds it.
    SelectObject(dc, bars);
    DeleteObject(grid);
    for (int i = 0; i < 31; ++i) {
        // Heights stay within 1 to 170: bar 5 of frame 0 gets 185 % 170 + 1 = 16 and ends at y =
        // 234.
        const int h = (i * 37 + frame) % 170 + 1;
        MoveTo(dc, 61 + 8 * i, 249);
        LineTo(dc, 61 + 8 * i, 250 - h);
    }
    HPEN total = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, total);
    DeleteObject(bars);
    MoveTo(dc, 53, 250);
    // Integer division keeps the first three points at y = 250; the last is 900 / 6 = 150 higher,
    // at y = 100.
    for (int i = 0; i < 31; ++i) LineTo(dc, 61 + 8 * i, 250 - (i * i) / 6);
    SelectObject(dc, entryPen);
    DeleteObject(total);

    Rectangle(dc, 95, 43, 266, 65);
    const RECT title{95, 47, 266, 63};
    DrawText(dc, "1996 12 - 1997 1", -1, &title, DT_CENTER);
    Rectangle(dc, 351, 45, 520, 250);
    Rectangle(dc, 353, 47, 518, 248);
    for (int i = 0; i < 12; ++i) {
        std::snprintf(label, sizeof label, "%8d", 1234 * i + frame);
        TextOut(dc, 418, 77 + 10 * i, label, 8);
    }
    SelectObject(dc, entryFont);
}

void BM_FullFrame(benchmark::State& state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 540, 340);
    HBITMAP entry = SelectObject(dc, bitmap);
    HFONT font =
        CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, kGothic.c_str());
    int frame = 0;
    for (auto _ : state) {
        drawFrame(dc, font, frame++);
        benchmark::DoNotOptimize(GetPixel(dc, 61, 249));
    }
    DeleteObject(font);
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, entry);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
