/*
 * Relays bytes between pairs of sockets on one thread, which the constructor starts and the
 * destructor joins. The thread sleeps in poll until a socket or the wake pipe stirs, then passes
 * on one chunk for each ready end. Tests change the settings from their own thread under the
 * mutex, and the loop reads them anew for each chunk, so a change also reaches open connections,
 * except for the target port, which is read when a client is accepted. What happened is told back
 * through atomics.
 */
#include "service/support/CuttingProxy.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

namespace servicetest {

namespace {

// Call it directly after the failed call, before anything else can overwrite errno.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// False when the other end is gone.
bool sendAll(int socket, const char* data, std::size_t size) {
    // One send may take only part of the data, so the rest is offered again. A size of zero sends
    // nothing and returns true, which keeps a connection open once its budget is spent.
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // whole test process.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

// A plain pair of descriptors without a destructor, so it can be copied into and moved within the
// vector; whoever drops a link has to call close() first.
struct CuttingProxy::Link {
    int client = -1;
    int upstream = -1;
    bool held = false;  // the client is read no more

    // Setting both ends to -1 makes a second call harmless and marks the link for removal in
    // run().
    void close() {
        for (int* end : {&client, &upstream}) {
            if (*end >= 0) ::close(*end);
            *end = -1;
        }
    }
};

CuttingProxy::CuttingProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) fail("pipe");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) fail("socket");
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("bind");
    if (::listen(listener_, 16) != 0) fail("listen");
    socklen_t size = sizeof address;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) fail("getsockname");
    port_ = ntohs(address.sin_port);
    // Started last, since run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

CuttingProxy::~CuttingProxy() {
    // Set before the byte is written, so that the loop finds it once woken. Without the byte, poll
    // could wait forever and the join with it.
    stopping_ = true;
    const char wake = 0;
    (void)!::write(wake_[1], &wake, 1);
    // The thread must be gone before its descriptors are closed.
    thread_.join();
    for (const int fd : {listener_, wake_[0], wake_[1]}) ::close(fd);
}

void CuttingProxy::retarget(int upstreamPort) {
    const std::lock_guard lock(mutex_);
    upstreamPort_ = upstreamPort;
}

void CuttingProxy::holdAfter(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    budget_ = bytes;
}

void CuttingProxy::dropAnswers() {
    const std::lock_guard lock(mutex_);
    dropping_ = true;
}

void CuttingProxy::relayAll() {
    const std::lock_guard lock(mutex_);
    // A link that is already held stays held; lifting the budget frees only the others.
    budget_.reset();
    dropping_ = false;
}

void CuttingProxy::run() {
    std::vector<Link> links;
    std::vector<char> buffer(64 * 1024);
    while (!stopping_) {
        // Rebuilt every round: the pipe is entry 0, the listener entry 1, and link i has its
        // client at 2 + 2i and its upstream at 3 + 2i.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Link& link : links) {
            // poll skips a negative descriptor, so a held client keeps its entry and the indices
            // stay aligned.
            watched.push_back({link.held ? -1 : link.client, POLLIN, 0});
            watched.push_back({link.upstream, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < links.size(); ++i) {
            Link& link = links[i];
            const short fromClient = watched[2 + 2 * i].revents;
            const short fromUpstream = watched[3 + 2 * i].revents;
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t got = ::recv(link.client, buffer.data(), buffer.size(), 0);
                std::size_t passed = got > 0 ? static_cast<std::size_t>(got) : 0;
                {
                    const std::lock_guard lock(mutex_);
                    // With 1000 bytes left, a chunk of 1500 passes 1000 and holds the link. A
                    // chunk of exactly 1000 passes whole, and the next byte causes the hold.
                    if (budget_ && passed > 0) {
                        if (passed > *budget_) {
                            passed = *budget_;
                            link.held = true;
                            holding_ = true;
                        }
                        *budget_ -= passed;
                    }
                }
                if (got <= 0 || !sendAll(link.upstream, buffer.data(), passed)) link.close();
            }
            // The client's half above may just have closed this link.
            if (link.upstream >= 0 && (fromUpstream & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t got = ::recv(link.upstream, buffer.data(), buffer.size(), 0);
                bool drop = false;
                if (got > 0) {
                    const std::lock_guard lock(mutex_);
                    drop = dropping_;
                }
                if (drop) ++answersDropped_;
                if (got <= 0 || drop) {
                    link.close();
                } else {
                    relayedToClients_ += static_cast<std::size_t>(got);
                    if (!sendAll(link.client, buffer.data(), static_cast<std::size_t>(got))) link.close();
                }
            }
        }
        // Links are removed and added only after the loop, because its indices refer to the
        // entries polled this round.
        std::erase_if(links, [](const Link& link) { return link.client < 0; });
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Link link{client, ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
                int target = 0;
                {
                    const std::lock_guard lock(mutex_);
                    target = upstreamPort_;
                }
                const sockaddr_in address = loopback(target);
                // A service that is down refuses at once on the loopback: the client sees it so.
                if (link.upstream < 0 ||
                    ::connect(link.upstream, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                    link.close();
                else
                    links.push_back(link);  // watched from the next round
            }
        }
    }
    for (Link& link : links) link.close();
}

}  // namespace servicetest
