// Basic types of the old platform's programming interface, as the application code names them.
#pragma once

#include <cstdint>

namespace platform {

using BOOL = int;
using UINT = unsigned int;
using LONG = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using HFILE = int;
using LPCSTR = const char*;
using LPSTR = char*;

// Message parameters are wide enough to carry a pointer or a handle on this platform.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr HFILE HFILE_ERROR = -1;

constexpr WORD LOWORD(std::uintptr_t v) noexcept { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) noexcept { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) noexcept { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) noexcept { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LONG MAKELONG(WORD low, WORD high) noexcept {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) noexcept { return MAKELONG(low, high); }

// 0x00BBGGRR, as the old platform packs a colour.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) noexcept {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) noexcept { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) noexcept { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct POINT {
    int x;
    int y;
    friend bool operator==(const POINT&, const POINT&) = default;
};

// Right and bottom are exclusive, as the old platform counts them.
struct RECT {
    int left;
    int top;
    int right;
    int bottom;
    friend bool operator==(const RECT&, const RECT&) = default;
};

// Handles are typed pointers to objects that only the platform layer defines.
struct WindowObject;
struct DeviceContext;
struct GdiObject;
struct PenObject;
struct BrushObject;
struct FontObject;
struct BitmapObject;
struct MenuObject;
struct AcceleratorObject;
struct CursorObject;
struct IconObject;
struct InstanceObject;

using HWND = WindowObject*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HPEN = PenObject*;
using HBRUSH = BrushObject*;
using HFONT = FontObject*;
using HBITMAP = BitmapObject*;
using HMENU = MenuObject*;
using HACCEL = AcceleratorObject*;
using HCURSOR = CursorObject*;
using HICON = IconObject*;
using HINSTANCE = InstanceObject*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform
