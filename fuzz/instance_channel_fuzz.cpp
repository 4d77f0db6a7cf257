// Any bytes as a message of the channel between running instances: as a request sent to a
// listening instance (in up to three pieces, the listener reading between them), only the
// exact first line "RAISE\n" counts as a request to come to the front, and only it and
// "PING\n" are answered; as the answer of a listener to a second start, only "OK\n" counts as
// delivered. Neither side crashes, touches memory it does not own, or waits for ever.
//
// Input: a byte choosing the side (and where the request is cut into pieces), then the
// message.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_folder.h"
#include "platform/instance_channel.h"

using namespace platform;

namespace {

constexpr std::string_view kListened = "FUZZ";
// A listener of our own making at the socket the channel uses for this class name (its hex
// digits name the file), which answers whatever the input says.
constexpr std::string_view kAnswered = "ANSWER";
constexpr char kAnsweredSocket[] = "nuvo-414e53574552.sock";

std::unique_ptr<InstanceListener> listener;
int answering = -1;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

void sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void request(std::uint8_t choice, std::string_view message) {
    // Through the listener's own socket, as a second start connects.
    const std::string socketPath = nuvo::fuzz::runFolder() + "/nuvo-46555a5a.sock";
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    NUVO_FUZZ_CHECK(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);

    // Up to three pieces, the listener reading after each.
    const std::size_t first = std::min<std::size_t>(message.size(), choice >> 1 & 7);
    const std::size_t second = std::min<std::size_t>(message.size(), first + (choice >> 4 & 7));
    int raises = 0;
    sendAll(client, message.substr(0, first));
    raises += listener->takeBringToFrontRequests();
    sendAll(client, message.substr(first, second - first));
    raises += listener->takeBringToFrontRequests();
    sendAll(client, message.substr(second));
    ::shutdown(client, SHUT_WR);
    raises += listener->takeBringToFrontRequests();

    // The first line of the first few bytes decides; what follows it is never read.
    const std::string_view head = message.substr(0, kMaxInstanceRequest);
    const bool raise = startsWith(head, "RAISE\n");
    const bool answered = raise || startsWith(head, "PING\n");
    NUVO_FUZZ_CHECK(raises == (raise ? 1 : 0));
    const InstanceRequest read = readInstanceRequest(head);
    if (head.find('\n') == std::string_view::npos && head.size() < kMaxInstanceRequest) {
        NUVO_FUZZ_CHECK(read == InstanceRequest::Incomplete);
    } else {
        NUVO_FUZZ_CHECK(read == (raise      ? InstanceRequest::Raise
                       : answered ? InstanceRequest::Ping
                                  : InstanceRequest::Refused));
    }
    char reply[8];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::recv(client, reply + got, sizeof reply - got, 0);
        if (n <= 0 || (got += static_cast<std::size_t>(n)) == sizeof reply) break;
    }
    NUVO_FUZZ_CHECK(std::string_view(reply, got) == (answered ? "OK\n" : ""));
    ::close(client);
}

void answer(std::string_view message) {
    std::thread server([message] {
        pollfd waiting{answering, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1) return;
        const int connection = ::accept4(answering, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        char line[16];
        std::size_t got = 0;
        while (got < sizeof line) {
            const ssize_t n = ::recv(connection, line + got, sizeof line - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (std::string_view(line, got).find('\n') != std::string_view::npos) break;
        }
        sendAll(connection, message);
        ::close(connection);
    });
    const bool delivered = requestBringToFront(kAnswered);
    server.join();
    NUVO_FUZZ_CHECK(delivered == startsWith(message, "OK\n"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string& folder = nuvo::fuzz::makeRunFolder("channel");
    ::setenv("NUVO_RUNTIME_DIR", folder.c_str(), 1);
    std::string error;
    listener = InstanceListener::open(kListened, &error);
    if (!listener) ::_exit(1);
    answering = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::string socketPath = folder + "/" + kAnsweredSocket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::bind(answering, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(answering, 4) != 0)
        ::_exit(1);
    std::atexit([] { listener.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view message(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        answer(message.substr(0, 64));
    } else {
        request(data[0], message.substr(0, 64));
    }
    return 0;
}
