// The online services and their charging schemes as the host dialogs list them: a name and a
// description for each `BillingType`, and the order of the list.
#pragma once

#include <cstdint>

#include "platform/sjis.h"

namespace nuvo {

// Stored per host as `HostEntry::billingType` (settings key NetType). The values are those of
// the settings file, so they follow the order in which the services were added, not the list.
enum class BillingType : std::int16_t {
    None = 0,  // no access charge
    NiftyServe2400 = 1,
    NiftyServe9600 = 2,
    PcVan2400 = 3,
    PcVan9600 = 4,
    PcVanFlatRate = 5,
    AsciiNet = 6,
    NikkeiMix = 7,
    AsahiNet = 8,
    People2400 = 9,
    People9600 = 10,
    TokyoBbsQ2_2400 = 11,
    TokyoBbsQ2_9600 = 12,
    JraVanQ2_2400 = 13,
    CopernicusMetered = 14,
    PcVanHighSpeed = 15,
    CopernicusFlatRate = 16,
    People28800 = 17,
    MasterNet2400 = 18,
    MasterNet9600 = 19,
    CopernicusMeteredHighSpeed = 20,
    CopernicusFlatRateHighSpeed = 21,
    JraVanQ2_9600 = 22,
    JraVanVtx2400 = 23,
    JraVanVtx9600 = 24,
    NiftyServeHighSpeed2400 = 25,
    NiftyServeHighSpeed9600 = 26,
};
inline constexpr int kBillingTypeCount = 27;

// `BillingType` shown at each position of the dialogs' list.
inline constexpr std::int16_t billingTypeListOrder[kBillingTypeCount] = {
    0,  1,  2,  25, 26, 3,  4,  5,  15, 6,  7,  8,  9,  10,
    17, 11, 12, 13, 22, 23, 24, 14, 16, 20, 21, 18, 19,
};

// The list position that shows a billing type, or -1 for a value outside 0..26.
int billingTypeListPosition(std::int16_t billingType) noexcept;

// Texts by `BillingType` value; empty outside 0..26. Descriptions break lines with "\n";
// type 0 has an empty description.
const platform::SjisText& billingTypeName(int billingType) noexcept;
const platform::SjisText& billingTypeDescription(int billingType) noexcept;

}  // namespace nuvo
