// The per-unit and allowance types count a call's begun units by a multiplication instead of
// a division. Here every call length a log line can give is held against the plain rule: the
// price times ceil(billable seconds / unit), and for the allowance types the part beyond the
// allowance, calls added one after another. And the reader's charge of a call, which works out
// the most common types at once, is held to computeAccessCharge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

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
            const std::int32_t start = 10 * 3600;
            ASSERT_EQ(accessChargeOfCall(accessDayOf(1996, 4, 1, DayType::Weekday), start,
                                         (start + length) % kDay, type, usage),
                      rule.price * ceilDiv(billable, rule.unit))
                << "the reader's charge: type " << type << ", " << length << " s";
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

bool sameUsage(const AccessUsage& a, const AccessUsage& b) {
    return std::equal(std::begin(a.usageSeconds), std::end(a.usageSeconds),
                      std::begin(b.usageSeconds)) &&
           std::equal(std::begin(a.usageCharge), std::end(a.usageCharge),
                      std::begin(b.usageCharge));
}

// The types whose charge on a day is the call's own, worked out by the reader at once: every
// call length on a day of each price generation, a weekday and another day, costs what the
// type's rule gives.
TEST(AccessUnits, EveryCallLengthOfATypeWhoseChargeIsTheCallsOwnCostsWhatItsRuleGives) {
    struct Date {
        std::int16_t year, month, day;
    };
    const Date dates[] = {{1994, 7, 31}, {1995, 6, 1}, {1996, 4, 1}};
    int own = 0;
    for (const Date& date : dates) {
        for (const DayType dayType : {DayType::Weekday, DayType::Holiday}) {
            const AccessDay day = accessDayOf(date.year, date.month, date.day, dayType);
            for (std::int16_t type = 1; type < kBillingTypeCount; ++type) {
                if (day.own->of[type].own == detail::Own::No) continue;
                ++own;
                const std::int32_t start = 7 * 3600 + 1800;
                for (std::int32_t length = 0; length < kDay; ++length) {
                    const std::int32_t end = (start + length) % kDay;
                    AccessUsage literal{}, reader{};
                    ASSERT_EQ(accessChargeOfCall(day, start, end, type, reader),
                              computeAccessCharge(start, end, type, date.year, date.month, date.day,
                                                  dayType, literal))
                        << "type " << type << ", " << length << " s on " << date.year << "-"
                        << date.month << "-" << date.day;
                }
            }
        }
    }
    // Per unit and free everywhere; the two plain minute types from April 1996; the two by
    // units of other days than weekdays.
    EXPECT_EQ(own, 6 * 14 + 2 * 2 + 3 * 2);
}

// The reader's charge of a call, with the day worked out once, is computeAccessCharge's for
// every type (and numbers that are none), the days around each change of price generation,
// every day type and any call, times that are none among them; the usage of two readings, one
// by each, stays the same call after call.
TEST(AccessUnits, TheReadersChargeOfACallIsTheChargeOfItsDayForEveryTypeAndCall) {
    struct Date {
        std::int16_t year, month, day;
    };
    const Date dates[] = {{1990, 1, 1},  {1994, 7, 31}, {1994, 8, 1},
                          {1996, 3, 31}, {1996, 4, 1},  {1997, 12, 31}};
    const DayType dayTypes[] = {DayType::Weekday, DayType::Saturday, DayType::Holiday};
    std::mt19937 random(1994);
    for (const Date& date : dates) {
        for (const DayType dayType : dayTypes) {
            const AccessDay day = accessDayOf(date.year, date.month, date.day, dayType);
            AccessUsage literal{}, reader{};
            for (int i = 0; i < 20000; ++i) {
                const std::int16_t type = static_cast<std::int16_t>(random() % 30) - 1;
                std::int32_t start = static_cast<std::int32_t>(random() % kDay);
                std::int32_t end = random() % 4 == 0
                                       ? static_cast<std::int32_t>((start + random() % 40) % kDay)
                                       : static_cast<std::int32_t>(random() % kDay);
                if (i % 500 == 0) start = -1;
                if (i % 700 == 0) end = kDay;
                const std::uint32_t expected = computeAccessCharge(
                    start, end, type, date.year, date.month, date.day, dayType, literal);
                ASSERT_EQ(accessChargeOfCall(day, start, end, type, reader), expected)
                    << "type " << type << ", " << start << " to " << end << " on " << date.year
                    << "-" << date.month << "-" << date.day;
                ASSERT_TRUE(sameUsage(reader, literal)) << "after call " << i;
            }
        }
    }
}

}  // namespace
}  // namespace nuvo
