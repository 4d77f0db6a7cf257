// The figures of `nuvo report` against values worked out by hand for small periods: a current
// period that begins on the 1st, and a past period that begins on the 25th with access charges
// by calendar month and a discount service; the CSV adds up to the JSON, and the settings
// file is left byte for byte as it was.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace nuvo::test {
namespace {

using nlohmann::json;

// The fields of a CSV row without quotes (the rows of these tests have none), its CR dropped.
std::vector<std::string> csvFields(std::string row) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!row.empty() && row.back() == ',') fields.emplace_back();
    return fields;
}

// The text of the summary panel drawn at (x, y), with its colour and font; null when none is.
json panelText(const json& report, int x, int y) {
    for (const json& t : report["panel"])
        if (t["x"] == x && t["y"] == y) return t;
    return nullptr;
}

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
    // One calendar serves both the telephone and the access charges.
    for (int day = 1; day <= 30; ++day) {
        EXPECT_EQ(c["days"][day - 1]["periodDayType"], types.count(day) ? types[day] : 0) << day;
        EXPECT_EQ(c["days"][day - 1]["accessDayType"], c["days"][day - 1]["periodDayType"]);
    }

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

    // The graph in the call-charge mode, day 10 of 30: P = (30 x 220 / 10 - 1) / 10 x 10 + 10
    // = 660; the total axis of 660 (66 tens) takes 5 divisions of 150, and the largest day of
    // 150 yen (15 tens) a daily step of 40.
    const json& g = r["graph"];
    EXPECT_EQ(g["projected"], 660);
    EXPECT_EQ(g["divisions"], 5);
    EXPECT_EQ(g["totalStep"], 150);
    EXPECT_EQ(g["dailyStep"], 40);
    EXPECT_EQ(g["largest"], 150);
    EXPECT_EQ(g["days"], 30);
    EXPECT_EQ(g["shown"], 10);
    // Bars: 175 x value / (5 x 40), less one: 40 yen 34, 10 yen 7, 20 yen 16, 150 yen 130.
    EXPECT_EQ(g["barHeight"][0], 34);
    EXPECT_EQ(g["barHeight"][1], 7);
    EXPECT_EQ(g["barHeight"][5], 16);
    EXPECT_EQ(g["barHeight"][6], 130);
    EXPECT_EQ(g["barHeight"][2], 0);
    // The marker on the last day at the height of P: 250 - 660 x 175 / 750 - 5.
    EXPECT_EQ(g["marker"], json({{"x", 50 + 8 * 30}, {"y", 91}}));
    ASSERT_EQ(g["runningTotal"].size(), 11u);  // the start and one point a shown day
    EXPECT_EQ(g["runningTotal"][0], json({{"x", 53}, {"y", 250}}));
    EXPECT_EQ(g["runningTotal"][1], json({{"x", 61}, {"y", 250 - 40 * 175 / 750}}));
    EXPECT_EQ(g["runningTotal"][10], json({{"x", 61 + 8 * 9}, {"y", 250 - 220 * 175 / 750}}));
    EXPECT_EQ(g["leftLabels"][0], json({{"x", 7}, {"y", 209}, {"text", "    150"}}));
    EXPECT_EQ(g["rightLabels"][0], json({{"x", 313}, {"y", 209}, {"text", "40    "}}));
    EXPECT_EQ(g["title"]["text"], "1996年 4月");
    EXPECT_EQ(g["totalHeader"]["text"], "合計料金(円)");

    // The panel of a current period without a service: the total 220, the average over the
    // 10 days shown 22.0, the forecast 660 in red.
    EXPECT_EQ(panelText(r, 363, 54),
              json({{"x", 363}, {"y", 54}, {"color", "#0000ff"}, {"font", "gothic16"},
                    {"text", "**** 通話料金 ****"}}));
    EXPECT_EQ(panelText(r, 360, 77)["text"], "料金小計");
    EXPECT_EQ(panelText(r, 360, 117)["color"], "#ff0000");
    EXPECT_EQ(panelText(r, 418, 77)["text"], "     220円 ");
    EXPECT_EQ(panelText(r, 418, 77)["font"], "mincho16Bold");
    EXPECT_EQ(panelText(r, 418, 97)["text"], "    22.0円 ");
    EXPECT_EQ(panelText(r, 418, 117)["text"], "     660円 ");
    EXPECT_EQ(panelText(r, 418, 117)["color"], "#ff0000");
    EXPECT_EQ(panelText(r, 360, 143), nullptr);  // no service: no third group

    // The ranking by call charges: ASCII 150, LOCAL BBS 40, PC-VAN 30 of 220; the free-dial
    // host has nothing and is not ranked.
    const json& k = r["ranking"];
    EXPECT_EQ(k["title"], "ホスト別詳細 [1996年4月]");
    EXPECT_EQ(k["header"], "通話料金(円)");
    EXPECT_EQ(k["total"], 220);
    ASSERT_EQ(k["count"], 3);
    EXPECT_EQ(k["entries"][0]["name"], "ASCII");
    EXPECT_EQ(k["entries"][0]["texts"]["share"], "( 68.1 %)");  // 15000 / 220 = 68, then .1
    EXPECT_EQ(k["entries"][0]["texts"]["rank"], "1.");
    EXPECT_EQ(k["entries"][1]["host"], 0);
    EXPECT_EQ(k["entries"][1]["texts"]["share"], "( 18.1 %)");
    EXPECT_EQ(k["entries"][2]["host"], 1);
    EXPECT_EQ(k["entries"][2]["texts"]["value"], "30");
    EXPECT_EQ(k["entries"][2]["texts"]["share"], "( 13.6 %)");
    EXPECT_EQ(k["othersLabel"], "(その他)");
    EXPECT_EQ(k["othersValue"], "0");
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

// The names --mode takes are the ones the JSON gives the view mode.
// The April calls cost 220 yen by the 10th: a forecast of 660 yen over the 30 days, held
// against the budget of the settings; --alert makes passing it exit 8, the report written.
TEST_F(ReportFigures, TheBudgetShareAndAlertTellWhetherTheForecastBillPassesTheBudget) {
    struct Case {
        const char* budget;
        std::uint32_t tenths;
        std::vector<int> passed;
        int alertExit;
    };
    const Case cases[] = {
        {"", 0, {}, 0},  // no budget: nothing passes
        {"900", 733, {}, 0},
        {"800", 825, {80}, 0},
        {"700", 942, {80, 90}, 0},
        {"660", 1000, {80, 90}, 0},  // at the budget, not past it
        {"659", 1001, {80, 90, 100}, 8},
    };
    write("phone.txt", aprilLog());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        std::string settings = kAprilSettings;
        if (*c.budget) settings.insert(settings.find("[NUVO]"), std::string("Budget=") + c.budget + "\r\n");
        write("NUVO.INI", settings);
        ASSERT_EQ(run({"--today", "1996-04-10", "--json", path("report.json")}), 0) << stderr_;
        const json b = json::parse(read("report.json"))["budget"];
        EXPECT_EQ(b["yen"], *c.budget ? std::atoi(c.budget) : 0);
        EXPECT_EQ(b["bill"], "chargeForecast");
        EXPECT_EQ(b["forecastBill"], 660);
        EXPECT_EQ(b["shareTenths"], c.tenths);
        EXPECT_EQ(b["thresholds"], json({80, 90, 100}));
        EXPECT_EQ(b["thresholdsPassed"], json(c.passed));
        EXPECT_EQ(b["passesBudget"], c.alertExit == 8);

        fs::remove(folder_ / "report.json");
        EXPECT_EQ(run({"--today", "1996-04-10", "--alert", "--json", path("report.json")}),
                  c.alertExit);
        EXPECT_TRUE(fs::exists(folder_ / "report.json"));
        EXPECT_EQ(stderr_, c.alertExit == 8 ? "nuvo report: the forecast bill of 660 yen passes "
                                              "the budget of 659 yen\n"
                                            : "");
        EXPECT_EQ(read("NUVO.INI"), settings);
    }
}

// The April calls one by one: each with the part the period booked, its rate stretches, its
// access rule and the lines that explain it, adding up to the totals; the CSV a row a call.
TEST_F(ReportFigures, TheCallsOneByOneExplainTheFiguresWorkedOutByHand) {
    write("NUVO.INI", kAprilSettings);
    write("phone.txt", aprilLog());
    ASSERT_EQ(run({"--today", "1996-04-10", "--calls", "--json", path("report.json"), "--csv",
                   path("calls.csv")}),
              0)
        << stderr_;
    const json r = json::parse(read("report.json"));
    const json& calls = r["calls"];
    EXPECT_EQ(calls["listed"], 5);
    EXPECT_EQ(calls["truncated"], false);
    ASSERT_EQ(calls["list"].size(), 5u);

    // From 31 March across midnight: only its 600 seconds of 1 April are the period's.
    const json& free = calls["list"][0];
    EXPECT_EQ(free["name"], "FREE DIAL");
    EXPECT_EQ(free["connectSeconds"], 1200);
    EXPECT_EQ(free["bookedSeconds"], 600);
    EXPECT_EQ(free["counted"], false);
    ASSERT_EQ(free["days"].size(), 2u);
    EXPECT_EQ(free["days"][0]["booked"], false);
    EXPECT_EQ(free["days"][0]["name"], "期間外 (平日扱い)");
    EXPECT_EQ(free["days"][1]["date"], "1996-04-01");
    EXPECT_EQ(free["days"][1]["booked"], true);

    const json& local = calls["list"][1];
    EXPECT_EQ(local["rates"], json::parse(R"([{"day": 0, "period": "day", "periodName": "昼間",
        "fromHour": 10, "toHour": 11, "seconds": 600, "unitHalfSeconds": 360, "units": 4,
        "charge": 40, "booked": true}])"));

    const json& pcvan = calls["list"][2];
    EXPECT_EQ(pcvan["charge"], 10);
    EXPECT_EQ(pcvan["access"]["rule"], "perUnit");
    EXPECT_EQ(pcvan["access"]["billableSeconds"], 48);
    EXPECT_EQ(pcvan["access"]["charge"], 16);

    // A Sunday hour of the night rate, and the five free hours of ASCII-net.
    const json& ascii = calls["list"][4];
    EXPECT_EQ(ascii["days"][0]["name"], "日曜日");
    EXPECT_EQ(ascii["rates"][0]["period"], "night");
    EXPECT_EQ(ascii["rates"][0]["units"], 15);
    EXPECT_EQ(ascii["access"]["rule"], "allowance");
    EXPECT_EQ(ascii["access"]["allowanceSeconds"], 3588);
    EXPECT_EQ(ascii["monthlyFeeNotIncluded"], 2000);
    EXPECT_EQ(ascii["runningTotal"], 292);
    EXPECT_EQ(ascii["lines"], json::parse(R"lines([
        "1996年4月7日 10:00:00～11:00:00 (1:00:00)  ASCII",
        "区域内、7日は日曜日",
        "通話料金 150円",
        "  7日 深夜・休日 10～11時 3600秒: 240秒ごと 15単位 150円",
        "課金 0円: すべて無料時間内 (3588秒)",
        "  (固定料金 月2000円は含みません)",
        "割引サービスなし",
        "累計 292円 (通話料金と課金)"])lines"));

    std::uint32_t charge = 0, access = 0, seconds = 0, counted = 0;
    for (const json& c : calls["list"]) {
        charge += c["charge"].get<std::uint32_t>();
        access += c["access"].is_null() ? 0 : c["access"]["charge"].get<std::uint32_t>();
        seconds += c["bookedSeconds"].get<std::uint32_t>();
        counted += c["counted"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(charge, r["totals"]["chargeTotal"]);
    EXPECT_EQ(access, r["totals"]["accessChargeTotal"]);
    EXPECT_EQ(seconds, r["totals"]["secondsTotal"]);
    EXPECT_EQ(counted, r["totals"]["countTotal"]);

    const std::string csv = read("calls.csv");
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "date,start,end,connectSeconds,bookedSeconds,counted,slot,host,distanceBand,charge,"
              "accessCharge,accessRule,monthlyFeeNotIncluded,serviceCharge,runningTotal");
    EXPECT_NE(csv.find("\r\n1996-04-07,10:00:00,11:00:00,3600,3600,1,2,ASCII,0,150,0,allowance,"
                       "2000,0,292\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6);
    // Without --calls the report has no calls, and the CSV its rows by day and host.
    ASSERT_EQ(run({"--today", "1996-04-10", "--json", path("report.json")}), 0);
    EXPECT_FALSE(json::parse(read("report.json")).contains("calls"));
}

TEST_F(ReportFigures, EveryModeNameThatModeTakesComesBackInTheJson) {
    write("NUVO.INI", kMarchSettings);
    write("phone.txt", marchLog());
    const struct {
        const char* name;
        int mode;
    } cases[] = {{"calls", 0}, {"access", 1}, {"time", 2}, {"count", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run({"--today", "1996-04-10", "--mode", c.name, "--json", path("report.json")}),
                  0)
            << stderr_;
        const json r = json::parse(read("report.json"));
        EXPECT_EQ(r["viewMode"], c.mode);
        EXPECT_EQ(r["viewModeName"], c.name);
    }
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

    // The graph shows the access month, March: 31 days, all shown for a past month. P is the
    // month's 36 yen: 4 divisions of 10; the largest day of 20 yen gives a step of 8, raised
    // to 10.
    const json& g = r["graph"];
    EXPECT_EQ(g["accessMonthView"], true);
    EXPECT_EQ(g["days"], 31);
    EXPECT_EQ(g["shown"], 31);
    EXPECT_EQ(g["projected"], 36);
    EXPECT_EQ(g["divisions"], 4);
    EXPECT_EQ(g["totalStep"], 10);
    EXPECT_EQ(g["dailyStep"], 10);
    EXPECT_EQ(g["barHeight"][4], 16 * 175 / 40 - 1);
    EXPECT_EQ(g["barHeight"][29], 20 * 175 / 40 - 1);
    EXPECT_EQ(g["marker"], json({{"x", 50 + 8 * 31}, {"y", 250 - 36 * 175 / 40 - 5}}));
    EXPECT_EQ(g["title"]["text"], "1996年 3月");
    EXPECT_EQ(g["modeColour"], "#3f3f3f");

    // The panel of a past access month: the total, the average over its 31 days (36 / 31 =
    // 1.1), the fixed fees and the bill in dark green.
    EXPECT_EQ(panelText(r, 363, 54)["text"], "**** 課金情報 ****");
    EXPECT_EQ(panelText(r, 360, 77)["text"], "合計課金");
    EXPECT_EQ(panelText(r, 418, 77)["text"], "      36円 ");
    EXPECT_EQ(panelText(r, 418, 97)["text"], "     1.1円 ");
    EXPECT_EQ(panelText(r, 360, 130), json({{"x", 360}, {"y", 130}, {"color", "#007700"},
                                            {"font", "gothic14"}, {"text", "固定料金"}}));
    EXPECT_EQ(panelText(r, 418, 130)["text"], "       0円 ");
    EXPECT_EQ(panelText(r, 360, 150)["text"], "請求料金");
    EXPECT_EQ(panelText(r, 418, 150)["text"], "      36円 ");
    EXPECT_EQ(panelText(r, 360, 117), nullptr);  // no forecast for a past period

    // The ranking by access charges of the access month: NIFTY 20, FAR 16, under the title of
    // that month.
    const json& k = r["ranking"];
    EXPECT_EQ(k["title"], "ホスト別詳細 [1996年3月]");
    EXPECT_EQ(k["header"], "　課金額(円)");
    ASSERT_EQ(k["count"], 2);
    EXPECT_EQ(k["entries"][0]["name"], "NIFTY");
    EXPECT_EQ(k["entries"][0]["texts"]["share"], "( 55.5 %)");
    EXPECT_EQ(k["entries"][1]["name"], "FAR");
    EXPECT_EQ(k["entries"][1]["texts"]["share"], "( 44.4 %)");
    EXPECT_EQ(k["entries"][1]["texts"]["name"], "FAR                          ");

    // The CSV: a header and one row per day of either calendar and selected host, adding up to
    // the JSON's totals; a day's type is empty in the calendar the day is not in.
    std::istringstream csv(read("report.csv"));
    std::string row;
    std::getline(csv, row);
    EXPECT_EQ(row, "date,periodDayType,accessDayType,slot,host,charge,accessCharge,seconds,calls\r");
    long charge = 0, access = 0, seconds = 0, calls = 0, rows = 0;
    int withoutPeriodType = 0, withoutAccessType = 0;
    while (std::getline(csv, row)) {
        const std::vector<std::string> f = csvFields(row);
        ASSERT_EQ(f.size(), 9u) << row;
        withoutPeriodType += f[1].empty();
        withoutAccessType += f[2].empty();
        charge += std::stol(f[5]);
        access += std::stol(f[6]);
        seconds += std::stol(f[7]);
        calls += std::stol(f[8]);
        ++rows;
    }
    EXPECT_EQ(rows, 36 * 2);
    EXPECT_EQ(withoutPeriodType, 7 * 2);  // 25 to 31 March
    EXPECT_EQ(withoutAccessType, 5 * 2);  // 25 to 29 February
    EXPECT_EQ(charge, t["chargeTotal"]);
    EXPECT_EQ(access, t["accessChargeTotal"]);
    EXPECT_EQ(seconds, t["secondsTotal"]);
    EXPECT_EQ(calls, t["countTotal"]);
}

// Access charges by calendar month beside a period from the 6th: 6 May 1991, the substitute
// holiday for Children's Day, is a holiday in the access month's calendar and a weekday in the
// period's, which begins that day. A JRA-VAN VTX host (30 yen per 3 minutes on weekdays
// 08:00-19:00, per 5 minutes on other days) shows which calendar each charge took.
constexpr char kBillStartSettings[] =
    "[NUVO Env]\r\nStartDay=6\r\nBillStart=1\r\nGraphMode=1\r\n"
    "[NUVO]\r\nNumofNet=1\r\nNetName00=JRA-VAN\r\nNetArea00=0\r\nNetType00=23\r\n";

TEST_F(ReportFigures, ADayOfBothCalendarsShowsItsTypeInEachAsItsChargesTookThem) {
    write("NUVO.INI", kBillStartSettings);
    write("phone.txt", logLine("JRA-VAN", 1991, 5, 6, {10, 0, 0}, {10, 30, 0}));
    ASSERT_EQ(run({"--today", "1991-05-07", "--json", path("report.json"), "--csv",
                   path("report.csv")}),
              0)
        << stderr_;
    const json r = json::parse(read("report.json"));
    const json& c = r["calendar"];
    EXPECT_EQ(c["firstDay"], "1991-05-06");
    EXPECT_EQ(c["accessMonthSeparate"], true);
    ASSERT_EQ(c["days"].size(), 36u);  // 1 May to 5 June
    const json& sixth = c["days"][5];
    EXPECT_EQ(sixth, json({{"date", "1991-05-06"},
                           {"periodDayType", 0},
                           {"periodDayTypeName", "weekday"},
                           {"accessDayType", 2},
                           {"accessDayTypeName", "holiday"},
                           {"periodIndex", 0},
                           {"accessIndex", 5}}));
    // Children's Day itself lies in the access month only, 1 June in the period only.
    EXPECT_EQ(c["days"][4]["periodDayType"], nullptr);
    EXPECT_EQ(c["days"][4]["accessDayTypeName"], "holiday");
    EXPECT_EQ(c["days"][31]["date"], "1991-06-01");
    EXPECT_EQ(c["days"][31]["periodDayTypeName"], "saturday");
    EXPECT_EQ(c["days"][31]["accessDayType"], nullptr);
    // 30 minutes: 10 units of 3 minutes of a weekday's local call; 6 units of 5 minutes of a
    // holiday's access (10 of 3 minutes on a weekday would be 300 yen).
    EXPECT_EQ(r["totals"]["chargeByDay"][0], 100);
    EXPECT_EQ(r["totals"]["accessChargeByDay"][5], 180);

    const std::string csv = read("report.csv");
    EXPECT_NE(csv.find("\r\n1991-05-05,,holiday,0,JRA-VAN,0,0,0,0\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n1991-05-06,weekday,holiday,0,JRA-VAN,100,180,1800,1\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n1991-06-01,saturday,,0,JRA-VAN,0,0,0,0\r\n"), std::string::npos) << csv;
}

TEST_F(ReportFigures, ASelectionAndNewHostsCountedInMemoryChangeTheTotalsButNotTheFile) {
    write("NUVO.INI", kAprilSettings);
    write("phone.txt", logLine("NEWCOMER", 1996, 4, 3, {10, 0, 0}, {10, 10, 0}) + aprilLog());
    ASSERT_EQ(run({"--today", "1996-04-10", "--select", "0,2-3", "--new-hosts", "count",
                   "--json", path("report.json"), "--csv", path("report.csv")}),
              0)
        << stderr_;
    EXPECT_EQ(read("NUVO.INI"), kAprilSettings);
    const json r = json::parse(read("report.json"));
    EXPECT_EQ(r["selection"]["kind"], "several");
    EXPECT_EQ(r["selection"]["selectedSlots"], json({0, 2, 3, 4}));
    // The CSV has the rows of the selected hosts only, a row per day for each.
    std::istringstream csv(read("report.csv"));
    std::string row;
    std::map<int, int> rowsOfSlot;
    std::getline(csv, row);
    while (std::getline(csv, row)) {
        const std::vector<std::string> f = csvFields(row);
        ASSERT_EQ(f.size(), 9u) << row;
        ++rowsOfSlot[std::stoi(f[3])];
    }
    EXPECT_EQ(rowsOfSlot, (std::map<int, int>{{0, 30}, {2, 30}, {3, 30}, {4, 30}}));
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

// A register of all 64 slots, each host with one call on a day of its own.
class ReportFullRegister : public ReportFolder {
  protected:
    void SetUp() override {
        ReportFolder::SetUp();
        std::string settings = "[NUVO Env]\r\nStartDay=1\r\n[NUVO]\r\nNumofNet=64\r\n";
        std::string log;
        for (int slot = 0; slot < 64; ++slot) {
            const std::string name = "HOST " + std::to_string(slot);
            settings += "NetName" + std::string(slot < 10 ? "0" : "") + std::to_string(slot) + "=" +
                        name + "\r\n";
            log += logLine(name.c_str(), 1996, 4, 1 + slot % 9, {10, 0, 0}, {10, 1, 0});
        }
        write("NUVO.INI", settings);
        write("phone.txt", log);
    }
};

// Each selection counts exactly the slots it names, the last slot of the register included.
TEST_F(ReportFullRegister, ASelectionCountsExactlyTheSlotsItNames) {
    const struct {
        const char* select;
        std::vector<int> slots;
        const char* kind;
    } cases[] = {
        {"2-2", {2}, "one"},
        {"63", {63}, "one"},
        {"62-63", {62, 63}, "several"},
        {"0,5,5,7-9", {0, 5, 7, 8, 9}, "several"},
        {"all", {}, "all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        ASSERT_EQ(run({"--today", "1996-04-10", "--select", c.select, "--json", path("r.json")}), 0)
            << stderr_;
        const json r = json::parse(read("r.json"));
        EXPECT_EQ(r["selection"]["kind"], c.kind);
        if (c.slots.empty()) {
            EXPECT_EQ(r["selection"]["selectedSlots"].size(), 64u);
            EXPECT_EQ(r["totals"]["countTotal"], 64);
        } else {
            EXPECT_EQ(r["selection"]["selectedSlots"], json(c.slots));
            EXPECT_EQ(r["totals"]["countTotal"], c.slots.size());
        }
    }
}

// --period and --back reach every month back to 1970, December as well as January.
TEST_F(ReportFigures, PeriodsOfTheCommandLineAreTheMonthsTheyName) {
    write("NUVO.INI", kAprilSettings);
    write("phone.txt", logLine("LOCAL BBS", 1996, 12, 2, {10, 0, 0}, {10, 1, 0}) +
                           logLine("LOCAL BBS", 1997, 1, 2, {10, 0, 0}, {10, 1, 0}));
    const struct {
        std::vector<std::string> args;
        int year, month, offset;
    } cases[] = {
        {{"--period", "1996-12"}, 1996, 12, -1},
        {{"--back", "1"}, 1996, 12, -1},
        {{"--period", "1997-01"}, 1997, 1, 0},
        {{"--period", "1970-01"}, 1970, 1, -324},
        {{"--period", "1970-12"}, 1970, 12, -313},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--today", "1997-01-15", "--json", path("r.json")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run(args), 0) << stderr_;
        const json r = json::parse(read("r.json"));
        EXPECT_EQ(r["periodStart"]["year"], c.year);
        EXPECT_EQ(r["periodStart"]["month"], c.month);
        EXPECT_EQ(r["monthOffset"], c.offset);
        EXPECT_EQ(r["totals"]["countTotal"], c.year == 1970 ? 0 : 1);
    }
}

// INS テレホーダイ (ビジネス・隣接), the last service: 9200 yen a month less the late-night
// charges of the target hosts it makes free. A late call of 10 minutes to a local target host
// is 3 units of 240 s, 30 yen; the same call to a host that is no target counts nothing.
TEST_F(ReportFigures, TheBalanceOfTheLastDiscountServiceIsItsFeeLessTheChargesItFrees) {
    write("NUVO.INI",
          "[NUVO Env]\r\nStartDay=1\r\nService=14\r\n[NUVO]\r\nNumofNet=2\r\n"
          "NetName00=TARGET\r\nNetArea00=0\r\nNetServ00=1\r\n"
          "NetName01=OTHER\r\nNetArea01=0\r\nNetServ01=0\r\n");
    write("phone.txt", logLine("TARGET", 1996, 4, 2, {23, 10, 0}, {23, 20, 0}) +
                           logLine("OTHER", 1996, 4, 3, {23, 10, 0}, {23, 20, 0}));
    ASSERT_EQ(run({"--today", "1996-04-10", "--json", path("r.json")}), 0) << stderr_;
    const json r = json::parse(read("r.json"));
    EXPECT_EQ(r["totals"]["chargeTotal"], 60);
    EXPECT_EQ(r["discount"]["Service"], 14);
    EXPECT_EQ(r["discount"]["baseCount"], 1);
    EXPECT_EQ(r["discount"]["balance"], 9200 - 30);
    // Forecast over the 30 days of April from the 10 shown: 9200 - 30 x 30 / 10.
    EXPECT_EQ(r["discount"]["forecastBalance"], 9200 - 90);
}

// A host name with a quote or a comma is one field of the CSV: within quotes, quotes doubled.
TEST_F(ReportFigures, AHostNameWithQuotesAndCommasIsOneFieldOfTheCsv) {
    write("NUVO.INI",
          "[NUVO Env]\r\nStartDay=1\r\n[NUVO]\r\nNumofNet=2\r\n"
          "NetName00=THE \"BEST\", BBS\r\nNetName01=PLAIN\r\n");
    write("phone.txt", logLine("THE \"BEST\", BBS", 1996, 4, 2, {10, 0, 0}, {10, 5, 0}));
    ASSERT_EQ(run({"--today", "1996-04-10", "--csv", path("r.csv")}), 0) << stderr_;
    const std::string csv = read("r.csv");
    EXPECT_NE(csv.find("\r\n1996-04-02,weekday,weekday,0,\"THE \"\"BEST\"\", BBS\",20,0,300,1\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n1996-04-02,weekday,weekday,1,PLAIN,0,0,0,0\r\n"), std::string::npos)
        << csv;
}

// Settings saved with CR CR LF line ends (a CR LF file converted once more) read as with CR
// LF: the host names match the log, and PhoneTxt names the log without a CR.
TEST_F(ReportFigures, SettingsWithCrCrLfLineEndsReadAsWithCrLf) {
    std::string settings = "[NUVO Env]\r\r\nStartDay=1\r\r\nPhoneTxt=" + path("phone.txt") +
                           "\r\r\n[NUVO]\r\r\nNumofNet=1\r\r\nNetName00=LOCAL BBS\r\r\n"
                           "NetArea00=1\r\r\n";
    write("NUVO.INI", settings);
    write("phone.txt", logLine("LOCAL BBS", 1996, 4, 2, {10, 0, 0}, {10, 5, 0}));
    ASSERT_EQ(runExactly({"nuvo", "report", "--ini", path("NUVO.INI"), "--today", "1996-04-10",
                          "--json", path("r.json")}),
              0)
        << stderr_;
    const json r = json::parse(read("r.json"));
    EXPECT_EQ(r["settings"]["PhoneTxt"], path("phone.txt"));
    EXPECT_EQ(r["hosts"][0]["name"], "LOCAL BBS");
    EXPECT_EQ(r["hosts"][0]["distanceBand"], 1);
    EXPECT_EQ(r["totals"]["countTotal"], 1);
    EXPECT_EQ(r["totals"]["chargeTotal"], 40);  // 300 s in units of 90 s
    EXPECT_EQ(read("NUVO.INI"), settings);
}

}  // namespace
}  // namespace nuvo::test
