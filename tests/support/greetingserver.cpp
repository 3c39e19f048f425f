// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/greetingserver.h"
#include "tests/support/loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// Bounds how long each poll waits, and so how soon the loop sees stop_ after the destructor sets
// it.
constexpr int pollMilliseconds = 20;

// Capability flags of the protocol's greeting.
constexpr quint32 longPassword = 0x1, foundRows = 0x2, longFlag = 0x4, connectWithDb = 0x8, protocol41 = 0x200,
                  ssl = 0x800, transactions = 0x2000, secureConnection = 0x8000, multiStatements = 0x10000,
                  multiResults = 0x20000, pluginAuth = 0x80000, connectAttributes = 0x100000,
                  lengthEncodedAuthData = 0x200000;

// Writes the low byte first. For example, 0x1234 over 2 bytes gives 0x34 then 0x12.
void appendLittleEndian(QByteArray& to, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

// The listener is bound before the thread starts, so port_ is already set when port() is first
// read.
GreetingServer::GreetingServer(Kind kind) : kind_(kind)
{
    listener_ = listenOnLoopback(port_, "the greeting server");
    thread_ = std::thread([this] { loop(); });
}

// The thread is joined before the listener is closed, so the loop never polls a closed descriptor.
GreetingServer::~GreetingServer()
{
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

QByteArray GreetingServer::received() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// Builds the protocol's initial handshake packet. The capability flags are split into a low and a
// high 16-bit half. The 20-byte scramble is sent as 8 bytes, then 10 reserved zero bytes, then the
// remaining 12. The plugin name tells the client to send its password in clear.
QByteArray GreetingServer::greeting() const
{
    quint32 capabilities = longPassword | foundRows | longFlag | connectWithDb | protocol41 | transactions
                           | secureConnection | multiStatements | multiResults | pluginAuth | connectAttributes
                           | lengthEncodedAuthData;
    if (kind_ == Kind::StallsAfterGreeting)
        capabilities |= ssl;
    const QByteArray scramble("0123456789abcdefghij");
    QByteArray payload;
    payload.append('\x0a');
    payload.append("5.5.5-10.11.6-MariaDB");
    payload.append('\0');
    appendLittleEndian(payload, 7, 4);  // the connection's number
    payload.append(scramble.left(8));
    payload.append('\0');
    appendLittleEndian(payload, capabilities & 0xffff, 2);
    payload.append('\x2d');  // utf8mb4
    appendLittleEndian(payload, 2, 2);  // autocommit
    appendLittleEndian(payload, capabilities >> 16, 2);
    // The auth-data length is the 20-byte scramble plus its closing zero, so 21.
    payload.append(static_cast<char>(scramble.size() + 1));
    payload.append(QByteArray(10, '\0'));
    payload.append(scramble.mid(8));
    payload.append('\0');
    payload.append("mysql_clear_password");
    payload.append('\0');
    QByteArray packet;
    // The packet header is the payload length in 3 bytes followed by the sequence number 0.
    appendLittleEndian(packet, static_cast<quint32>(payload.size()), 3);
    packet.append('\0');  // the packet's sequence number
    packet.append(payload);
    return packet;
}

// A single thread greets each new client at once. It then keeps every byte any client sends, under
// the mutex that received() also takes.
void GreetingServer::loop()
{
    std::vector<int> clients;
    const QByteArray hello = greeting();
    while (!stop_) {
        // The listener is always at index 0, so the clients start at index 1. The list is rebuilt
        // each round from clients.
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const int client : clients)
            watched.push_back({client, POLLIN, 0});
        // On a timeout or an error, the loop goes back to check stop_.
        if (::poll(watched.data(), watched.size(), pollMilliseconds) <= 0)
            continue;
        if (watched[0].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Counted even when sending the greeting fails and the client is closed.
                ++connections_;
                if (::send(client, hello.constData(), hello.size(), MSG_NOSIGNAL) == hello.size())
                    clients.push_back(client);
                else
                    ::close(client);
            }
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            // A result of 0 means the client closed the connection, and a negative result means an
            // error; both fall through to closing.
            const ssize_t got = ::recv(watched[i].fd, buffer, sizeof(buffer), 0);
            if (got > 0) {
                const std::lock_guard<std::mutex> lock(mutex_);
                received_.append(buffer, got);
                // The answer to the greeting is all there is to read: the client is not kept waiting.
                if (kind_ == Kind::StallsAfterGreeting)
                    continue;
            }
            ::close(watched[i].fd);
            // Removed so that the next round no longer polls a closed descriptor.
            std::erase(clients, watched[i].fd);
        }
    }
    // Clients still open when the loop stops are closed here.
    for (const int client : clients)
        ::close(client);
}
