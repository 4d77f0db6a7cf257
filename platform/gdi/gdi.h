// Drawing on off-screen surfaces with the old platform's operations and pixel rules.
//
// A memory context draws into the 24-bit bitmap selected into it; a screen context (see
// screen.h) only receives block copies. Everything is clipped to the surface. Objects are
// created and deleted explicitly; an object that is still selected into a context refuses
// deletion, so a leak shows in the live-object count of inspect.h rather than as a crash.
#pragma once

#include "platform/gdi/objects.h"
#include "platform/types.h"

namespace platform {

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;  // one pixel on, one off; solid when wider than 1 pixel

inline constexpr int HS_DIAGCROSS = 5;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_NOPREFIX = 0x0800;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE FF_DONTCARE = 0;

// Stock objects; deleting one is a harmless no-op.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int SYSTEM_FONT = 13;  // the 16-pixel gothic that a new context starts with

inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Objects. A width of 0 or 1 is the 1-pixel pen.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);  // HS_DIAGCROSS only; else null
// Always returns a handle; see font.h for how faces, heights and weights are realised.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
HGDIOBJ GetStockObject(int which);
BOOL DeleteObject(HGDIOBJ object);

// Contexts. A new memory context has the black 1-pixel pen, the white brush, the 16-pixel
// gothic, black text on opaque white and a 1 x 1 stock bitmap. A compatible bitmap is 24-bit
// and white after creation.
HDC CreateCompatibleDC(HDC reference);
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
BOOL DeleteDC(HDC dc);

// Selecting returns the object replaced, or null when the selection is refused (a bitmap into
// a screen context or into a second context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Pixels.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// MoveTo returns the previous position as MAKELONG(x, y).
DWORD MoveTo(HDC dc, int x, int y);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Covers the current position but not (x, y); a wide pen is centred on the line, and a
// zero-length line leaves only a wide pen's dot.
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Text in code page 932 bytes. A count that would split a double-byte character stops before
// it; a NUL byte ends the text early.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// One line at the top of `rect` (count -1: up to the NUL), left-aligned or with DT_CENTER
// centred, clipped to `rect` unless DT_NOCLIP; "&" is shown as it is. Returns the text height.
int DrawText(HDC dc, LPCSTR text, int count, const RECT* rect, UINT format);

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);

}  // namespace platform
