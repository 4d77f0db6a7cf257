// PNG files of drawing surfaces: written for reports and comparisons, read back by tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// The PNG file of `area` of the bitmap selected into `dc` (all of it when `area` is null),
// clipped to the bitmap, as 8-bit RGB, in `bytes`. Returns 1, or 0 with the reason in `error`.
int encodePng(HDC dc, const RECT* area, std::string& bytes, std::string& error);

// Writes that file to `path`, replacing it whole or not at all (see platform/staged_file.h).
// Returns 1, or 0 with the reason in `error`.
int writePng(HDC dc, const RECT* area, const char* path, std::string& error);

// The same of a picture given as rows of 8-bit RGB, the first at `first`, each `stride`
// bytes after the one before: a picture that is not a drawing surface (the window's).
int encodeRgbPng(const std::uint8_t* first, int width, int height, std::ptrdiff_t stride,
                 std::string& bytes, std::string& error);
int writeRgbPng(const std::uint8_t* first, int width, int height, std::ptrdiff_t stride,
                const char* path, std::string& error);

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows without padding
    COLORREF at(int x, int y) const {
        const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return RGB(p[0], p[1], p[2]);
    }
};

// Reads any PNG as 8-bit RGB. Returns 1, or 0 with the reason in `error`.
int readPng(const char* path, PngPixels& out, std::string& error);

}  // namespace platform
