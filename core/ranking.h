// The per-host ranking of the displayed period: the aggregated hosts ranked by the quantity of
// a view mode, the five largest with their shares and the rest as one sum, and the texts the
// per-host detail shows for them. Plain values, so that the dialog and a textual report of the
// same period always agree.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/records.h"

namespace nuvo {

inline constexpr int kRankedRows = 5;

struct RankingEntry {
    std::int16_t host;  // slot
    std::uint32_t value;
};

// The hosts with a non-zero value, largest first; among equal values the lower slot first.
struct Ranking {
    RankingEntry entries[kHostCapacity];
    int count;
    std::uint32_t total;  // sum of every ranked value
};

// A host's value in a view mode: yen, whole minutes or calls (modeTotal of its tally).
std::uint32_t rankingValue(const HostTally& tally, ViewMode mode) noexcept;

// Ranks the selected hosts of the register; unselected hosts count as 0.
void rankHosts(const HostTable& table, const HostTally (&tallies)[kHostCapacity], ViewMode mode,
               Ranking& ranking) noexcept;

// Every text of the detail for one ranking, code page 932 bytes, NUL-terminated.
struct RankingTexts {
    struct Row {
        char rank[8];                    // "1."
        char name[kHostNameLength + 1];  // as stored, blank-padded
        char value[16];                  // the whole 32-bit value
        char share[16];                  // "( 60.0 %)": percent rounded down to a tenth
    };
    char title[96];
    std::string_view header;  // of the value column
    int rows;                 // filled rows, at most kRankedRows
    Row row[kRankedRows];
    std::string_view othersLabel;
    char othersValue[16];  // what the rows leave of the total, also when it is 0
};

// The texts of `ranking` for the period that begins at `periodStart`: the title follows the
// graph's rule (one month when StartDay is 1 or the access month is shown, else the two months
// the period spans), with the access month of `calendar` when BillStart is on.
void rankingTexts(const Ranking& ranking, const HostTable& table, ViewMode mode,
                  const CalendarDate& periodStart, const PeriodCalendar& calendar,
                  std::int16_t startDay, bool billStart, RankingTexts& texts) noexcept;

}  // namespace nuvo
