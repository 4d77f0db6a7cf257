/*
 * Turns per-host tallies into a ranking and then into display strings. rankHosts picks one
 * quantity per selected host, sorts the hosts by it and sums it; rankingTexts takes that result
 * with the same host table and formats the title, the leading rows with their shares, and the
 * remainder. The entries carry slot numbers, so the table must not be reordered between the two
 * calls.
 */
#include "core/ranking.h"

#include <cstring>

#include "core/view_mode.h"
#include "platform/sjis.h"
#include "platform/strings.h"

namespace nuvo {

using platform::wsprintfN;

namespace {

const platform::SjisText kHeaders[] = {
    platform::SjisText{u8"通話料金(円)"},
    platform::SjisText{u8"　課金額(円)"},
    platform::SjisText{u8"接続時間(分)"},
    platform::SjisText{u8"接続回数(回)"},
};
const platform::SjisText kOthers{u8"(その他)"};
const platform::SjisText kTitleOneMonth{u8"ホスト別詳細 [%d年%d月]"};
const platform::SjisText kTitleAcrossYear{u8"ホスト別詳細 [%d年12月 ～ %d年1月]"};
const platform::SjisText kTitleTwoMonths{u8"ホスト別詳細 [%d年%d月 ～ %d月]"};

}  // namespace

std::uint32_t rankingValue(const HostTally& tally, ViewMode mode) noexcept {
    return modeTotal(tally, mode);
}

void rankHosts(const HostTable& table, const HostTally (&tallies)[kHostCapacity], ViewMode mode,
               Ranking& ranking) noexcept {
    ranking = Ranking{};
    const int hosts = usedSlots(table);
    for (int i = 0; i < hosts; ++i) {
        // An unselected host gets 0 and is skipped, so it is missing from the total and the shares
        // as well as from the rows.
        const std::uint32_t v = table.hosts[i].selected ? rankingValue(tallies[i], mode) : 0;
        if (v == 0) continue;
        // Insertion that never passes an equal value, so the lower slot stays in front.
        int at = ranking.count++;
        // Values 5, 9, 5 in slots 0, 1, 2 end as slots 1, 0, 2.
        while (at > 0 && ranking.entries[at - 1].value < v) {
            ranking.entries[at] = ranking.entries[at - 1];
            --at;
        }
        ranking.entries[at] = RankingEntry{static_cast<std::int16_t>(i), v};
        ranking.total += v;
    }
}

void rankingTexts(const Ranking& ranking, const HostTable& table, ViewMode mode,
                  const CalendarDate& periodStart, const PeriodCalendar& calendar,
                  std::int16_t startDay, bool billStart, RankingTexts& texts) noexcept {
    texts = RankingTexts{};
    if (startDay == 1 || (billStart && mode == ViewMode::AccessCharges)) {
        wsprintfN(texts.title, kTitleOneMonth.c_str(),
                  billStart ? calendar.accessYear : periodStart.year,
                  billStart ? calendar.accessMonth : periodStart.month);
    } else if (periodStart.month == 12) {
        // December needs its own title, as month + 1 would give 13.
        wsprintfN(texts.title, kTitleAcrossYear.c_str(), periodStart.year, periodStart.year + 1);
    } else {
        wsprintfN(texts.title, kTitleTwoMonths.c_str(), periodStart.year, periodStart.month,
                  periodStart.month + 1);
    }
    const auto m = static_cast<int>(mode);
    // A mode outside the four headers leaves the heading empty instead of reading past the array.
    texts.header = m >= 0 && m < 4 ? kHeaders[m].view() : std::string_view{};

    std::uint32_t rest = ranking.total;
    for (int r = 0; r < kRankedRows && r < ranking.count; ++r) {
        const RankingEntry& e = ranking.entries[r];
        RankingTexts::Row& row = texts.row[r];
        wsprintfN(row.rank, "%d.", r + 1);
        // Copies without a terminator; the NUL is there because texts was zeroed above.
        std::memcpy(row.name, table.hosts[e.host].name, sizeof row.name - 1);
        wsprintfN(row.value, "%lu", e.value);  // a DWORD, as the formatter takes 'l'
        // The products are taken in 64 bits, so that a share of a large sum is still right.
        const std::uint64_t v = e.value, t = ranking.total;
        const auto p = static_cast<int>(v * 100 / t);
        // Takes the tenth as whole tenths less ten times the percent: 2 of 3 gives 666 - 660 = 6,
        // shown as 66.6.
        const auto d = static_cast<int>(v * 1000 / t - 10 * static_cast<std::uint64_t>(p));
        wsprintfN(row.share, "(%3d.%1d %%)", p, d);
        rest -= e.value;
        texts.rows = r + 1;
    }
    texts.othersLabel = kOthers.view();
    wsprintfN(texts.othersValue, "%lu", rest);
}

}  // namespace nuvo
