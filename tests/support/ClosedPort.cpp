/*
 * Binds a loopback socket once and hands out its port number on every later call.
 */
#include "support/ClosedPort.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>

namespace testsupport {

int closedPort() {
    // A function-local static is set up once even with several threads calling; if the lambda
    // throws, the next call tries again.
    static const int port = [] {
        // Never closed: the port stays this process's until it ends.
        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free one, which getsockname then reads back.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        sockaddr* generic = reinterpret_cast<sockaddr*>(&address);
        if (sock < 0 || ::bind(sock, generic, length) != 0 || ::getsockname(sock, generic, &length) != 0)
            throw std::runtime_error("closedPort: no port to keep");
        return static_cast<int>(ntohs(address.sin_port));
    }();
    return port;
}

}  // namespace testsupport
