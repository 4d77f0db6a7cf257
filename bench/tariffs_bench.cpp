// Speed of the per-call tariff functions that the log reader runs for every line.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tariffs/access.h"
#include "tariffs/telephone.h"

namespace nuvo {
namespace {

struct Call {
    std::int32_t start;
    std::int32_t end;
    std::int16_t distanceBand;
    std::int16_t billingType;
};

constexpr std::int32_t at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// A busy day of a dial-up user: short mail runs, a few long sessions, one past midnight.
constexpr Call kTypicalDay[] = {
    {at(7, 30), at(7, 34, 12), 0, 1}, {at(8, 5), at(8, 6, 40), 0, 4},
    {at(12, 10), at(12, 25), 1, 6},   {at(12, 40), at(12, 42), 3, 7},
    {at(18, 55), at(19, 20), 5, 23},  {at(19, 30), at(20, 45), 7, 25},
    {at(21, 0), at(21, 3), 0, 14},    {at(21, 50), at(22, 40), 2, 20},
    {at(22, 58), at(23, 2), 0, 8},    {at(23, 0), at(23, 59, 59), 0, 26},
    {at(23, 40), at(1, 15), 0, 1},    {at(10, 0), at(10, 0, 5), 8, 3},
};

void BM_DayOfTypicalCalls(benchmark::State& state) {
    for (auto _ : state) {
        AccessUsage usage{};
        std::uint32_t yen = 0;
        for (const Call& call : kTypicalDay) {
            const CallTimeSplit split = splitCallTime(call.start, call.end, DayType::Weekday,
                                                      DayType::Saturday, call.distanceBand);
            const TariffEra era = telephoneTariffEra(1996, 4, 10);
            const CallCharge charge =
                computeCallCharge(call.start, split.startDaySeconds, split.nextDaySeconds,
                                  call.distanceBand, era, DayType::Weekday, DayType::Saturday);
            yen += charge.startDayCharge + charge.nextDayCharge;
            yen += computeAccessCharge(call.start, call.end, call.billingType, 1996, 4, 10,
                                       DayType::Weekday, usage);
        }
        benchmark::DoNotOptimize(yen);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kTypicalDay)));
}
BENCHMARK(BM_DayOfTypicalCalls);

// The longest walk: a call of a day less one second in the band and era with the shortest
// units (9 s by day), starting where the day rate begins.
void BM_WorstCaseCall(benchmark::State& state) {
    const std::int32_t start = at(8, 0);
    const std::int32_t end = start - 1;
    const CallTimeSplit split =
        splitCallTime(start, end, DayType::Weekday, DayType::Weekday, DistanceBand::Beyond160km);
    for (auto _ : state) {
        benchmark::DoNotOptimize(start);
        const CallCharge charge = computeCallCharge(
            start, split.startDaySeconds, split.nextDaySeconds, DistanceBand::Beyond160km,
            TariffEra::Before1993, DayType::Weekday, DayType::Weekday);
        benchmark::DoNotOptimize(charge);
    }
}
BENCHMARK(BM_WorstCaseCall);

}  // namespace
}  // namespace nuvo

BENCHMARK_MAIN();
