/*
 * Encodes pixels as PNG through libpng's simplified interface and reads PNG files back as packed
 * RGB. Pictures from a context are clipped to its raster and then take the same path as plain
 * pixel buffers, through encodeRgbPng. The writers build the whole picture in memory before they
 * touch the target, so a failed encoding leaves an existing file alone. Results are 1 or 0, and
 * with 0 the caller's `error` says why.
 */
#include "platform/gdi/png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/gdi/raster.h"
#include "platform/staged_file.h"

namespace platform {
namespace {

int fail(std::string& error, std::string message) {
    error = std::move(message);
    return 0;
}

// Replaces the file at `path` whole or not at all.
int writePngFile(const std::string& bytes, const char* path, std::string& error) {
    StagedFile file;
    std::string reason;
    if (!file.stage(path, bytes, reason) || !file.commit(reason))
        return fail(error, std::string("cannot write ") + path + ": " + reason);
    return 1;
}

}  // namespace

int encodeRgbPng(const std::uint8_t* first, int width, int height, std::ptrdiff_t stride,
                 std::string& bytes, std::string& error) {
    if (width <= 0 || height <= 0) return fail(error, "the area is empty");
    png_image image;
    // libpng needs the structure zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Compressed once, into room for the largest file the picture can make; only the pages
    // the file fills are touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    // Not value-initialised on purpose: zeroing the array would touch every page of it.
    const std::unique_ptr<std::uint8_t[]> room(new (std::nothrow) std::uint8_t[size]);
    if (!room) return fail(error, "no memory for the picture");
    // `size` goes in as the capacity of the room and comes back as the length of the file, which
    // is what the assignment below copies.
    const bool written = png_image_write_to_memory(&image, room.get(), &size, 0, first,
                                                   static_cast<png_int_32>(stride), nullptr) != 0;
    const std::string message = written ? std::string() : std::string(image.message);
    png_image_free(&image);
    if (!written) return fail(error, "cannot encode the picture: " + message);
    bytes.assign(reinterpret_cast<const char*>(room.get()), size);
    return 1;
}

int encodePng(HDC dc, const RECT* area, std::string& bytes, std::string& error) {
    gdi::Raster r;
    if (!gdi::rasterOf(dc, r)) return fail(error, "no bitmap to write");
    // Clipping an area of (-5, 0, 50, 20) to a 40 x 10 raster gives (0, 0, 40, 10). One wholly
    // outside ends up with left >= right or top >= bottom and is refused below.
    RECT a = area ? *area : RECT{0, 0, r.width, r.height};
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, r.width);
    a.bottom = std::min(a.bottom, r.height);
    if (a.left >= a.right || a.top >= a.bottom) return fail(error, "the area is empty");
    // Starts at the area's first pixel but keeps the raster's full stride, so the encoder steps
    // over the pixels beside the area. With a stride of 120, left 2 and top 3 start at byte 366.
    return encodeRgbPng(r.pixels + a.top * r.stride + a.left * 3, a.right - a.left,
                        a.bottom - a.top, r.stride, bytes, error);
}

int writePng(HDC dc, const RECT* area, const char* path, std::string& error) {
    if (!path || !*path) return fail(error, "no file name");
    std::string bytes;
    if (!encodePng(dc, area, bytes, error)) return 0;
    return writePngFile(bytes, path, error);
}

int writeRgbPng(const std::uint8_t* first, int width, int height, std::ptrdiff_t stride,
                const char* path, std::string& error) {
    if (!path || !*path) return fail(error, "no file name");
    std::string bytes;
    if (!encodeRgbPng(first, width, height, stride, bytes, error)) return 0;
    return writePngFile(bytes, path, error);
}

int readPng(const char* path, PngPixels& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // With a null path libpng is not called, and the message is still empty from the memset.
    if (!path || png_image_begin_read_from_file(&image, path) == 0)
        return fail(error, std::string("cannot read ") + (path ? path : "") + ": " + image.message);
    // Set after the header is read, so that libpng converts palette, grey or alpha pictures to 3
    // bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The zeros matter: without a background colour libpng blends transparent pixels onto what the
    // buffer holds, here black.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    // A failure here comes after `out` has its size and perhaps some rows, so callers may use it
    // only when 1 is returned.
    if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
        const std::string message = std::string("cannot read ") + path + ": " + image.message;
        png_image_free(&image);
        return fail(error, message);
    }
    return 1;
}

}  // namespace platform
