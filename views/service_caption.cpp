/*
 * Writes the discount service's name and the first day of the accounting period, both read from
 * the global settings, in blue under the summary panel. Nothing is whitened here, so an earlier
 * caption has to be cleared first with clearServiceCaption.
 */
#include "views/service_caption.h"

#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "tariffs/discount.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kStartDayFormat(u8"集計開始日 : 毎月%2d日");

constexpr COLORREF kCaptionColour = RGB(0, 0, 255);

}  // namespace

std::string_view serviceCaption(std::int16_t service) noexcept {
    return discountServiceCaption(service).view();
}

void startDayCaption(std::int16_t startDay, char (&out)[32]) noexcept {
    // A one-digit day keeps its column through %2d. In code page 932 the text takes 21 bytes, and
    // 25 for the longest 16-bit number, within the 32.
    wsprintfN(out, kStartDayFormat.c_str(), static_cast<int>(startDay));
}

void drawServiceCaption(HWND window, HDC surface, const FontSet& fonts) {
    const std::string_view service = serviceCaption(state::settings.Service);
    char startDay[32];
    startDayCaption(state::settings.StartDay, startDay);
    // The surface is shared with the other painters, so its text colour is kept and put back.
    const COLORREF entryColour = SetTextColor(surface, kCaptionColour);
    {
        SelectedObject useFont(surface, fonts.gothic14);
        // The length is passed because a string_view promises no closing NUL; the start day, a C
        // string, uses -1.
        DrawText(surface, service.data(), static_cast<int>(service.size()), &kServiceNameRect,
                 DT_CENTER | DT_NOCLIP);
        DrawText(surface, startDay, -1, &kStartDayRect, DT_CENTER | DT_NOCLIP);
    }
    SetTextColor(surface, entryColour);
    InvalidateRect(window, &kServiceCaptionInvalidRect, TRUE);
}

}  // namespace nuvo
