// A record of the texts that the drawing layer draws, for the callers that want to know what a
// picture says without reading its pixels: the tests of the views and the textual report.
//
// Recording is off until a recorder is installed; while it is on, every TextOut and DrawText
// on a memory context hands the recorder one fixed-size entry, after clipping rules are applied
// but before any pixel is drawn. Nothing is allocated by the drawing layer for it.
#pragma once

#include "platform/types.h"

namespace platform::gdi {

struct DrawnText {
    static constexpr int kMaxBytes = 128;

    int x = 0;  // the left edge of the first cell (after DT_CENTER)
    int y = 0;  // the top of the cells
    int width = 0;   // of the drawn cells, in pixels
    int height = 0;  // the font's cell height
    COLORREF textColor = 0;
    int bkMode = 0;  // TRANSPARENT or OPAQUE
    COLORREF bkColor = 0;
    int fontHeight = 0;  // as requested from CreateFont; 0 for the context's initial font
    int fontWeight = 0;
    char fontFace[32] = {};
    int length = 0;  // bytes drawn; a longer text keeps only its first kMaxBytes in `bytes`
    char bytes[kMaxBytes + 1] = {};  // code page 932, NUL-terminated
};

class TextRecorder {
public:
    virtual ~TextRecorder() = default;
    virtual void textDrawn(HDC dc, const DrawnText& text) = 0;
};

// Installs `recorder` (null stops recording) and returns the one it replaces.
TextRecorder* setTextRecorder(TextRecorder* recorder);

}  // namespace platform::gdi
