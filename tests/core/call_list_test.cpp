// The calls listed one by one against the period's reading: over generated logs, under every
// way of counting a period, the calls' booked charges, access charges, seconds and counts
// add up exactly to every slot of every host's tally, the rate stretches to each call's
// charge, and the service's part of each call to the period's base sums.
#include "core/call_list.h"

#include <cstring>
#include <string>

#include "core/period.h"
#include "core/totals.h"
#include "log_fixture.h"
#include "tariffs/discount.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

// The tally of `slot` as the listed calls add it up: what each call's booked days took.
HostTally tallyOfCalls(const CallList& list, int slot) {
    // Starts at zero throughout, so a slot without listed calls has to match a tally that is zero
    // throughout.
    HostTally t{};
    // n + 1 is computed as an int and cast back to 16 bits, so 65535 would go round to 0.
    auto add16 = [](std::uint16_t& n) { n = static_cast<std::uint16_t>(n + 1); };
    for (int i = 0; i < list.count; ++i) {
        const CallEntry& e = list.calls[i];
        if (e.slot != slot) continue;
        // Taken before the inPeriod check because access charges have a day index of their own:
        // with the access month counted apart, a call outside the period can still add to
        // accessChargeByDay.
        if (e.accessCharged) {
            t.accessChargeByDay[e.accessIndex] += e.accessYen;
            t.accessChargeTotal += e.accessYen;
        }
        if (!e.inPeriod) continue;
        // Day 0 is the day the call starts on, day 1 the one after midnight. Each has its own
        // booked flag, so one part can count without the other; with dayIndex 4 the second part
        // goes to slot 5.
        for (int day = 0; day < 2; ++day) {
            if (!e.booked[day]) continue;
            const int d = e.dayIndex + day;
            const CallTimeSplit& s = e.split;
            const CallCharge& c = e.charge;
            const std::uint32_t seconds = day == 0 ? s.startDaySeconds : s.nextDaySeconds;
            const std::uint32_t yen = day == 0 ? c.startDayCharge : c.nextDayCharge;
            t.secondsByDay[d] += seconds;
            t.secondsTotal += seconds;
            t.chargeByDay[d] += yen;
            t.chargeTotal += yen;
            t.nightWeekendSeconds +=
                day == 0 ? s.startDayNightWeekendSeconds : s.nextDayNightWeekendSeconds;
            t.lateNightSeconds += day == 0 ? s.startDayLateNightSeconds : s.nextDayLateNightSeconds;
            t.nightWeekendCharge +=
                day == 0 ? c.startDayNightWeekendCharge : c.nextDayNightWeekendCharge;
            t.lateNightCharge += day == 0 ? c.startDayLateNightCharge : c.nextDayLateNightCharge;
        }
        // A call counts once, on its start day, even when both its days are booked. The night and
        // late-night counts also go up by at most one per call, however its charge is divided.
        if (e.counted) {
            add16(t.countByDay[e.dayIndex]);
            add16(t.countTotal);
            if (e.charge.touchesNightWeekend) add16(t.nightWeekendCount);
            if (e.charge.touchesLateNight) add16(t.lateNightCount);
        }
    }
    return t;
}

// Picks the period total that the parts in serviceYen must sum to for this service. A service with
// no base gives 0, so its calls must then carry no service part at all.
std::uint32_t baseCharge(std::int16_t service, const PeriodTotals& t) {
    switch (serviceBase(service)) {
        case ServiceBase::NonLocalCalls:
            return t.nonLocalCharge;
        case ServiceBase::NightWeekendPart:
            return t.nightWeekendCharge;
        case ServiceBase::TargetCalls:
            return t.discountTargetCharge;
        case ServiceBase::TargetLateNightPart:
            return t.discountTargetLateNightCharge;
        case ServiceBase::None:
            break;
    }
    return 0;
}

struct Way {
    const char* what;
    std::int16_t startDay, billStart, readBak, noOldTariff, service;
    // Months back from the current period, 0 or 1. setUpPeriod takes it negated, listPeriodCalls
    // as it stands.
    int offset;
    loggen::LineEnds lineEnds;
};

class CallListTest : public LogFolder {};

TEST_F(CallListTest, TheCallsAddUpToEveryTallySlotOfEveryHostAndDay) {
    const Way ways[] = {
        {"the current month from the 1st, テレホーダイ", 1, 0, 0, 0, 9, 0, loggen::LineEnds::CrLf},
        {"a past month, テレジョーズ", 1, 0, 0, 0, 4, 1, loggen::LineEnds::Mixed},
        {"from the 20th with the access month apart, テレワイズ", 20, 1, 0, 0, 1, 0,
         loggen::LineEnds::CrLf},
        {"from the 20th, the month before, テレチョイス", 20, 1, 0, 1, 8, 1, loggen::LineEnds::Lf},
        {"from the 10th without BillStart, a backup that overlaps", 10, 0, 1, 0, 12, 1,
         loggen::LineEnds::CrLf},
    };
    loggen::LogOptions options;
    options.lines = 6000;
    options.hosts = 64;
    options.newHosts = 2;  // passed over by both readings
    options.damagedPpm = 20000;
    options.clockSlipPpm = 2000;  // dates that jump back, which the reading goes on over
    options.seed = 22;
    options.startYear = 1996;
    options.startMonth = 2;
    options.startDay = 1;
    options.days = 29 + 31 + 30;
    loggen::GeneratedHost hosts[kHostCapacity];
    const int hostCount = loggen::generatedHosts(options, hosts);
    // The log starts on 1 February and covers 90 days, up to 30 April, so it goes on for five days
    // after this date.
    const CalendarDate today{1996, 4, 25, 1};

    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        options.lineEnds = w.lineEnds;
        writeLog(loggen::logBytes(options));
        if (w.readBak) {
            loggen::LogOptions older = options;
            older.seed = 23;
            older.lines = 3000;
            older.days = 60;  // February and March: overlaps the log
            writeLog(loggen::logBytes(older), "phone.bak");
        }
        // The ways share the global settings, host table and tallies, so the reset has to come
        // before this way's path, settings and hosts are put in.
        resetRunState();
        setPhoneTxt(logPath());
        Settings& s = state::settings;
        s.StartDay = w.startDay;
        s.BillStart = w.billStart;
        s.ReadBak = w.readBak;
        s.NoUseOldNTT = w.noOldTariff;
        s.Service = w.service;
        for (int h = 0; h < hostCount; ++h) {
            const int slot = addHost("", hosts[h].distanceBand, hosts[h].billingType);
            // Copies the generated name as raw bytes over the empty one, including the byte after
            // kHostNameLength; both arrays must be at least that long.
            std::memcpy(state::hostTable.hosts[slot].name, hosts[h].name, kHostNameLength + 1);
            state::hostTable.hosts[slot].discountTarget = h % 3 == 0 ? 1 : 0;
            // Leaves out hosts 5, 12, 19 and so on. Host 12 is also a discount target, so the two
            // marks are tried together as well as apart.
            state::hostTable.hosts[slot].selected = h % 7 == 5 ? 0 : 1;  // not all counted
        }

        // The window's reading of the period.
        CalendarDate start{};
        PeriodTotals totals{};
        setUpPeriod(today, -w.offset, s, start, totals);
        PeriodForecast forecast{};
        ASSERT_EQ(computePeriod(nullptr, s, start, totals, forecast), 1);

        // One static list serves all the ways, so listPeriodCalls must leave nothing of the
        // previous way's calls in it.
        static CallList list;
        ASSERT_EQ(listPeriodCalls(s, state::hostTable, today, w.offset, list), 1);
        ASSERT_FALSE(list.truncated);
        // Keeps the sums below from agreeing merely because few or no calls were listed.
        ASSERT_GT(list.count, 500);
        EXPECT_EQ(list.periodStart.year, start.year);
        EXPECT_EQ(list.periodStart.month, start.month);
        EXPECT_EQ(std::memcmp(&list.calendar, &totals.calendar, sizeof totals.calendar), 0);

        // Goes over the whole capacity, so unused slots and hosts that are not selected are
        // compared too.
        for (int slot = 0; slot < kHostCapacity; ++slot) {
            const HostTally fromCalls = tallyOfCalls(list, slot);
            EXPECT_EQ(std::memcmp(&fromCalls, &state::hostTallies[slot], sizeof fromCalls), 0)
                << "host " << slot;
        }

        std::uint32_t serviceYen = 0, running = 0;
        for (int i = 0; i < list.count; ++i) {
            const CallEntry& e = list.calls[i];
            ASSERT_EQ(state::hostTable.hosts[e.slot].selected, 1);
            serviceYen += e.serviceYen;
            running += e.bookedCharge + e.accessYen;
            // The running total already includes the call itself and follows the list's order,
            // access charges included.
            EXPECT_EQ(e.runningTotal, running);
            // The stretches give each day's charge and seconds, at the unit of their rate.
            std::uint32_t yen[2] = {}, seconds[2] = {};
            for (int k = 0; k < e.stretchCount; ++k) {
                const RateStretch& r = e.stretches[k];
                // Each unit costs 10 yen: stretches of 3 and 2 units on the same day give 50 yen,
                // which must equal that day's charge.
                yen[r.day] += 10u * r.units;
                seconds[r.day] += r.seconds;
                EXPECT_EQ(r.unitHalfSeconds, unitHalfSeconds(e.distanceBand, e.era, r.period));
                // The part after midnight is rated by the next day's type, so a call from Friday
                // into Saturday changes day type on the way.
                EXPECT_EQ(r.period, ratePeriod(r.fromHour, r.day == 0 ? e.startDayType : e.nextDayType));
            }
            // Calls outside the period still had their rates and running total checked above; only
            // the comparison with the day charges and seconds is passed over.
            if (!e.inPeriod) continue;
            EXPECT_EQ(yen[0], e.charge.startDayCharge) << i;
            EXPECT_EQ(yen[1], e.charge.nextDayCharge) << i;
            EXPECT_EQ(seconds[0], e.split.startDaySeconds) << i;
            EXPECT_EQ(seconds[1], e.split.nextDaySeconds) << i;
        }
        EXPECT_EQ(serviceYen, baseCharge(w.service, totals));
        EXPECT_EQ(running, totals.chargeTotal + totals.accessChargeTotal);
    }
}

}  // namespace
}  // namespace nuvo::test
