// A per-user channel between running instances of the program.
//
// The old platform let a second start find the first one's main window by its class name and
// bring it to the front across processes. Here the first instance listens on a Unix-domain
// socket in the user's runtime folder, named after the class name; a second start connects to
// it and asks it to come to the front.
//
// The folder is $NUVO_RUNTIME_DIR if set (used by tests), else $XDG_RUNTIME_DIR if it is
// absolute, owned by the user and writable by nobody else, else /tmp/nuvo-<uid> (created 0700,
// refused unless it is a real directory owned by the user with mode 0700). The class name is
// hex-encoded into the file names ("NUVO" listens on nuvo-4e55564f.sock, locked by
// nuvo-4e55564f.lock), so no byte of it can reach the path.
//
// Protocol: a client sends one line, "RAISE\n" or "PING\n"; the listener answers "OK\n" once it
// has counted the request. Only connections from the same uid are served.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The longest request a listener reads: "RAISE\n" and a little room. A connection that sends
// this much without a line end is dropped.
inline constexpr std::size_t kMaxInstanceRequest = 8;

// What the bytes a connection has sent so far ask for: nothing yet, to come to the front,
// whether the listener lives, or nothing it answers (another first line, or kMaxInstanceRequest bytes
// without a line end). Only the first line counts; what follows it is never read.
enum class InstanceRequest { Incomplete, Raise, Ping, Refused };
InstanceRequest readInstanceRequest(std::string_view received) noexcept;

// Announces "this process runs a main window of className" while it lives.
class InstanceListener {
  public:
    // Nullptr (and a reason in *error, if given) when another live instance already announces
    // the class or the socket cannot be made. A socket left behind by a dead instance is
    // replaced.
    static std::unique_ptr<InstanceListener> open(std::string_view className, std::string* error);

    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;
    ~InstanceListener();  // stops announcing: closes and unlinks its socket

    // Readable when a request waits; for poll() or a socket notifier. It is an epoll set of the
    // listening socket and of connections still being read, so it also wakes the caller when
    // a slow client's request arrives.
    int fd() const;

    // Accepts the waiting connections and reads what they sent, without blocking, and answers
    // each whole request; returns how many asked to come to the front. A connection whose
    // request is not complete yet is kept (at most a few) and dropped at the first call after
    // it has been silent for a second, so a client that sends nothing holds no thread.
    int takeBringToFrontRequests();

  private:
    struct Pending {
        int fd;
        std::chrono::steady_clock::time_point deadline;
        char request[kMaxInstanceRequest];
        std::size_t used;
    };

    InstanceListener() = default;
    void acceptWaiting(std::chrono::steady_clock::time_point now);
    void drop(std::size_t index);

    int poll_ = -1;
    int listen_ = -1;
    int lock_ = -1;  // held while we announce, so two starts cannot both replace a stale socket
    std::string path_;
    std::vector<Pending> pending_;
};

// True when another process of this user announces className.
bool instanceRunning(std::string_view className);

// True when the announcing process received the request and acknowledged it.
bool requestBringToFront(std::string_view className);

// The folder that stands in for the user's runtime folder where that is missing or unsafe:
// /tmp/nuvo-<uid>, made 0700 when missing, and refused unless it is a real directory of the
// user's with mode 0700. Empty, with a reason in *error if given, when it cannot be had.
std::string fallbackRuntimeFolder(std::string* error);

}  // namespace platform
