// The banner above the graph that names which hosts the figures cover.
#pragma once

#include "platform/types.h"
#include "records/records.h"
#include "views/fonts.h"

namespace nuvo {

// The longest banner: a blank, a 29-character name, a blank.
inline constexpr int kBannerTextCapacity = kHostNameLength + 2;

struct HostBanner {
    platform::COLORREF colour;           // of the hatching and the border
    char text[kBannerTextCapacity + 1];  // code page 932, NUL-terminated
};

// The banner for a selection summary (64 all hosts, -1 several, 0..63 the one host, any other
// value none). A single host's name is shown without its trailing blanks, one blank each side.
HostBanner hostBanner(AggregatedHost aggregated, const HostTable& hosts) noexcept;

// Draws the banner of the current selection (aggregatedHost and the host register) into its
// region: a hatched strip in the banner's colour with the text centred in bold mincho, and
// invalidates the region.
void drawHostBanner(platform::HWND window, platform::HDC surface, const FontSet& fonts);

}  // namespace nuvo
