#include "platform/instance_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kRaise = "RAISE\n";
constexpr std::string_view kPing = "PING\n";
constexpr std::string_view kReply = "OK\n";

// How long a listener waits for a request to arrive whole: a request is a few bytes sent at
// once, so only a peer that means to hold the listener takes longer.
constexpr auto kPatience = std::chrono::seconds(1);
// How long a client waits to deliver its request and have the answer. The running instance
// answers from its event loop, which a busy machine may keep from running for a while.
constexpr auto kClientPatience = std::chrono::seconds(5);
// Connections still being read; more than this means someone floods us, and the oldest go.
constexpr std::size_t kMaxPending = 8;
// Accepts per call, so a flood cannot keep the caller's thread; the rest wait for the next call.
constexpr int kMaxAcceptsPerCall = 32;

void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

void closeQuietly(int fd) {
    if (fd >= 0) ::close(fd);  // not retried on EINTR: on Linux the descriptor is gone anyway
}

// A folder where our sockets cannot be replaced or watched by another user: a real directory
// (not a symlink), ours, and writable by nobody else. The fallback under /tmp must be exactly
// 0700, since anyone could have made it first.
bool isPrivateFolder(const std::string& path, bool exactly0700, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        setError(error, errnoText("cannot inspect", path));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        setError(error, path + " is not a directory");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        setError(error, path + " belongs to another user");
        return false;
    }
    const mode_t mode = st.st_mode & 0777;
    if (exactly0700 ? mode != 0700 : (mode & 022) != 0) {
        setError(error, path + " is open to other users");
        return false;
    }
    return true;
}

}  // namespace

std::string fallbackRuntimeFolder(std::string* error) {
    const std::string path = "/tmp/nuvo-" + std::to_string(::geteuid());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        setError(error, errnoText("cannot create", path));
        return {};
    }
    return isPrivateFolder(path, true, error) ? path : std::string();
}

namespace {

std::optional<std::string> runtimeFolder(bool create, std::string* error) {
    if (const char* forced = std::getenv("NUVO_RUNTIME_DIR"); forced != nullptr && *forced) {
        // Chosen on purpose, so it is refused rather than silently replaced when unsafe.
        const std::string path = forced;
        if (path.front() != '/') {
            setError(error, "NUVO_RUNTIME_DIR is not an absolute path");
            return std::nullopt;
        }
        if (!isPrivateFolder(path, false, error)) return std::nullopt;
        return path;
    }
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg == '/') {
        if (isPrivateFolder(xdg, false, nullptr)) return std::string(xdg);
    }
    if (!create) {
        const std::string path = "/tmp/nuvo-" + std::to_string(::geteuid());
        if (!isPrivateFolder(path, true, error)) return std::nullopt;
        return path;
    }
    std::string path = fallbackRuntimeFolder(error);
    if (path.empty()) return std::nullopt;
    return path;
}

// The class name is hex-encoded, so no byte of it ("/", "..", NUL, Shift-JIS) reaches the path.
std::string fileName(std::string_view className, const char* suffix) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "nuvo-";
    for (const char c : className) {
        const auto byte = static_cast<unsigned char>(c);
        name += kHex[byte >> 4];
        name += kHex[byte & 0x0F];
    }
    return name + suffix;
}

struct Paths {
    std::string socket;
    std::string lock;
};

std::optional<Paths> channelPaths(std::string_view className, bool create, std::string* error) {
    const std::optional<std::string> folder = runtimeFolder(create, error);
    if (!folder) return std::nullopt;
    Paths paths{*folder + "/" + fileName(className, ".sock"),
                *folder + "/" + fileName(className, ".lock")};
    if (paths.socket.size() >= sizeof(sockaddr_un::sun_path)) {
        setError(error, "socket path too long: " + paths.socket);
        return std::nullopt;
    }
    return paths;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);  // length checked before
    return address;
}

int newSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// A connected socket, or -1 with errno telling why. Non-blocking, so a full backlog fails at
// once (EAGAIN) instead of hanging the second start.
int connectTo(const std::string& path) {
    const int fd = newSocket();
    if (fd < 0) return -1;
    const sockaddr_un address = addressOf(path);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int saved = errno;
        closeQuietly(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

bool peerIsOurUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == ::geteuid();
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on fd until the deadline; false on timeout or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool awaitReply(int fd, Clock::time_point deadline) {
    char reply[kReply.size()];
    std::size_t used = 0;
    while (used < sizeof reply) {
        const ssize_t got = ::recv(fd, reply + used, sizeof reply - used, 0);
        if (got > 0) {
            used += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN, deadline)) return false;
        } else {
            return false;  // closed or failed before answering
        }
    }
    return std::string_view(reply, used) == kReply;
}

// A connection to the announcing process of this user, or -1.
int connectToInstance(std::string_view className) {
    const std::optional<Paths> paths = channelPaths(className, false, nullptr);
    if (!paths) return -1;
    const int fd = connectTo(paths->socket);
    if (fd < 0) return -1;
    if (!peerIsOurUser(fd)) {
        closeQuietly(fd);
        return -1;
    }
    return fd;
}

}  // namespace

InstanceRequest readInstanceRequest(std::string_view received) noexcept {
    const std::size_t end = received.find('\n');
    if (end == std::string_view::npos) {
        // Longer than any request can be, and still no end of line.
        return received.size() < kMaxInstanceRequest ? InstanceRequest::Incomplete : InstanceRequest::Refused;
    }
    const std::string_view request = received.substr(0, end + 1);
    if (request == kRaise) return InstanceRequest::Raise;
    return request == kPing ? InstanceRequest::Ping : InstanceRequest::Refused;
}

std::unique_ptr<InstanceListener> InstanceListener::open(std::string_view className,
                                                         std::string* error) {
    const std::optional<Paths> paths = channelPaths(className, true, error);
    if (!paths) return nullptr;

    std::unique_ptr<InstanceListener> listener(new InstanceListener());
    InstanceListener& self = *listener;

    self.lock_ = ::open(paths->lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (self.lock_ < 0) {
        setError(error, errnoText("cannot open", paths->lock));
        return nullptr;
    }
    int locked;
    do {
        locked = ::flock(self.lock_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        setError(error, errno == EWOULDBLOCK ? "another instance is running"
                                             : errnoText("cannot lock", paths->lock));
        return nullptr;
    }

    // Even with the lock ours, a live socket means someone answers there: never steal it.
    if (const int probe = connectTo(paths->socket); probe >= 0) {
        closeQuietly(probe);
        setError(error, "another instance is running");
        return nullptr;
    }
    if (errno == ECONNREFUSED) {
        // Left behind by an instance that died; only a socket is ours to remove.
        struct stat st {};
        if (::lstat(paths->socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
            setError(error, paths->socket + " is in the way and is not a socket");
            return nullptr;
        }
        if (::unlink(paths->socket.c_str()) != 0 && errno != ENOENT) {
            setError(error, errnoText("cannot remove", paths->socket));
            return nullptr;
        }
    } else if (errno != ENOENT) {
        setError(error, errnoText("cannot probe", paths->socket));
        return nullptr;
    }

    self.listen_ = newSocket();
    if (self.listen_ < 0) {
        setError(error, errnoText("cannot create a socket for", paths->socket));
        return nullptr;
    }
    const sockaddr_un address = addressOf(paths->socket);
    if (::bind(self.listen_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        setError(error, errnoText("cannot bind", paths->socket));
        return nullptr;
    }
    self.path_ = paths->socket;  // from here on the destructor removes it
    if (::listen(self.listen_, 16) != 0) {
        setError(error, errnoText("cannot listen on", paths->socket));
        return nullptr;
    }

    self.poll_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = self.listen_;
    if (self.poll_ < 0 || ::epoll_ctl(self.poll_, EPOLL_CTL_ADD, self.listen_, &event) != 0) {
        setError(error, errnoText("cannot watch", paths->socket));
        return nullptr;
    }
    return listener;
}

InstanceListener::~InstanceListener() {
    while (!pending_.empty()) drop(pending_.size() - 1);
    closeQuietly(poll_);
    if (!path_.empty()) ::unlink(path_.c_str());
    closeQuietly(listen_);
    closeQuietly(lock_);  // the lock file stays: removing it would race a start that opened it
}

int InstanceListener::fd() const {
    return poll_;
}

void InstanceListener::drop(std::size_t index) {
    const int fd = pending_[index].fd;
    ::epoll_ctl(poll_, EPOLL_CTL_DEL, fd, nullptr);
    closeQuietly(fd);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
}

void InstanceListener::acceptWaiting(Clock::time_point now) {
    for (int accepted = 0; accepted < kMaxAcceptsPerCall; ++accepted) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: nothing more waits; anything else: try again next time
        }
        if (!peerIsOurUser(fd)) {
            closeQuietly(fd);
            continue;
        }
        if (pending_.size() >= kMaxPending) drop(0);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (::epoll_ctl(poll_, EPOLL_CTL_ADD, fd, &event) != 0) {
            closeQuietly(fd);
            continue;
        }
        pending_.push_back(Pending{fd, now + kPatience, {}, 0});
    }
}

int InstanceListener::takeBringToFrontRequests() {
    const Clock::time_point now = Clock::now();
    acceptWaiting(now);

    int raises = 0;
    for (std::size_t i = 0; i < pending_.size();) {
        Pending& connection = pending_[i];
        enum class Outcome { Waiting, Answer, Drop } outcome = Outcome::Waiting;
        for (;;) {
            const ssize_t got = ::recv(connection.fd, connection.request + connection.used,
                                       sizeof connection.request - connection.used, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (got <= 0) {
                outcome = Outcome::Drop;  // closed or failed before a whole request
                break;
            }
            connection.used += static_cast<std::size_t>(got);
            const InstanceRequest request =
                readInstanceRequest(std::string_view(connection.request, connection.used));
            if (request == InstanceRequest::Incomplete) continue;
            if (request == InstanceRequest::Raise) ++raises;
            outcome = request == InstanceRequest::Refused ? Outcome::Drop : Outcome::Answer;
            break;
        }
        if (outcome == Outcome::Waiting && now < connection.deadline) {
            ++i;
            continue;
        }
        if (outcome == Outcome::Answer) {
            // The client may have given up already; MSG_NOSIGNAL keeps that from killing us.
            ::send(connection.fd, kReply.data(), kReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        drop(i);
    }
    return raises;
}

bool instanceRunning(std::string_view className) {
    const int fd = connectToInstance(className);
    if (fd < 0) return false;
    // Says who we are to a listener that reads it; the answer is not needed to know it lives.
    sendAll(fd, kPing, Clock::now() + kClientPatience);
    closeQuietly(fd);
    return true;
}

bool requestBringToFront(std::string_view className) {
    const int fd = connectToInstance(className);
    if (fd < 0) return false;
    const Clock::time_point deadline = Clock::now() + kClientPatience;
    const bool delivered = sendAll(fd, kRaise, deadline) && awaitReply(fd, deadline);
    closeQuietly(fd);
    return delivered;
}

}  // namespace platform
