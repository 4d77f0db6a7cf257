#include "report/interrupt_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace nuvo::report {
namespace {

// Fixed storage: the handler may only read what is already there and call unlink and rmdir.
struct Entry {
    std::atomic<bool> used{false};
    char file[PATH_MAX];
    char folder[PATH_MAX];
};
constexpr int kEntries = 8;
Entry entries[kEntries];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void onInterrupt(int signal) {
    for (Entry& e : entries) {
        if (!e.used.load()) continue;
        ::unlink(e.file);
        if (e.folder[0] != '\0') ::rmdir(e.folder);
    }
    // Then die of the signal as the report would have, so the caller sees why it ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installOnce() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (int s : kSignals) sigaddset(&action.sa_mask, s);
        for (int s : kSignals) {
            struct sigaction previous {};
            // A signal the caller chose to ignore (nohup) stays ignored.
            if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
            ::sigaction(s, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

bool copyName(char (&to)[PATH_MAX], const char* from) {
    if (from == nullptr) {
        to[0] = '\0';
        return true;
    }
    const std::size_t n = std::strlen(from);
    if (n >= sizeof to) return false;
    std::memcpy(to, from, n + 1);
    return true;
}

}  // namespace

int removeOnInterrupt(const char* file, const char* folder) noexcept {
    installOnce();
    for (int i = 0; i < kEntries; ++i) {
        Entry& e = entries[i];
        if (e.used.load()) continue;
        if (!copyName(e.file, file) || !copyName(e.folder, folder)) return -1;
        e.used.store(true);
        return i;
    }
    return -1;
}

void forgetCleanup(int slot) noexcept {
    if (slot >= 0 && slot < kEntries) entries[slot].used.store(false);
}

}  // namespace nuvo::report
