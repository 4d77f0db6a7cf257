#include "platform/gdi/png.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/raster.h"
#include "platform/staged_file.h"

namespace platform {
namespace {

int fail(std::string& error, std::string message) {
    error = std::move(message);
    return 0;
}

}  // namespace

int encodePng(HDC dc, const RECT* area, std::string& bytes, std::string& error) {
    gdi::Raster r;
    if (!gdi::rasterOf(dc, r)) return fail(error, "no bitmap to write");
    RECT a = area ? *area : RECT{0, 0, r.width, r.height};
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, r.width);
    a.bottom = std::min(a.bottom, r.height);
    if (a.left >= a.right || a.top >= a.bottom) return fail(error, "the area is empty");

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(a.right - a.left);
    image.height = static_cast<png_uint_32>(a.bottom - a.top);
    image.format = PNG_FORMAT_RGB;
    const std::uint8_t* first = r.pixels + a.top * r.stride + a.left * 3;
    const auto stride = static_cast<png_int_32>(r.stride);
    // The first call only measures, the second writes into the room it asked for.
    png_alloc_size_t size = 0;
    bool written = png_image_write_to_memory(&image, nullptr, &size, 0, first, stride, nullptr) != 0;
    if (written) {
        bytes.resize(size);
        written = png_image_write_to_memory(&image, bytes.data(), &size, 0, first, stride,
                                            nullptr) != 0;
        bytes.resize(written ? size : 0);
    }
    const std::string message = written ? std::string() : std::string(image.message);
    png_image_free(&image);
    if (!written) return fail(error, "cannot encode the picture: " + message);
    return 1;
}

int writePng(HDC dc, const RECT* area, const char* path, std::string& error) {
    if (!path || !*path) return fail(error, "no file name");
    std::string bytes;
    if (!encodePng(dc, area, bytes, error)) return 0;
    StagedFile file;
    std::string reason;
    if (!file.stage(path, bytes, reason) || !file.commit(reason))
        return fail(error, std::string("cannot write ") + path + ": " + reason);
    return 1;
}

int readPng(const char* path, PngPixels& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!path || png_image_begin_read_from_file(&image, path) == 0)
        return fail(error, std::string("cannot read ") + (path ? path : "") + ": " + image.message);
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) {
        const std::string message = std::string("cannot read ") + path + ": " + image.message;
        png_image_free(&image);
        return fail(error, message);
    }
    return 1;
}

}  // namespace platform
