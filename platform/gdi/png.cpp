#include "platform/gdi/png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/gdi/raster.h"

namespace platform {
namespace {

int fail(std::string& error, std::string message) {
    error = std::move(message);
    return 0;
}

std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

int writePng(HDC dc, const RECT* area, const char* path, std::string& error) {
    gdi::Raster r;
    if (!gdi::rasterOf(dc, r)) return fail(error, "no bitmap to write");
    if (!path || !*path) return fail(error, "no file name");
    RECT a = area ? *area : RECT{0, 0, r.width, r.height};
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, r.width);
    a.bottom = std::min(a.bottom, r.height);
    if (a.left >= a.right || a.top >= a.bottom) return fail(error, "the area is empty");

    const std::string target = path;
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail(error, systemError("cannot create a file beside", target));
    // mkstemp makes the file private; the finished picture gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        const std::string message = systemError("cannot open", temp);
        close(fd);
        unlink(temp.c_str());
        return fail(error, message);
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(a.right - a.left);
    image.height = static_cast<png_uint_32>(a.bottom - a.top);
    image.format = PNG_FORMAT_RGB;
    const std::uint8_t* first = r.pixels + a.top * r.stride + a.left * 3;
    const bool written = png_image_write_to_stdio(&image, file, 0, first,
                                                  static_cast<png_int_32>(r.stride), nullptr) != 0;
    std::string message;
    if (!written) message = std::string("cannot write ") + target + ": " + image.message;
    png_image_free(&image);
    if (written && (std::fflush(file) != 0 || fsync(fileno(file)) != 0))
        message = systemError("cannot write", target);
    if (std::fclose(file) != 0 && message.empty()) message = systemError("cannot write", target);
    if (message.empty() && std::rename(temp.c_str(), target.c_str()) != 0)
        message = systemError("cannot rename the new file to", target);
    if (!message.empty()) {
        unlink(temp.c_str());
        return fail(error, message);
    }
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
