// The cost of a dialog on the desktop front end, as a long start-up meets it: the new-host
// dialog opened and cancelled N times in a row, once as a person cancels it (Esc inside its
// modal loop) and once as the start-up under --screenshot does (cancelled as it opens, with no
// event loop running in between), both from inside a window procedure as the start-up's pass.
// The time per dialog must not grow with N, and neither must the memory the dialogs leave
// behind: "retained/dialog" is the growth of the heap in use per dialog over the N dialogs,
// measured before the procedure returns.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/run_state.h"
#include "dialogs/registration_dialog.h"
#include "platform/qt/qt_front_end.h"
#include "platform/ui/input.h"
#include "platform/ui/user.h"

namespace {

using namespace platform;

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

enum class Cancel { InsideItsLoop, AsItOpens };
Cancel cancelling = Cancel::InsideItsLoop;

constexpr UINT kOpenDialogs = WM_USER + 1;

int openOne(HWND owner) {
    if (cancelling == Cancel::InsideItsLoop) {
        QTimer::singleShot(0, [] { input::pressKey(VK_ESCAPE); });
    }
    return nuvo::showRegistrationDialog(owner);
}

// The owner opens the dialogs from inside its procedure, as the start-up's pass does from the
// main window's WM_CREATE, and measures what they left behind before it returns.
std::size_t retained = 0;

LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kOpenDialogs) return DefWindowProc(hwnd, message, wParam, lParam);
    const std::size_t before = heapInUse();
    for (WPARAM i = 0; i < wParam; ++i) benchmark::DoNotOptimize(openOne(hwnd));
    const std::size_t after = heapInUse();
    retained = after > before ? after - before : 0;
    return 0;
}

// An owner for the dialogs, and a host waiting in the register as the start-up leaves it.
HWND makeOwner() {
    WNDCLASS wc;
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "DialogBenchOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("DialogBenchOwner", "NUVO", WS_CAPTION | WS_SYSMENU, 40, 40, 548,
                              384, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    auto& table = nuvo::state::hostTable;
    table.NumofNet = 1;
    std::memset(table.hosts[0].name, ' ', sizeof table.hosts[0].name - 1);
    std::memcpy(table.hosts[0].name, "NEWHOST", 7);
    return owner;
}

void openAndCancel(benchmark::State& state, Cancel how) {
    const auto count = static_cast<int>(state.range(0));
    const std::string folder = "/tmp/nuvo-dialog-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    ::setenv("NUVO_RUNTIME_DIR", folder.c_str(), 1);
    resetUiState();
    auto front = std::make_unique<qt::QtFrontEnd>();
    setFrontEnd(front.get());
    // The screenshot is never taken: only its way of cancelling the start-up's dialogs is used.
    if (how == Cancel::AsItOpens) front->requestScreenshot(folder + "/never-written.png");
    cancelling = how;
    HWND owner = makeOwner();
    SendMessage(owner, kOpenDialogs, 1, 0);  // the first one makes what every later one shares
    QApplication::processEvents();
    for (auto _ : state) {
        SendMessage(owner, kOpenDialogs, WPARAM(count), 0);
        state.PauseTiming();
        QApplication::processEvents();  // what an event loop would delete later goes now
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["retained/dialog"] = benchmark::Counter(double(retained) / count);
    setFrontEnd(nullptr);
    resetUiState();
    front.reset();
    QApplication::processEvents();
    std::filesystem::remove_all(folder);
}

void BM_DialogCancelledInsideItsLoop(benchmark::State& state) {
    openAndCancel(state, Cancel::InsideItsLoop);
}
void BM_DialogCancelledAsItOpens(benchmark::State& state) {
    openAndCancel(state, Cancel::AsItOpens);
}

BENCHMARK(BM_DialogCancelledInsideItsLoop)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DialogCancelledAsItOpens)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
