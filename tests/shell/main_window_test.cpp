// Start-up, the main window's state and the failures of start-up, through the headless front
// end.
#include <sched.h>
#include <spawn.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "core/help_file.h"
#include "core/reading_pool.h"
#include "platform/gdi/inspect.h"
#include "tests/shell/shell_fixture.h"

extern char** environ;

namespace nuvo::test {
namespace {

using namespace platform;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kCyan = RGB(0, 255, 255);

TEST_F(ShellRun, StartUpShowsTodayInTheTitleTheModeCheckedAndOnlyThePastReachable) {
    writeSettings({{"GraphMode", "2"}});
    writeLog(logLine("HOST-A", 1990, 1, 1) + logLine("HOST-A", 1996, 5, 3));
    ui.then([&] {
        EXPECT_EQ(title(), "NUVO [1996年5月20日]");
        for (UINT id : {IDM_CALL_CHARGES, IDM_ACCESS_CHARGES, IDM_CONNECT_COUNT}) {
            EXPECT_EQ(item(id) & MF_CHECKED, 0u) << id;
        }
        EXPECT_EQ(item(IDM_CONNECT_TIME) & MF_CHECKED, MF_CHECKED);
        EXPECT_EQ(item(IDM_NEXT_PERIOD) & MF_GRAYED, MF_GRAYED);
        EXPECT_EQ(item(IDM_CURRENT_PERIOD) & MF_GRAYED, MF_GRAYED);
        EXPECT_EQ(item(IDM_PREVIOUS_PERIOD) & (MF_GRAYED | MF_DISABLED), 0u);
        EXPECT_EQ(item(IDM_HOST_DETAIL) & (MF_GRAYED | MF_DISABLED), 0u);
        EXPECT_FALSE(buttonEnabled(221));
        for (int id : {220, 222, 223, 225, 226, 227, 228}) EXPECT_TRUE(buttonEnabled(id)) << id;
        EXPECT_EQ(shell().MonthOffset, 0);
        EXPECT_EQ(shell().periodStart.year, 1996);
        EXPECT_EQ(shell().periodStart.month, 5);
        EXPECT_EQ(shell().periodStart.isCurrent, 1);
        EXPECT_EQ(shell().totals.calendar.todayDay, 20);
        RECT frame{};
        GetWindowRect(main(), &frame);
        EXPECT_EQ(frame.left, 30);
        EXPECT_EQ(frame.top, 40);
        RECT client{};
        GetClientRect(main(), &client);
        EXPECT_EQ(client, (RECT{0, 0, 540, 340}));
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(HelpFilePath, std::string("/opt/nuvo/nuvo.HLP"));
}

TEST_F(ShellRun, TheFirstPaintBringsTheFrameBannerLampsAndCaptionToTheScreen) {
    writeSettings({{"GraphMode", "1"}});
    writeLog("");
    ui.then([&] {
        // The panel frame: both rectangles and the divider, drawn without an invalidation of
        // their own; showing the window brings them.
        EXPECT_EQ(pixel(351, 100), kBlack);
        EXPECT_EQ(pixel(519, 100), kBlack);
        EXPECT_EQ(pixel(353, 100), kBlack);
        EXPECT_EQ(pixel(517, 100), kBlack);
        EXPECT_EQ(pixel(400, 205), kBlack);
        // The banner of all hosts is blue; the lamp of mode 1 is lit.
        EXPECT_EQ(pixel(23, 27), kBlue);
        EXPECT_EQ(pixel(29 + 79 + 1, 282), kCyan);
        EXPECT_NE(pixel(29 + 1, 282), kCyan);
        // The service caption is blue text somewhere in its region.
        bool blue = false;
        for (int y = 211; y < 247 && !blue; ++y)
            for (int x = 354; x < 517 && !blue; ++x) blue = pixel(x, y) == kBlue;
        EXPECT_TRUE(blue);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(ShellRun, TheWindowKeepsItsSizeLimitAndStoresWhereItWasMovedButNotWhileMinimised) {
    writeSettings();
    writeLog("");
    ui.resizeTo(900, 700)
        .then([&] {
            RECT frame{};
            GetWindowRect(main(), &frame);
            EXPECT_EQ(frame.right - frame.left, shell().windowWidth);
            EXPECT_EQ(frame.bottom - frame.top, shell().windowHeight);
        })
        .moveTo(120, 90)
        .minimise()
        .then([&] { EXPECT_EQ(state::settings.WinPosX, 120); });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(stored(kEnvSection, "WinPosX"), "120");
    EXPECT_EQ(stored(kEnvSection, "WinPosY"), "90");
}

TEST_F(ShellRun, AnOlderVersionIsStampedAndANewerOneLeftAlone) {
    for (const char* version : {"1700", "1800"}) {
        writeSettings({{"Version", version}});
        writeLog("");
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(stored(kEnvSection, "Version"), version == std::string("1700") ? "1710" : "1800");
        resetUiState();
        setFrontEnd(&ui);
    }
}

TEST_F(ShellRun, ClosingByTheMenuEndsTheProgramWithCodeZeroAndSavesThePosition) {
    writeSettings();
    writeLog("");
    ui.moveTo(50, 60).chooseMenu(IDM_EXIT);
    EXPECT_EQ(nuvoMain(), 0);
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(stored(kEnvSection, "WinPosX"), "50");
}

// A person reads period after period: the window starts the threads that read in parts once it
// is set up. A screenshot's run, which reads one period and ends, starts none.
TEST_F(ShellRun, AWindowAPersonUsesStartsTheReadingThreadsAndAnUnattendedOneDoesNot) {
    writeSettings();
    writeLog(logLine("HOST-A", 1996, 5, 3));
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2)
        GTEST_SKIP() << "one core: no threads to start";
    const bool runningBefore = ReadingPool::running() != nullptr;  // by a test before, in-process
    ui.close();
    EXPECT_EQ(nuvoMain(nullptr, /*unattended=*/true), 0);
    if (!runningBefore) {
        // They would be started from a thread of their own, a little later.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(ReadingPool::running(), nullptr);
    }
    resetUiState();
    setFrontEnd(&ui);
    EXPECT_EQ(run(), 0);
    for (int wait = 0; wait < 1000 && ReadingPool::running() == nullptr; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(ReadingPool::running(), nullptr);
}

struct StartUpFailure {
    const char* what;
    std::function<void(ShellRun&)> arrange;
    const char8_t* text;
    UINT icon;
};

// Each failing step shows its box once, destroys the window and ends with code 0.
TEST_F(ShellRun, EveryStartUpFailureShowsItsBoxAndEndsWithCodeZero) {
    const char8_t* const broken = u8"ファイル NUVO.INI が異常です。\nNUVO を終了します。";
    const StartUpFailure cases[] = {
        {"the settings cannot be written back",
         [](ShellRun& t) {
             std::ofstream(t.folder_ / "plain-file") << "x";
             ::setenv("NUVO_CONFIG_DIR", (t.folder_ / "plain-file" / "config").c_str(), 1);
         },
         broken, MB_ICONHAND},
        {"the version stamp cannot be written",
         [](ShellRun& t) {
             t.writeSettings({{"Version", "1700"}});
             t.blockWrites();
         },
         broken, MB_ICONHAND},
        {"the first pass fails: a new host cannot be registered",
         [](ShellRun& t) {
             t.writeSettings();
             t.writeLog(logLine("NEWHOST", 1996, 5, 2));
             // The settings file goes out of reach while the new host is asked about.
             t.ui.whenDialog("RegAreaDlgBox")
                 .then([&t](HWND) {
                     std::ofstream(t.folder_ / "plain-file") << "x";
                     ::setenv("NUVO_CONFIG_DIR", (t.folder_ / "plain-file" / "config").c_str(),
                              1);
                 })
                 .click(341);
         },
         u8"集計結果表示の際にエラーが発生しました。\nNUVO を終了します。", MB_ICONHAND},
        {"Windows older than 3.10",
         [](ShellRun& t) {
             t.writeSettings({{"StopBeep", "1"}});
             setReportedVersion(0x0003);
         },
         u8"Windows のバージョンが古すぎます。", MB_ICONHAND},
    };
    for (const StartUpFailure& c : cases) {
        SCOPED_TRACE(c.what);
        resetUiState();
        setFrontEnd(&ui);
        ::setenv("NUVO_CONFIG_DIR", (folder_ / "config").c_str(), 1);
        fs::remove(iniPath());
        c.arrange(*this);
        const std::size_t boxesBefore = ui.messageBoxes().size();
        const std::size_t beepsBefore = ui.beeps().size();
        ui.answerMessageBox(IDOK).expectText(c.text).expectCaption(u8"NUVO").expectIcon(c.icon);
        EXPECT_EQ(nuvoMain(), 0);
        allowWrites();
        EXPECT_EQ(ui.messageBoxes().size(), boxesBefore + 1);  // no second box after it
        ASSERT_GT(ui.beeps().size(), beepsBefore);
        EXPECT_EQ(ui.beeps().back(), MB_ICONHAND);
        EXPECT_EQ(main(), nullptr);
        EXPECT_EQ(ui.failureReport(), "");
        ui.clearFailures();
        setReportedVersion(0x0A03);
        fs::permissions(folder_ / "config", fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(iniPath())) fs::permissions(iniPath(), fs::perms::owner_all);
    }
}

// The off-screen bitmap is what the window shows: without it the user is told of the memory
// fault and of the end, and the program ends as after every failure of start-up.
TEST_F(ShellRun, AnOffscreenBitmapThatCannotBeMadeShowsBothMemoryWarningsAndEndsWithCodeZero) {
    writeSettings();
    ui.answerMessageBox(IDOK)
        .expectText(u8"メモリーに異常があります。")
        .expectCaption(u8"NUVO")
        .expectIcon(MB_ICONEXCLAMATION);
    ui.answerMessageBox(IDOK)
        .expectText(u8"メモリーが足りません。\nNUVO を終了します。")
        .expectIcon(MB_ICONEXCLAMATION);
    gdi::failCreateCompatibleDC(true);
    const int code = nuvoMain();
    gdi::failCreateCompatibleDC(false);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ui.messageBoxes().size(), 2u);
    EXPECT_EQ(main(), nullptr);
    EXPECT_EQ(ui.failureReport(), "");
}

#ifdef NUVO_PROGRAM
// Starts the program as another process with the same folders, on the desktop front end
// without a screen: a start of its own saves its window as the picture `shot` and ends.
// Returns its pid.
pid_t startSecondInstance(std::string shot) {
    char program[] = NUVO_PROGRAM;
    char flag[] = "--screenshot";
    char* argv[] = {program, flag, shot.data(), nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without XDG_RUNTIME_DIR Qt makes a runtime folder in the temporary folder and leaves it
    // there: the test's own instance folder serves instead.
    std::vector<std::string> entries;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg == nullptr || *xdg == '\0')
        entries.push_back(std::string("XDG_RUNTIME_DIR=") + std::getenv("NUVO_RUNTIME_DIR"));
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()), 0);
    return pid;
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ShellRun, WithExecOneASecondStartBringsTheFirstToTheFrontAndEndsWithCodeOne) {
    writeSettings({{"ExecOne", "1"}});
    writeLog("");
    pid_t second = 0;
    const std::string shot = (folder_ / "second.png").string();
    // A second start on a loaded machine may take long to bring up its toolkit: the wait is
    // generous and ends as soon as the request comes.
    ui.then([&] { second = startSecondInstance(shot); }).awaitOtherInstance(60000);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(exitCodeOf(second), 1);
    ASSERT_EQ(ui.broughtToFront().size(), 1u);
}

TEST_F(ShellRun, WithoutExecOneASecondInstanceStartsOfItsOwn) {
    writeSettings({{"ExecOne", "0"}});
    writeLog("");
    pid_t second = 0;
    const std::string shot = (folder_ / "second.png").string();
    ui.then([&] { second = startSecondInstance(shot); }).then([&] {
        // Answer the second start's questions while it runs to its end.
        int status = 0;
        while (::waitpid(second, &status, WNOHANG) == 0) {
            model::serviceInstanceChannels();
            ::usleep(1000);
        }
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(ui.broughtToFront().empty());
}
#endif

}  // namespace
}  // namespace nuvo::test
