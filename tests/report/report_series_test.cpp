// `nuvo report --plans` and `--year` against the report of single periods: each service's
// figures are the discount figures a report with that service in force gives, and each of the
// twelve periods is what a report of that period alone gives; the CSV holds the JSON's rows.
#include <sstream>

#include "report_fixture.h"
#include "tools/loggen/log_generator.h"

namespace nuvo::test {
namespace {

using nlohmann::json;

// A generated log over eleven months for hosts of every band, read with StartDay 10 and the
// access charges by calendar month; every third host marked as a target.
class ReportSeries : public ReportFolder {
  protected:
    // The generated hosts are only kept in hosts_ here. A test has to call settings() before its
    // first report(), because that is what puts them into NUVO.INI.
    void SetUp() override {
        ReportFolder::SetUp();
        loggen::LogOptions options;
        options.lines = 6000;
        options.hosts = 20;
        options.newHosts = 0;
        options.seed = 33;
        options.startYear = 1996;
        options.startMonth = 1;
        options.startDay = 12;
        options.days = 330;
        loggen::LogSummary summary;
        std::string error;
        ASSERT_EQ(loggen::writeLogFile(options, path("phone.txt"), summary, error), 1) << error;
        // The register is built from the same options as the log, so the names in NUVO.INI are
        // those of the hosts the generator used.
        loggen::GeneratedHost hosts[kHostCapacity];
        const int count = loggen::generatedHosts(options, hosts);
        hosts_ = "[NUVO]\r\nNumofNet=" + std::to_string(count) + "\r\n";
        for (int slot = 0; slot < count; ++slot) {
            char key[12];
            std::snprintf(key, sizeof key, "%02d", slot);
            hosts_ += std::string("NetName") + key + "=" + hosts[slot].name + "\r\nNetArea" + key +
                      "=" + std::to_string(hosts[slot].distanceBand) + "\r\nNetType" + key + "=" +
                      std::to_string(hosts[slot].billingType) + "\r\nNetServ" + key + "=" +
                      (slot % 3 == 0 ? "1" : "0") + "\r\n";
        }
    }
    // Only Service differs from one call to the next, so two reports over the same period can
    // differ only through the service in force.
    void settings(int service) {
        write("NUVO.INI", "[NUVO Env]\r\nStartDay=10\r\nBillStart=1\r\nAddKotei=1\r\nService=" +
                              std::to_string(service) + "\r\n" + hosts_);
    }
    // The fixed --today keeps --back counting from the same day whenever the test runs. Calls
    // share one report.json, so the result is parsed before the next call writes over it.
    json report(std::vector<std::string> args) {
        args.insert(args.end(), {"--today", "1996-11-20", "--json", path("report.json")});
        EXPECT_EQ(run(args), 0) << stderr_;
        return json::parse(read("report.json"));
    }

    std::string hosts_;
};

TEST_F(ReportSeries, EachServicesFiguresAreTheDiscountOfAReportWithThatServiceInForce) {
    for (const char* back : {"0", "3"}) {
        SCOPED_TRACE(std::string("--back ") + back);
        settings(0);
        // The plans are taken once, with service 0 in force, and must still give the figures of
        // services 1 to 14, each of which is then put in force for a report of its own.
        const json plans = report({"--back", back, "--plans"})["plans"];
        ASSERT_EQ(plans["services"].size(), 15u);
        for (int v = 1; v < 15; ++v) {
            SCOPED_TRACE(v);
            settings(v);
            const json r = report({"--back", back});
            const json& mine = plans["services"][v];
            EXPECT_EQ(mine["balance"], r["discount"]["balance"]);
            EXPECT_EQ(mine["forecastBalance"], r["discount"]["forecastBalance"]);
            // The balance is added with its sign: a charge total of 5000 and a balance of -300
            // make a bill of 4700.
            EXPECT_EQ(mine["bill"], r["totals"]["chargeTotal"].get<long>() + r["discount"]["balance"].get<long>());
        }
    }
}

TEST_F(ReportSeries, EachOfTheTwelvePeriodsIsTheReportOfThatPeriodAlone) {
    settings(9);
    const json all = report({"--back", "1", "--year", "--plans"});
    const json& periods = all["year"]["periods"];
    ASSERT_EQ(periods.size(), 12u);
    // The twelve periods end with the one --back names, so index 11 is the period of --back 1
    // itself.
    EXPECT_EQ(periods[11]["periodStart"], all["calendar"]["firstDay"]);
    long billSum[15] = {};
    int withData = 0;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Index 0 is the oldest period: k = 0 asks for --back 12 and k = 11 for --back 1.
        const json r = report({"--back", std::to_string(1 + 11 - k), "--plans"});
        const json& p = periods[k];
        EXPECT_EQ(p["periodStart"], r["calendar"]["firstDay"]);
        for (const char* field : {"chargeTotal", "accessChargeTotal", "fixedFeeTotal",
                                  "secondsTotal", "countTotal"})
            EXPECT_EQ(p[field], r["totals"][field]) << field;
        EXPECT_EQ(p["bill"], r["totals"]["chargeTotal"].get<long>() + r["discount"]["balance"].get<long>());
        // A period without data still has its totals compared above, but it enters neither the
        // sums of bills nor the count of periods, just as twelvePeriods must leave it out.
        if (p["noData"].get<bool>()) continue;
        ++withData;
        for (int v = 0; v < 15; ++v) billSum[v] += r["plans"]["services"][v]["bill"].get<long>();
    }
    // With StartDay 10 and --back 1 the periods start on 1995-11-10 to 1996-10-10. The log starts
    // on 1996-01-12, so the first two are empty, and both kinds of period are exercised.
    EXPECT_GT(withData, 6);
    EXPECT_LT(withData, 12);  // the log begins within the twelve periods
    EXPECT_EQ(all["plans"]["twelvePeriods"]["periodsWithData"], withData);
    for (int v = 0; v < 15; ++v)
        EXPECT_EQ(all["plans"]["services"][v]["twelvePeriods"]["bill"], billSum[v]) << v;
}

// Splits at the line feed only, so a carriage return stays at the end of each line; the header
// comparison for the year table counts on it. A final line feed adds no empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(ReportSeries, TheCsvHoldsARowPerServiceOrPerPeriodButNotBothTables) {
    settings(9);
    // Asking for both tables is refused with exit code 2 before a file is made.
    EXPECT_EQ(run({"--plans", "--year", "--csv", path("both.csv")}), 2);
    EXPECT_NE(stderr_.find("--csv holds one table"), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(folder_ / "both.csv"));

    ASSERT_EQ(run({"--today", "1996-11-20", "--plans", "--csv", path("plans.csv")}), 0) << stderr_;
    const std::vector<std::string> plans = lines(read("plans.csv"));
    // One header and fifteen services; the year table below has one header and twelve periods.
    ASSERT_EQ(plans.size(), 16u);
    EXPECT_EQ(plans[0].substr(0, 32), "service,name,targetHosts,balance");
    ASSERT_EQ(run({"--today", "1996-11-20", "--year", "--csv", path("year.csv")}), 0) << stderr_;
    const std::vector<std::string> year = lines(read("year.csv"));
    ASSERT_EQ(year.size(), 13u);
    EXPECT_EQ(year[0], "periodStart,noData,charge,accessCharge,fixedFees,seconds,calls,bill,accessBill\r");

    // The same --today and the same default period as the two CSV runs, so the JSON is comparable
    // row by row.
    const json whole = report({"--plans", "--year"});
    for (int v = 0; v < 15; ++v) {
        const json& s = whole["plans"]["services"][v];
        std::ostringstream row;
        row << v << ',';
        // The comma belongs to the compared prefix, so that row 1 cannot be satisfied by a line
        // that begins with 10.
        EXPECT_EQ(plans[v + 1].substr(0, row.str().size()), row.str());
        // Balance and bill must stand next to each other in this order. The commas around them
        // keep 120 from matching inside 1200.
        EXPECT_NE(plans[v + 1].find("," + std::to_string(s["balance"].get<long>()) + "," +
                                    std::to_string(s["bill"].get<long>()) + ","),
                  std::string::npos)
            << plans[v + 1];
    }
    for (int k = 0; k < 12; ++k) {
        const json& p = whole["year"]["periods"][k];
        EXPECT_EQ(year[k + 1].substr(0, 10), p["periodStart"].get<std::string>());
        EXPECT_NE(year[k + 1].find("," + std::to_string(p["chargeTotal"].get<long>()) + ","),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace nuvo::test
