/*
 * Turns the current host selection into a coloured strip with a caption. hostBanner works out
 * colour and text from its arguments alone; drawHostBanner feeds it the global selection and host
 * register, paints the hatching and then the text over it, and invalidates the strip so that the
 * next paint shows it.
 */
#include "views/host_banner.h"

#include "core/run_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/select_guard.h"
#include "platform/sjis.h"
#include "platform/strings.h"
#include "platform/ui/paint.h"
#include "views/regions.h"

namespace nuvo {

using namespace platform;

namespace {

const SjisText kAllHosts(u8" 全ホスト合計 ");
const SjisText kSeveralHosts(u8" 選択ホスト合計 ");
const SjisText kNoHost(u8" *** ホスト未選択 *** ");

constexpr COLORREF kAllColour = RGB(0, 0, 255);
constexpr COLORREF kSeveralColour = RGB(0, 119, 0);
constexpr COLORREF kSingleColour = RGB(255, 0, 0);
constexpr COLORREF kNoneColour = RGB(0, 0, 0);

}  // namespace

HostBanner hostBanner(AggregatedHost aggregated, const HostTable& hosts) noexcept {
    HostBanner banner{};
    if (aggregated == kAllHostsSelected) {
        banner.colour = kAllColour;
        lstrcpyn(banner.text, kAllHosts.c_str(), sizeof banner.text);
    } else if (aggregated == kSeveralHostsSelected) {
        banner.colour = kSeveralColour;
        lstrcpyn(banner.text, kSeveralHosts.c_str(), sizeof banner.text);
    } else if (aggregated >= 0 && aggregated < kHostCapacity) {
        banner.colour = kSingleColour;
        const char* name = hosts.hosts[aggregated].name;
        banner.text[0] = ' ';
        int end = 1;
        // The count ends the copy as well as the NUL, so a name that fills its field needs none.
        // The longest case takes 1 + 29 + 1 bytes and the NUL, exactly the 32 of the array.
        for (int i = 0; i < kHostNameLength && name[i] != '\0'; ++i) banner.text[end++] = name[i];
        // Only blanks are dropped: they pad the name to its fixed width in the register.
        while (end > 0 && banner.text[end - 1] == ' ') --end;
        // The name "ab" padded with blanks has become " ab" here and ends as " ab ". A name of
        // blanks alone loses the leading blank too and leaves just this one.
        banner.text[end++] = ' ';
        banner.text[end] = '\0';
    } else {
        banner.colour = kNoneColour;
        lstrcpyn(banner.text, kNoHost.c_str(), sizeof banner.text);
    }
    return banner;
}

void drawHostBanner(HWND window, HDC surface, const FontSet& fonts) {
    const HostBanner banner = hostBanner(aggregatedHost, state::hostTable);
    HPEN border = CreatePen(PS_SOLID, 1, banner.colour);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, banner.colour);
    {
        // The inner block ends both selections before the pen and the brush are deleted, as GDI
        // requires.
        SelectedObject usePen(surface, border);
        SelectedObject useBrush(surface, hatch);
        Rectangle(surface, kHostBannerRect.left, kHostBannerRect.top, kHostBannerRect.right,
                  kHostBannerRect.bottom);
    }
    DeleteObject(border);
    DeleteObject(hatch);
    {
        SelectedObject useFont(surface, fonts.mincho16Bold);
        DrawText(surface, banner.text, -1, &kHostBannerRect, DT_CENTER);
    }
    InvalidateRect(window, &kHostBannerRect, TRUE);
}

}  // namespace nuvo
