// The per-unit and allowance types count a call's begun units by a multiplication instead of
// a division. Here every call length a log line can give is held against the plain rule: the
// price times ceil(billable seconds / unit), and for the allowance types the part beyond the
// allowance, calls added one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "records/records.h"
#include "tariffs/access.h"
#include "tariffs/access_rules.h"

namespace nuvo {
namespace {

using detail::kAccessRules;
using detail::Rule;

constexpr std::int32_t kDay = kSecondsPerDay;

// A call of `length` seconds from 10:00 (across midnight when it is long).
std::uint32_t chargeOf(std::int16_t type, std::int32_t length, AccessUsage& usage) {
    const std::int32_t start = 10 * 3600;
    return computeAccessCharge(start, (start + length) % kDay, type, 1996, 4, 10, DayType::Weekday,
                               usage);
}

TEST(AccessUnits, EveryCallLengthOfThePerUnitTypesCostsItsBegunUnits) {
    int types = 0;
    for (std::int16_t type = 1; type < kBillingTypeCount; ++type) {
        const detail::AccessRule& rule = kAccessRules[type];
        if (rule.rule != Rule::PerUnit) continue;
        ++types;
        for (std::int32_t length = 0; length < kDay; ++length) {
            AccessUsage usage{};
            const std::uint32_t billable = billableSeconds(0, length);
            ASSERT_EQ(chargeOf(type, length, usage), rule.price * ceilDiv(billable, rule.unit))
                << "type " << type << ", " << length << " s";
        }
    }
    EXPECT_GE(types, 10);
}

TEST(AccessUnits, TheAllowanceTypesChargeTheBegunUnitsBeyondTheAllowance) {
    for (std::int16_t type = 1; type < kBillingTypeCount; ++type) {
        const detail::AccessRule& rule = kAccessRules[type];
        if (rule.rule != Rule::Allowance) continue;
        AccessUsage usage{};
        std::uint32_t used = 0, capped = 0;
        // Calls of every length up to a day, one after another, far past the allowance.
        for (std::int32_t length = 0; length < kDay; length += 7) {
            const std::uint32_t billable = billableSeconds(0, length);
            used += billable;
            const std::uint32_t beyond =
                used <= rule.allowance ? 0 : std::min(used - rule.allowance, billable);
            std::uint32_t expected = rule.price * ceilDiv(beyond, rule.unit);
            if (rule.cap != 0) {
                expected = std::min(expected, rule.cap - std::min(capped, rule.cap));
                capped += expected;
            }
            ASSERT_EQ(chargeOf(type, length, usage), expected)
                << "type " << type << ", " << length << " s";
        }
    }
}

}  // namespace
}  // namespace nuvo
