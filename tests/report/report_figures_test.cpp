// The figures of `nuvo report` against values worked out by hand for small periods: a current
// period that begins on the 1st, and a past period that begins on the 25th with access charges
// by calendar month and a discount service; the CSV adds up to the JSON, and the settings
// file is left byte for byte as it was.
#include <map>

#include "report_fixture.h"

namespace nuvo::test {
namespace {

using nlohmann::json;

// Four hosts: a local one, a PC-VAN host at 20 km (1 yen per 3 billable seconds), an
// ASCII-NET host (five free hours, fixed fee 2000 yen) and a free-dial host, whose calls cost
// no telephone charge.
constexpr char kAprilSettings[] =
    "[NUVO Env]\r\nStartDay=1\r\nBillStart=0\r\nService=0\r\nGraphMode=0\r\n"
    "[NUVO]\r\nNumofNet=4\r\n"
    "NetName00=LOCAL BBS\r\nNetArea00=0\r\nNetType00=0\r\n"
    "NetName01=PC-VAN\r\nNetArea01=1\r\nNetType01=4\r\n"
    "NetName02=ASCII\r\nNetArea02=0\r\nNetType02=6\r\n"
    "NetName03=FREE DIAL\r\nNetArea03=9\r\nNetType03=0\r\n";

std::string aprilLog() {
    return logLine("FREE DIAL", 1996, 3, 31, {23, 50, 0}, {0, 10, 0}) +  // 600 s on 1 April
           logLine("LOCAL BBS", 1996, 4, 1, {10, 0, 0}, {10, 10, 0}) +   // 4 units of 180 s
           std::string(62, 'x') + "\n" +                                // damaged: passed over
           logLine("PC-VAN", 1996, 4, 2, {10, 0, 0}, {10, 1, 0}) +      // 1 unit of 90 s
           logLine("PC-VAN", 1996, 4, 6, {10, 0, 0}, {10, 3, 0}) +      // Saturday: 2 units
           logLine("ASCII", 1996, 4, 7, {10, 0, 0}, {11, 0, 0}) +       // Sunday: 15 of 240 s
           logLine("LOCAL BBS", 1996, 5, 1, {10, 0, 0}, {10, 10, 0}) +  // ends the reading
           logLine("LOCAL BBS", 1996, 4, 20, {10, 0, 0}, {10, 10, 0});  // never read
}

class ReportFigures : public ReportFolder {};

TEST_F(ReportFigures, ACurrentPeriodFromThe1stMatchesTheFiguresWorkedOutByHand) {
    write("NUVO.INI", kAprilSettings);
    write("phone.txt", aprilLog());
    ASSERT_EQ(run({"--today", "1996-04-10", "--json", path("report.json")}), 0) << stderr_;
    EXPECT_EQ(read("NUVO.INI"), kAprilSettings);
    const json r = json::parse(read("report.json"));

    EXPECT_EQ(r["today"], "1996-04-10");
    EXPECT_EQ(r["periodStart"], json({{"year", 1996}, {"month", 4}, {"day", 1}, {"isCurrent", 1}}));
    const json& c = r["calendar"];
    EXPECT_EQ(c["periodDays"], 30);
    EXPECT_EQ(c["shownDays"], 10);
    EXPECT_EQ(c["accessMonthSeparate"], false);
    EXPECT_EQ(c["firstDay"], "1996-04-01");
    EXPECT_EQ(c["lastDay"], "1996-04-30");
    ASSERT_EQ(c["days"].size(), 30u);
    // Saturdays and Sundays of April 1996, and the holiday of 29 April.
    std::map<int, int> types = {{6, 1}, {7, 2}, {13, 1}, {14, 2}, {20, 1}, {21, 2}, {27, 1}, {28, 2}, {29, 2}};
    for (int day = 1; day <= 30; ++day)
        EXPECT_EQ(c["days"][day - 1]["dayType"], types.count(day) ? types[day] : 0) << day;

    const json& t = r["totals"];
    EXPECT_EQ(t["chargeTotal"], 40 + 10 + 20 + 150);
    EXPECT_EQ(t["accessChargeTotal"], 16 + 56);  // ceil(48 / 3) and ceil(168 / 3)
    EXPECT_EQ(t["secondsTotal"], 600 + 600 + 60 + 180 + 3600);
    EXPECT_EQ(t["countTotal"], 4);  // the call of 31 March is not counted
    EXPECT_EQ(t["chargeByDay"][0], 40);
    EXPECT_EQ(t["secondsByDay"][0], 1200);
    EXPECT_EQ(t["countByDay"][0], 1);
    EXPECT_EQ(t["chargeByDay"][6], 150);
    EXPECT_EQ(t["maxChargeByDay"], 150);
    EXPECT_EQ(t["maxSecondsByDay"], 3600);
    EXPECT_EQ(t["nonLocalCharge"], 30);
    EXPECT_EQ(t["nonLocalSeconds"], 60 + 180 + 600);
    EXPECT_EQ(t["nonLocalCount"], 2);
    EXPECT_EQ(t["nightWeekendCharge"], 20 + 150);
    EXPECT_EQ(t["nightWeekendSeconds"], 180 + 3600);  // a free call has no band seconds
    EXPECT_EQ(t["nightWeekendCount"], 2);
    EXPECT_EQ(t["fixedFeeTotal"], 2000);
    EXPECT_EQ(r["fixedFeeTotal"], 2000);
    // 30 / 10 of the 72 yen, rounded up to ten yen; the ASCII hours stay inside the allowance.
    EXPECT_EQ(r["accessForecast"], 220);

    EXPECT_EQ(r["hosts"].size(), 4u);
    EXPECT_EQ(r["hosts"][1]["name"], "PC-VAN");
    EXPECT_EQ(r["hosts"][1]["distanceBand"], 1);
    EXPECT_EQ(r["hosts"][1]["billingType"], 4);
    EXPECT_EQ(r["hosts"][1]["billingTypeName"], "PC-VAN (9600bps 以上)");
    EXPECT_EQ(r["hosts"][1]["tally"]["accessChargeByDay"][5], 56);
    EXPECT_EQ(r["hosts"][3]["tally"]["secondsByDay"][0], 600);
    EXPECT_EQ(r["hosts"][3]["tally"]["chargeTotal"], 0);
    EXPECT_EQ(r["selection"]["aggregatedHost"], 64);
    EXPECT_EQ(r["selection"]["kind"], "all");
    EXPECT_EQ(r["reader"]["linesRead"], 6);  // March 31, four of April, and May 1
    EXPECT_EQ(r["reader"]["noOlderData"], 1);
    EXPECT_EQ(r["discount"]["Service"], 0);
    EXPECT_EQ(r["discount"]["caption"], "(割引ｻｰﾋﾞｽ未使用)");
}

// Period 25 February to 24 March 1996 seen from 10 April; access charges by calendar month,
// March. テレワイズ 10 on the non-local calls.
constexpr char kMarchSettings[] =
    "[NUVO Env]\r\nStartDay=25\r\nBillStart=1\r\nService=1\r\nGraphMode=1\r\n"
    "[NUVO]\r\nNumofNet=2\r\n"
    "NetName00=FAR\r\nNetArea00=1\r\nNetType00=4\r\n"
    "NetName01=NIFTY\r\nNetArea01=0\r\nNetType01=1\r\n";

std::string marchLog() {
    return logLine("FAR", 1996, 2, 26, {10, 0, 0}, {10, 1, 0}) +    // period only
           logLine("FAR", 1996, 3, 5, {10, 0, 0}, {10, 1, 0}) +     // period and access month
           logLine("NIFTY", 1996, 3, 30, {13, 0, 0}, {13, 2, 12}) +  // access month only
           logLine("FAR", 1996, 4, 1, {10, 0, 0}, {10, 1, 0});      // after both: ends it
}

TEST_F(ReportFigures, APastPeriodFromThe25thWithItsAccessMonthAndADiscountService) {
    write("NUVO.INI", kMarchSettings);
    write("phone.txt", marchLog());
    ASSERT_EQ(run({"--today", "1996-04-10", "--back", "1", "--json", path("report.json"), "--csv",
                   path("report.csv")}),
              0)
        << stderr_;
    EXPECT_EQ(read("NUVO.INI"), kMarchSettings);
    const json r = json::parse(read("report.json"));

    EXPECT_EQ(r["periodStart"], json({{"year", 1996}, {"month", 2}, {"day", 25}, {"isCurrent", 0}}));
    EXPECT_EQ(r["viewModeName"], "access");
    const json& c = r["calendar"];
    EXPECT_EQ(c["periodDays"], 29);  // February of a leap year
    EXPECT_EQ(c["shownDays"], 29);
    EXPECT_EQ(c["accessMonthSeparate"], true);
    EXPECT_EQ(c["accessYear"], 1996);
    EXPECT_EQ(c["accessMonth"], 3);
    EXPECT_EQ(c["accessMonthDays"], 31);
    EXPECT_EQ(c["lastDay"], "1996-03-24");
    ASSERT_EQ(c["days"].size(), 36u);  // 25 February to 31 March
    EXPECT_EQ(c["days"][5]["date"], "1996-03-01");
    EXPECT_EQ(c["days"][5]["periodIndex"], 5);
    EXPECT_EQ(c["days"][5]["accessIndex"], 0);
    EXPECT_EQ(c["days"][0]["accessIndex"], -1);
    EXPECT_EQ(c["days"][35]["periodIndex"], -1);

    const json& t = r["totals"];
    EXPECT_EQ(t["chargeTotal"], 20);
    EXPECT_EQ(t["chargeByDay"][1], 10);
    EXPECT_EQ(t["chargeByDay"][9], 10);
    EXPECT_EQ(t["accessChargeByDay"][4], 16);  // 5 March
    EXPECT_EQ(t["accessChargeByDay"][29], 20);  // 30 March: 2 minutes at 10 yen, not reduced
    EXPECT_EQ(t["accessChargeTotal"], 36);
    EXPECT_EQ(t["countTotal"], 2);
    EXPECT_EQ(t["secondsTotal"], 120);
    EXPECT_EQ(t["nonLocalCharge"], 20);
    EXPECT_EQ(t["fixedFeeTotal"], 0);  // March 1996: NIFTY-Serve had no fixed fee yet
    EXPECT_EQ(r["accessForecast"], 40);  // a past month: 36 rounded up to ten yen
    EXPECT_EQ(r["discount"]["Service"], 1);
    EXPECT_EQ(r["discount"]["balance"], 550 - 20 / 10);
    EXPECT_EQ(r["discount"]["forecastBalance"], 548);
    EXPECT_EQ(r["discount"]["caption"], "テレワイズ 10 使用");
    EXPECT_EQ(r["reader"]["linesRead"], 4);
    EXPECT_EQ(r["reader"]["noOlderData"], 0);

    // The CSV: a header and one row per day of either calendar and selected host, adding up to
    // the JSON's totals.
    std::istringstream csv(read("report.csv"));
    std::string row;
    std::getline(csv, row);
    EXPECT_EQ(row, "date,dayType,slot,host,charge,accessCharge,seconds,calls\r");
    long charge = 0, access = 0, seconds = 0, calls = 0, rows = 0;
    while (std::getline(csv, row)) {
        char date[16], type[16], host[64];
        int slot = 0;
        long a = 0, b = 0, s = 0, n = 0;
        ASSERT_EQ(std::sscanf(row.c_str(), "%15[^,],%15[^,],%d,%63[^,],%ld,%ld,%ld,%ld", date, type,
                              &slot, host, &a, &b, &s, &n),
                  8)
            << row;
        charge += a;
        access += b;
        seconds += s;
        calls += n;
        ++rows;
    }
    EXPECT_EQ(rows, 36 * 2);
    EXPECT_EQ(charge, t["chargeTotal"]);
    EXPECT_EQ(access, t["accessChargeTotal"]);
    EXPECT_EQ(seconds, t["secondsTotal"]);
    EXPECT_EQ(calls, t["countTotal"]);
}

TEST_F(ReportFigures, ASelectionAndNewHostsCountedInMemoryChangeTheTotalsButNotTheFile) {
    write("NUVO.INI", kAprilSettings);
    write("phone.txt", logLine("NEWCOMER", 1996, 4, 3, {10, 0, 0}, {10, 10, 0}) + aprilLog());
    ASSERT_EQ(run({"--today", "1996-04-10", "--select", "0,2-3", "--new-hosts", "count",
                   "--json", path("report.json")}),
              0)
        << stderr_;
    EXPECT_EQ(read("NUVO.INI"), kAprilSettings);
    const json r = json::parse(read("report.json"));
    EXPECT_EQ(r["selection"]["kind"], "several");
    EXPECT_EQ(r["selection"]["selectedSlots"], json({0, 2, 3, 4}));
    ASSERT_EQ(r["hosts"].size(), 5u);
    EXPECT_EQ(r["hosts"][4]["name"], "NEWCOMER");
    EXPECT_EQ(r["hosts"][4]["registered"], false);
    EXPECT_EQ(r["newHosts"]["countedSlots"], json({4}));
    EXPECT_EQ(r["hosts"][1]["tally"]["countTotal"], 0);  // not selected
    EXPECT_EQ(r["totals"]["chargeTotal"], 40 + 150 + 40);
    EXPECT_EQ(r["totals"]["countTotal"], 3);

    ASSERT_EQ(run({"--today", "1996-04-10", "--json", path("skipped.json")}), 0) << stderr_;
    const json skipped = json::parse(read("skipped.json"));
    EXPECT_EQ(skipped["hosts"].size(), 4u);
    EXPECT_EQ(skipped["totals"]["countTotal"], 4);
    EXPECT_EQ(read("NUVO.INI"), kAprilSettings);
}

}  // namespace
}  // namespace nuvo::test
