// A small memory surface for pixel tests, and pictures of it as text: one character a pixel,
// '.' for white, '#' for black and the given letters for other colours.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"

namespace platform::testing {

struct Surface {
    Surface(int w, int h)
        : width(w),
          height(h),
          dc(CreateCompatibleDC(nullptr)),
          bitmap(CreateCompatibleBitmap(dc, w, h)) {
        previous = SelectObject(dc, bitmap);
    }
    ~Surface() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void fill(COLORREF color) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) SetPixel(dc, x, y, color);
    }

    // Rows joined by '\n'; `area` limits the picture to a part of the surface.
    std::string picture(std::initializer_list<std::pair<COLORREF, char>> legend = {},
                        RECT area = RECT{0, 0, 0, 0}) const {
        if (area.right == 0 && area.bottom == 0) area = RECT{0, 0, width, height};
        std::string out;
        for (int y = area.top; y < area.bottom; ++y) {
            if (y > area.top) out += '\n';
            for (int x = area.left; x < area.right; ++x) out += symbol(GetPixel(dc, x, y), legend);
        }
        return out;
    }

    static char symbol(COLORREF c, std::initializer_list<std::pair<COLORREF, char>> legend) {
        if (c == RGB(255, 255, 255)) return '.';
        if (c == RGB(0, 0, 0)) return '#';
        for (const auto& [color, letter] : legend)
            if (color == c) return letter;
        return '?';
    }

    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous;
};

// Pictures written one row a string, for readable expectations.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace platform::testing
