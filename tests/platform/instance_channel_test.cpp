#include "platform/instance_channel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// "NUVO" hex-encoded, as the channel names its socket.
constexpr char kSocketName[] = "nuvo-4e55564f.sock";

// How long a test waits for an event another thread or process makes; the wait ends as soon as
// it comes, so the deadline only matters on a machine too busy to run the peer.
constexpr int kEventDeadlineMs = 30'000;

bool readable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// A raw client socket, for playing a misbehaving peer.
int rawConnect(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A socket bound at `path`; it stays on disk after close, as a crashed instance leaves it.
int rawBind(const fs::path& path, bool listening) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    if (listening) {
        EXPECT_EQ(::listen(fd, 4), 0);
    }
    return fd;
}

class InstanceChannel : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = std::getenv("NUVO_RUNTIME_DIR")) saved_ = value;
        std::string pattern = (fs::temp_directory_path() / "nuvo-chan-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "run";
        ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
        useFolder(folder_);
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("NUVO_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("NUVO_RUNTIME_DIR");
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    static void useFolder(const fs::path& folder) {
        ::setenv("NUVO_RUNTIME_DIR", folder.c_str(), 1);
    }

    std::unique_ptr<InstanceListener> openListener(std::string_view className = "NUVO") {
        std::string error;
        auto listener = InstanceListener::open(className, &error);
        EXPECT_NE(listener, nullptr) << error;
        return listener;
    }

    // Runs `client` on another thread, as the second start would, while this thread serves the
    // listener the way the main window's event loop does; returns the raises counted.
    template <typename Result>
    static int serveWhile(InstanceListener& listener, std::function<Result()> client,
                          Result& result) {
        auto done = std::async(std::launch::async, client);
        int raises = 0;
        while (done.wait_for(0ms) != std::future_status::ready) {
            if (readable(listener.fd(), 10)) raises += listener.takeBringToFrontRequests();
        }
        // A ping is sent without waiting for the answer; let it arrive.
        while (readable(listener.fd(), 100)) raises += listener.takeBringToFrontRequests();
        result = done.get();
        return raises;
    }

    fs::path root_;
    fs::path folder_;
    std::optional<std::string> saved_;
};

TEST_F(InstanceChannel, NobodyAnswersWhenNoInstanceListens) {
    EXPECT_FALSE(instanceRunning("NUVO"));
    EXPECT_FALSE(requestBringToFront("NUVO"));
}

TEST_F(InstanceChannel, CountsRaisesButNotPings) {
    auto listener = openListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(readable(listener->fd(), 0));

    std::vector<bool> answers;
    const int raises = serveWhile<std::vector<bool>>(
        *listener,
        [] {
            return std::vector<bool>{instanceRunning("NUVO"), requestBringToFront("NUVO"),
                                     instanceRunning("NUVO"), requestBringToFront("NUVO")};
        },
        answers);

    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(raises, 2);
    EXPECT_FALSE(instanceRunning("OTHER"));
}

TEST_F(InstanceChannel, ARequestNobodyAnswersIsNotReportedAsDelivered) {
    auto listener = openListener();
    ASSERT_NE(listener, nullptr);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(requestBringToFront("NUVO"));  // the listener's thread never gets to it
    // It waits a while, as a busy machine may delay the answer, but gives up in the end.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 2s);
    EXPECT_LT(waited, 30s);
}

TEST_F(InstanceChannel, AnAnswerOtherThanTheAgreedReplyIsNotTakenAsDelivered) {
    struct Case {
        const char* what;
        std::string answer;
        bool delivered;
    };
    const Case cases[] = {
        {"the agreed reply", "OK\n", true},
        {"a refusal", "NO\n", false},
        {"in lower case", "ok\n", false},
        {"a longer line", "OKAY\n", false},
        {"without its line end", "OK", false},
        {"nothing at all", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Someone else listens at the path: it reads the request, answers, and hangs up.
        const int server = rawBind(folder_ / kSocketName, true);
        auto peer = std::async(std::launch::async, [server, &c] {
            std::string request;
            if (!readable(server, kEventDeadlineMs)) return request;
            const int fd = ::accept(server, nullptr, nullptr);
            char byte = 0;
            while (request.find('\n') == std::string::npos && readable(fd, kEventDeadlineMs) &&
                   ::recv(fd, &byte, 1, 0) == 1) {
                request += byte;
            }
            ::send(fd, c.answer.data(), c.answer.size(), MSG_NOSIGNAL);
            ::close(fd);
            return request;
        });
        EXPECT_EQ(requestBringToFront("NUVO"), c.delivered);
        EXPECT_EQ(peer.get(), "RAISE\n");
        ::close(server);
        fs::remove(folder_ / kSocketName);
    }
}

TEST_F(InstanceChannel, ASilentClientHoldsNeitherTheListenerNorLaterRequests) {
    auto listener = openListener();
    ASSERT_NE(listener, nullptr);

    // More silent connections than the listener keeps: the oldest make room for later ones.
    std::vector<int> silent;
    for (int i = 0; i < 12; ++i) silent.push_back(rawConnect(folder_ / kSocketName));
    for (const int fd : silent) ASSERT_GE(fd, 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(listener->takeBringToFrontRequests(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    // It keeps eight; the four oldest were closed at once, before their second was up.
    constexpr std::size_t kKept = 8;
    for (std::size_t i = 0; i < silent.size(); ++i) {
        EXPECT_EQ(readable(silent[i], 0), i < silent.size() - kKept) << i;
    }

    bool delivered = false;
    EXPECT_EQ(serveWhile<bool>(
                  *listener, [] { return requestBringToFront("NUVO"); }, delivered),
              1);
    EXPECT_TRUE(delivered);

    // After a second of silence every one of them is let go.
    std::this_thread::sleep_for(1100ms);
    listener->takeBringToFrontRequests();
    for (const int fd : silent) {
        char byte;
        EXPECT_TRUE(readable(fd, 0));
        EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0);  // closed without an answer
        ::close(fd);
    }
}

TEST_F(InstanceChannel, ARequestSentInPiecesIsCountedOnceComplete) {
    auto listener = openListener();
    ASSERT_NE(listener, nullptr);
    const int client = rawConnect(folder_ / kSocketName);
    ASSERT_GE(client, 0);

    ASSERT_EQ(::send(client, "RAI", 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(readable(listener->fd(), kEventDeadlineMs));
    EXPECT_EQ(listener->takeBringToFrontRequests(), 0);
    EXPECT_FALSE(readable(listener->fd(), 0));

    // The rest wakes the listener again, though no new connection arrived.
    ASSERT_EQ(::send(client, "SE\n", 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(readable(listener->fd(), kEventDeadlineMs));
    EXPECT_EQ(listener->takeBringToFrontRequests(), 1);

    char reply[4] = {};
    ASSERT_TRUE(readable(client, kEventDeadlineMs));
    EXPECT_EQ(::recv(client, reply, sizeof reply - 1, 0), 3);
    EXPECT_STREQ(reply, "OK\n");
    ::close(client);
}

TEST_F(InstanceChannel, AnUnknownRequestIsDroppedUnanswered) {
    auto listener = openListener();
    ASSERT_NE(listener, nullptr);
    const int client = rawConnect(folder_ / kSocketName);
    ASSERT_GE(client, 0);
    ASSERT_EQ(::send(client, "QUIT\n", 5, MSG_NOSIGNAL), 5);
    ASSERT_TRUE(readable(listener->fd(), kEventDeadlineMs));
    EXPECT_EQ(listener->takeBringToFrontRequests(), 0);

    char byte;
    ASSERT_TRUE(readable(client, kEventDeadlineMs));
    EXPECT_EQ(::recv(client, &byte, 1, 0), 0);
    ::close(client);
}

TEST_F(InstanceChannel, ASecondListenerForTheSameClassIsRefusedWhileTheFirstLives) {
    auto first = openListener();
    ASSERT_NE(first, nullptr);

    std::string error;
    EXPECT_EQ(InstanceListener::open("NUVO", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(InstanceListener::open("OTHER", nullptr), nullptr);

    // The refused attempt took nothing away from the first.
    bool delivered = false;
    EXPECT_EQ(serveWhile<bool>(
                  *first, [] { return requestBringToFront("NUVO"); }, delivered),
              1);
    EXPECT_TRUE(delivered);

    first.reset();
    EXPECT_FALSE(fs::exists(folder_ / kSocketName));
    EXPECT_FALSE(instanceRunning("NUVO"));
    EXPECT_NE(openListener(), nullptr);
}

TEST_F(InstanceChannel, ASocketLeftByADeadInstanceIsReplaced) {
    ::close(rawBind(folder_ / kSocketName, true));
    ASSERT_TRUE(fs::is_socket(folder_ / kSocketName));
    EXPECT_FALSE(instanceRunning("NUVO"));

    auto listener = openListener();
    ASSERT_NE(listener, nullptr);
    bool running = false;
    serveWhile<bool>(
        *listener, [] { return instanceRunning("NUVO"); }, running);
    EXPECT_TRUE(running);
}

TEST_F(InstanceChannel, ALiveSocketOrAnotherFileInTheWayIsNeverTaken) {
    // Someone answers at the path without holding the lock: still not ours to replace.
    const int foreign = rawBind(folder_ / kSocketName, true);
    std::string error;
    EXPECT_EQ(InstanceListener::open("NUVO", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_socket(folder_ / kSocketName));
    ::close(foreign);
    fs::remove(folder_ / kSocketName);

    std::ofstream(folder_ / kSocketName) << "notes";
    EXPECT_EQ(InstanceListener::open("NUVO", nullptr), nullptr);
    EXPECT_TRUE(fs::is_regular_file(folder_ / kSocketName));
}

TEST_F(InstanceChannel, AClassNameCannotLeadThePathOutOfTheFolder) {
    const std::string names[] = {"../../evil/x", "/etc/passwd", "..", "\x83\x7a\x83\x58/\x83\x67"};
    std::vector<std::unique_ptr<InstanceListener>> listeners;
    for (const std::string& name : names) {
        listeners.push_back(openListener(name));
        ASSERT_NE(listeners.back(), nullptr) << name;
    }

    // Only our own files, all directly inside the folder.
    std::set<std::string> inRoot;
    for (const auto& entry : fs::directory_iterator(root_)) {
        inRoot.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inRoot, std::set<std::string>{"run"});
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        EXPECT_FALSE(entry.is_directory()) << entry.path();
        EXPECT_EQ(entry.path().filename().string().rfind("nuvo-", 0), 0u) << entry.path();
    }

    bool running = false;
    serveWhile<bool>(
        *listeners[0], [] { return instanceRunning("../../evil/x"); }, running);
    EXPECT_TRUE(running);
    EXPECT_FALSE(instanceRunning("evil"));
}

TEST_F(InstanceChannel, AFolderOthersCouldTamperWithIsRefused) {
    const fs::path shared = root_ / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
    const fs::path link = root_ / "link";
    fs::create_directory_symlink(folder_, link);

    const std::string unsafe[] = {shared.string(), link.string(), "relative/run",
                                  (root_ / "missing").string()};
    for (const std::string& folder : unsafe) {
        useFolder(folder);
        std::string error;
        EXPECT_EQ(InstanceListener::open("NUVO", &error), nullptr) << folder;
        EXPECT_FALSE(error.empty()) << folder;
        EXPECT_FALSE(instanceRunning("NUVO")) << folder;
    }
    EXPECT_TRUE(fs::is_empty(shared));
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace platform
