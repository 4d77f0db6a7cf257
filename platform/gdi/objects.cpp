// Creation, selection and deletion of drawing objects and contexts, with the counts that let
// tests check that a routine put back and deleted everything it used.
#include <algorithm>
#include <new>
#include <utility>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/inspect.h"
#include "platform/gdi/screen.h"
#include "platform/strings.h"

namespace platform {

// Rows are packed without padding: a 10 x 4 bitmap has a stride of 30 and 120 bytes. `stride` is
// declared before `rgb` in the struct, so it is set by the time the vector's size is computed from
// it; that order must stay. The 0xFF fill makes the bitmap white.
BitmapObject::BitmapObject(int w, int h)
    : GdiObject(GdiKind::Bitmap),
      width(w),
      height(h),
      stride(static_cast<std::size_t>(w) * 3),
      rgb(stride * static_cast<std::size_t>(h), 0xFF) {}

namespace {

int liveObjects = 0;
int liveContexts = 0;
bool compatibleDCFails = false;

// The mark keeps DeleteObject from freeing an object that a function-local static goes on handing
// out.
template <typename T>
T* makeStock(T* object) {
    object->stock = true;
    return object;
}

// Whatever is not WHITE_PEN gives the black pen, so GetStockObject filters the numbers before
// calling here.
HPEN stockPen(int which) {
    static PenObject* black = makeStock(new PenObject(PS_SOLID, 1, RGB(0, 0, 0)));
    static PenObject* white = makeStock(new PenObject(PS_SOLID, 1, RGB(255, 255, 255)));
    return which == WHITE_PEN ? white : black;
}

HBRUSH stockBrush(int which) {
    static BrushObject* white = makeStock(new BrushObject(false, RGB(255, 255, 255)));
    static BrushObject* black = makeStock(new BrushObject(false, RGB(0, 0, 0)));
    return which == BLACK_BRUSH ? black : white;
}

// Made on first use, so that a font folder set at start-up applies to it.
HFONT stockFont() {
    static FontObject* font = [] {
        auto* f = makeStock(new FontObject());
        f->font = gdi::realiseFont(16, FW_NORMAL, nullptr, f->realised);
        return f;
    }();
    return font;
}

// Shared by the memory contexts that have no other bitmap selected, so its `selections` may exceed
// 1.
HBITMAP stockBitmap() {
    static BitmapObject* bitmap = makeStock(new BitmapObject(1, 1));
    return bitmap;
}

// Null passes through uncounted, so the result of a nothrow allocation can be wrapped directly.
template <typename T>
T* created(T* object) {
    if (object) ++liveObjects;
    return object;
}

// The slot must already hold an object, since `previous` is dereferenced; initialiseContext sees
// to that for pen, brush and font. Selecting the object already in the slot is fine: its count
// goes from 1 to 2 and back to 1.
template <typename T>
T* swapSelection(T*& slot, T* object) {
    T* previous = slot;
    ++object->selections;
    --previous->selections;
    slot = object;
    return previous;
}

// Sets up what both kinds of context share and leaves the bitmap null. Each selection counted here
// has its counterpart in releaseContext.
void initialiseContext(DeviceContext& dc) {
    dc.pen = stockPen(BLACK_PEN);
    dc.brush = stockBrush(WHITE_BRUSH);
    dc.font = stockFont();
    // Copied whether or not the stock font was realised, since there is no earlier font to keep.
    dc.activeFont = static_cast<FontObject*>(dc.font)->font;
    ++dc.pen->selections;
    ++dc.brush->selections;
    ++dc.font->selections;
    dc.textColor = RGB(0, 0, 0);
    dc.bkColor = RGB(255, 255, 255);
    dc.bkMode = OPAQUE;
    ++liveContexts;
}

// Gives the selections back but deletes none of the objects. An object still selected can only be
// deleted after this, so a caller either selects the old one back first or deletes the context
// before the object.
void releaseContext(DeviceContext* dc) {
    --dc->pen->selections;
    --dc->brush->selections;
    --dc->font->selections;
    // Null in a screen context.
    if (dc->bitmap) --dc->bitmap->selections;
    --liveContexts;
    delete dc;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_DOT) return nullptr;
    return created(new (std::nothrow) PenObject(style, std::max(width, 1), color));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return created(new (std::nothrow) BrushObject(false, color));
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style != HS_DIAGCROSS) return nullptr;
    return created(new (std::nothrow) BrushObject(true, color));
}

// Only height, weight and face name count; the unnamed parameters are ignored. When no glyph file
// loads the handle is still returned, with `realised` false for SelectObject to act on.
HFONT CreateFont(int height, int, int, int, int weight, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE,
                 BYTE, LPCSTR faceName) {
    auto* font = new (std::nothrow) FontObject();
    if (!font) return nullptr;
    font->font = gdi::realiseFont(height, weight, faceName, font->realised);
    font->requestedHeight = height;
    font->weight = weight;
    // Cut on a whole character, so the name stays valid code page 932 text.
    if (faceName) lstrcpyn(font->face, faceName, sizeof font->face);
    return created(font);
}

HGDIOBJ GetStockObject(int which) {
    switch (which) {
        case WHITE_BRUSH:
        case BLACK_BRUSH:
            return stockBrush(which);
        case WHITE_PEN:
        case BLACK_PEN:
            return stockPen(which);
        case SYSTEM_FONT:
            return stockFont();
        default:
            return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object) return FALSE;
    // Tested before the selections, so a stock object reports success even while it is selected.
    if (object->stock) return TRUE;
    // Deleting a selected object would leave the context drawing with freed memory.
    if (object->selections > 0) return FALSE;
    // GdiObject has no virtual destructor, so each object must be deleted through its real type. A
    // new kind needs its own case here, or it would leave the count without being freed.
    switch (object->kind) {
        case GdiKind::Pen:
            delete static_cast<PenObject*>(object);
            break;
        case GdiKind::Brush:
            delete static_cast<BrushObject*>(object);
            break;
        case GdiKind::Font:
            delete static_cast<FontObject*>(object);
            break;
        case GdiKind::Bitmap:
            delete static_cast<BitmapObject*>(object);
            break;
    }
    --liveObjects;
    return TRUE;
}

HDC CreateCompatibleDC(HDC) {
    if (compatibleDCFails) return nullptr;
    auto* dc = new (std::nothrow) DeviceContext();
    if (!dc) return nullptr;
    initialiseContext(*dc);
    // A memory context holds a bitmap from the start, which swapSelection relies on when another
    // is selected.
    dc->bitmap = stockBitmap();
    ++dc->bitmap->selections;
    return dc;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // The largest size allowed has a stride of 98301 bytes and takes about 3.2 GB, more than an
    // int can count; BitmapObject therefore computes in size_t.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    try {
        // Nothrow new would cover only the object itself, while the pixel vector can throw as
        // well. Either throws before created() runs, so a failure leaves the count unchanged.
        return created(new BitmapObject(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL DeleteDC(HDC dc) {
    // Screen contexts are turned away here and go through DeleteScreenDC.
    if (!dc || dc->screen) return FALSE;
    releaseContext(dc);
    return TRUE;
}

// The context only points to the sink; releaseContext does not delete it. No bitmap is selected,
// so GetCurrentObject returns null for OBJ_BITMAP.
HDC CreateScreenDC(ScreenSink* sink, int clientWidth, int clientHeight) {
    auto* dc = new (std::nothrow) DeviceContext();
    if (!dc) return nullptr;
    initialiseContext(*dc);
    dc->screen = true;
    dc->sink = sink;
    dc->clientWidth = std::max(clientWidth, 0);
    dc->clientHeight = std::max(clientHeight, 0);
    return dc;
}

void DeleteScreenDC(HDC dc) {
    if (dc && dc->screen) releaseContext(dc);
}

HPEN SelectObject(HDC dc, HPEN pen) {
    if (!dc || !pen) return nullptr;
    return swapSelection(dc->pen, pen);
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    if (!dc || !brush) return nullptr;
    return swapSelection(dc->brush, brush);
}

HFONT SelectObject(HDC dc, HFONT font) {
    if (!dc || !font) return nullptr;
    // The selection and the font drawn with can differ: with a realised font A in effect,
    // selecting an unrealised B makes GetCurrentObject return B while text still uses A.
    // `activeFont` is a copy, so it outlives the deletion of A.
    if (font->realised) dc->activeFont = font->font;
    return swapSelection(dc->font, font);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    if (!dc || !bitmap || dc->screen) return nullptr;
    // Must come before the next test, which would refuse a bitmap already counted as selected into
    // this very context.
    if (bitmap == dc->bitmap) return bitmap;
    // A bitmap belongs to one context at a time; the stock one may be shared.
    if (bitmap->selections > 0 && !bitmap->stock) return nullptr;
    return swapSelection(dc->bitmap, bitmap);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!object) return nullptr;
    switch (object->kind) {
        case GdiKind::Pen:
            // The cast picks the typed overload; without it the call would come back to this
            // function without end.
            return SelectObject(dc, static_cast<HPEN>(object));
        case GdiKind::Brush:
            return SelectObject(dc, static_cast<HBRUSH>(object));
        case GdiKind::Font:
            return SelectObject(dc, static_cast<HFONT>(object));
        case GdiKind::Bitmap:
            return SelectObject(dc, static_cast<HBITMAP>(object));
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->pen;
        case OBJ_BRUSH:
            return dc->brush;
        case OBJ_FONT:
            return dc->font;
        case OBJ_BITMAP:
            return dc->bitmap;
        default:
            return nullptr;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->textColor, color);
}

COLORREF GetTextColor(HDC dc) {
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bkColor, color);
}

COLORREF GetBkColor(HDC dc) {
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
    // Neither mode is 0, so 0 can stand for a refusal.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC dc) {
    return dc ? dc->bkMode : 0;
}

namespace gdi {

int liveObjectCount() {
    return liveObjects;
}
int liveContextCount() {
    return liveContexts;
}
// Stays in force until called with false; screen contexts are not affected.
void failCreateCompatibleDC(bool fail) {
    compatibleDCFails = fail;
}

}  // namespace gdi
}  // namespace platform
