#include "platform/temporary_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// Fixed storage: the handler may only read what is already there and call unlink.
enum : int { kFree, kFilling, kUsed };
struct Entry {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
constexpr int kEntries = 16;
Entry entries[kEntries];

// The signals whose default action ends the process and that a writer may meet.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM};

void onSignal(int signal) {
    for (Entry& e : entries) {
        if (e.state.load() == kUsed) ::unlink(e.path);
    }
    // Then die of the signal as the process would have, so the caller sees why it ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installOnce() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (int s : kSignals) sigaddset(&action.sa_mask, s);
        for (int s : kSignals) {
            struct sigaction previous {};
            // A signal ignored (nohup, a report writing into pipes) or handled by the program
            // itself stays so.
            if (::sigaction(s, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
            ::sigaction(s, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

}  // namespace

int registerTemporary(const char* path) noexcept {
    if (path == nullptr) return -1;
    const std::size_t n = std::strlen(path);
    if (n >= PATH_MAX) return -1;
    installOnce();
    for (int i = 0; i < kEntries; ++i) {
        Entry& e = entries[i];
        int expected = kFree;
        if (!e.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(e.path, path, n + 1);
        e.state.store(kUsed);
        return i;
    }
    return -1;
}

void forgetTemporary(int slot) noexcept {
    if (slot >= 0 && slot < kEntries) entries[slot].state.store(kFree);
}

}  // namespace platform
