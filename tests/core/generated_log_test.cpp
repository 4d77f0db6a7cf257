// The log generator that the benchmarks and the bench script use, read back through the
// reader: its lines are what the terminal program writes, and the reader counts exactly the
// lines the generator says are well-formed.
#include <set>
#include <string>

#include "core/totals.h"
#include "log_fixture.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

loggen::LogOptions smallLog(std::uint32_t damagedPpm) {
    loggen::LogOptions options;
    options.lines = 20000;
    options.hosts = 64;
    options.newHosts = 3;
    options.damagedPpm = damagedPpm;
    options.seed = 7;
    options.startYear = 1996;
    options.startMonth = 2;
    options.startDay = 1;
    options.days = 29 + 31 + 30;
    return options;
}

int field(const char* line, int at, int digits) {
    int value = 0;
    for (int i = 0; i < digits; ++i) value = value * 10 + (line[at + i] - '0');
    return value;
}

TEST(LogGenerator, WritesInOrderLinesOfEveryBandTypeAndKindOfCall) {
    loggen::LogGenerator generator(smallLog(0));
    char line[loggen::kMaxLineBytes];
    int lastDate = 0;
    bool crossesMidnight = false, tiny = false, hours = false, across8 = false, across23 = false;
    for (int n; (n = generator.nextLine(line)) > 0;) {
        ASSERT_EQ(n, loggen::kLineBytes);
        ASSERT_EQ(std::string(line + 63, 2), "\r\n");
        ASSERT_EQ(std::string(line + 29, 1) + line[34] + line[37], " //");
        const int date = field(line, 30, 4) * 10000 + field(line, 35, 2) * 100 + field(line, 38, 2);
        ASSERT_GE(date, lastDate) << std::string(line, 63);
        lastDate = date;
        const int start = field(line, 45, 2) * 3600 + field(line, 48, 2) * 60 + field(line, 51, 2);
        const int end = field(line, 55, 2) * 3600 + field(line, 58, 2) * 60 + field(line, 61, 2);
        ASSERT_LT(start, 86400);
        ASSERT_LT(end, 86400);
        const int length = end >= start ? end - start : end + 86400 - start;
        crossesMidnight |= end < start;
        tiny |= length > 0 && length <= 13;
        hours |= length >= 3 * 3600;
        across8 |= start < 8 * 3600 && start + length > 8 * 3600;
        across23 |= start < 23 * 3600 && start + length > 23 * 3600 && end > start;
    }
    EXPECT_EQ(lastDate, 19960430);
    EXPECT_TRUE(crossesMidnight && tiny && hours && across8 && across23);
    EXPECT_EQ(generator.summary().lines, 20000);
    EXPECT_EQ(generator.summary().wellFormed(), 20000);

    loggen::GeneratedHost hosts[kHostCapacity];
    ASSERT_EQ(loggen::generatedHosts(smallLog(0), hosts), 64);
    std::set<int> bands, types;
    std::set<std::string> names;
    for (const loggen::GeneratedHost& host : hosts) {
        bands.insert(host.distanceBand);
        types.insert(host.billingType);
        names.insert(host.name);
        EXPECT_EQ(std::strlen(host.name), static_cast<std::size_t>(kHostNameLength));
    }
    EXPECT_EQ(bands.size(), 10u);
    EXPECT_EQ(types.size(), 27u);
    EXPECT_EQ(names.size(), 64u);
}

TEST(LogGenerator, GivesTheSameBytesForTheSameSeedOnly) {
    loggen::LogOptions options = smallLog(5000);
    options.lines = 3000;
    const std::string first = loggen::logBytes(options);
    EXPECT_EQ(loggen::logBytes(options), first);
    options.seed = 8;
    EXPECT_NE(loggen::logBytes(options), first);
}

class GeneratedLogReading : public LogFolder {};

// Damaged lines of every kind are passed over one by one: the line after each is read in
// full, so the reader's count and the period's calls are exactly those of the intact lines
// (a date that no calendar has is counted as read and booked nowhere).
TEST_F(GeneratedLogReading, CountsTheWellFormedLinesAndTheIntactCallsOfThePeriod) {
    const loggen::LogOptions options = smallLog(50000);  // one line in twenty damaged
    loggen::LogSummary summary;
    std::string error;
    ASSERT_EQ(loggen::writeLogFile(options, logPath(), summary, error), 1) << error;
    for (int kind = 1; kind < loggen::kDamageKinds; ++kind) EXPECT_GT(summary.byDamage[kind], 0);

    loggen::GeneratedHost hosts[kHostCapacity];
    const int count = loggen::generatedHosts(options, hosts);
    for (int slot = 0; slot < count; ++slot)
        addHost(hosts[slot].name, hosts[slot].distanceBand, hosts[slot].billingType);
    registrationMode = SkipAll;
    usePeriod({1996, 5, 10, 1}, -1);  // April 1996

    // The intact April lines of registered hosts, counted from the generator's own output.
    loggen::LogGenerator generator(options);
    char line[loggen::kMaxLineBytes];
    long expectedCalls = 0;
    std::set<std::string> registered;
    for (int slot = 0; slot < count; ++slot) registered.insert(hosts[slot].name);
    for (int n; (n = generator.nextLine(line)) > 0;) {
        if (n != loggen::kLineBytes || line[63] != '\r' || line[32] == '?') continue;
        if (!registered.count(std::string(line, kHostNameLength))) continue;
        if (std::string(line + 30, 7) == "1996/04" && isRealDate(1996, 4, field(line, 38, 2)))
            ++expectedCalls;
    }

    ASSERT_EQ(read(), 1);
    EXPECT_EQ(linesRead, static_cast<std::uint32_t>(summary.wellFormed()));
    ASSERT_EQ(computePeriodTotals(state::settings, periodStart_, totals_), 1);
    EXPECT_EQ(totals_.countTotal, expectedCalls);
    EXPECT_GT(totals_.chargeTotal, 0u);
    EXPECT_GT(totals_.accessChargeTotal, 0u);
    EXPECT_EQ(state::hostTable.NumofNet, 64);  // the new hosts were passed over
}

}  // namespace
}  // namespace nuvo::test
