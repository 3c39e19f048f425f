// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

int listenOnLoopback(std::uint16_t& port, const char* who)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zero-filled, so sin_port is 0 and bind lets the system pick a free port, which getsockname
    // then writes back into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A failed bind, listen or getsockname leaves an open descriptor that is closed before
        // throwing.
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error(std::string(who) + " cannot listen");
    }
    port = ntohs(address.sin_port);
    return listener;
}
