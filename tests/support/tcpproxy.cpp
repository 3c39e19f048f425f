// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/tcpproxy.h"
#include "tests/support/loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Poll timeout for each round of the proxy loop. It bounds how long a new stall, a new connection
// or the destructor's stop request waits before the loop sees it.
constexpr int pollMilliseconds = 20;

// Opens a stream connection to the server's Unix socket. Returns the descriptor, or -1 when the
// connect fails. The path is cut to fit sun_path and always ends in a NUL.
int connectToSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// The listener must exist before the thread starts, because the loop puts it first in every poll
// set.
TcpProxy::TcpProxy(const QString& serverSocket) : serverSocket_(serverSocket)
{
    listener_ = listenOnLoopback(port_, "the proxy");
    thread_ = std::thread([this] { loop(); });
}

// Setting stop_ lets the loop end within one poll timeout. Joining before closeAll keeps the
// thread from using descriptors after they are closed, so closeAll needs no lock.
TcpProxy::~TcpProxy()
{
    stop_ = true;
    thread_.join();
    closeAll();
}

// Only pairs that still flow change. Pairs already fully stalled stay that way, and later
// connections take mode_ in acceptOne.
void TcpProxy::stallReplies()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    mode_ = Mode::RepliesStalled;
    for (Pair& pair : pairs_) {
        if (pair.frozen == Mode::Flowing)
            pair.frozen = Mode::RepliesStalled;
    }
}

void TcpProxy::stallAll()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    mode_ = Mode::AllStalled;
    for (Pair& pair : pairs_)
        pair.frozen = Mode::AllStalled;
}

// Every pair stalled in any way loses its client descriptor. The server descriptor stays open
// until closeAll, and the loop skips cut pairs from then on.
void TcpProxy::resume()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    mode_ = Mode::Flowing;
    for (Pair& pair : pairs_) {
        if (pair.frozen != Mode::Flowing && !pair.cut) {
            ::close(pair.client);
            pair.client = -1;
            pair.cut = true;
        }
    }
}

// Runs with mutex_ held by the loop. If the server cannot be reached in a flowing or
// replies-stalled mode, the client is closed at once and no pair is kept.
void TcpProxy::acceptOne()
{
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    Pair pair;
    pair.client = client;
    pair.frozen = mode_;
    // A connection made while everything is stalled never reaches the server.
    if (mode_ != Mode::AllStalled)
        pair.server = connectToSocket(serverSocket_);
    if (mode_ != Mode::AllStalled && pair.server < 0) {
        ::close(client);
        return;
    }
    pairs_.push_back(pair);
}

// Moves one read's worth of bytes. A read of 0 (end of stream) or an error returns false. Writes
// repeat over partial results: a read of 100 bytes written as 60 and then 40 returns true.
bool TcpProxy::pump(int from, int to)
{
    char buffer[16384];
    const ssize_t read = ::read(from, buffer, sizeof(buffer));
    if (read <= 0)
        return false;
    ssize_t written = 0;
    while (written < read) {
        const ssize_t now = ::write(to, buffer + written, static_cast<size_t>(read - written));
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

void TcpProxy::loop()
{
    while (!stop_) {
        // Both vectors are rebuilt each round under the lock and run in parallel. Entry 0 is the
        // listener, and its placeholder pair index is never used.
        std::vector<pollfd> watched;
        std::vector<std::pair<size_t, bool>> whose;  // pair index, true: the client's side
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            watched.push_back({listener_, POLLIN, 0});
            whose.emplace_back(0, false);
            for (size_t i = 0; i < pairs_.size(); ++i) {
                const Pair& pair = pairs_[i];
                if (pair.cut || pair.frozen == Mode::AllStalled)
                    continue;
                watched.push_back({pair.client, POLLIN, 0});
                whose.emplace_back(i, true);
                // A replies-stalled pair is watched only on the client side. The server's bytes
                // stay unread in its socket, so neither end sees a close.
                if (pair.frozen == Mode::Flowing) {
                    watched.push_back({pair.server, POLLIN, 0});
                    whose.emplace_back(i, false);
                }
            }
        }
        if (::poll(watched.data(), watched.size(), pollMilliseconds) <= 0)
            continue;
        // The lock is held through every pump, so a stall call waits for this round to finish.
        // Indices in whose stay valid because acceptOne only appends to pairs_.
        const std::lock_guard<std::mutex> lock(mutex_);
        if (watched[0].revents & POLLIN)
            acceptOne();
        for (size_t w = 1; w < watched.size(); ++w) {
            if (!(watched[w].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Pair& pair = pairs_[whose[w].first];
            // Skips pairs cut during this round and pairs made while fully stalled, whose server
            // is -1.
            if (pair.cut || pair.client < 0 || pair.server < 0)
                continue;
            const bool fromClient = whose[w].second;
            if (fromClient && pair.frozen == Mode::AllStalled)
                continue;
            if (!fromClient && pair.frozen != Mode::Flowing)
                continue;
            if (!pump(fromClient ? pair.client : pair.server, fromClient ? pair.server : pair.client)) {
                // One side closed: the other hears of it, as over a working network.
                ::close(pair.client);
                ::close(pair.server);
                pair.client = pair.server = -1;
                pair.cut = true;
            }
        }
    }
}

// Closes whatever each pair still holds, including server sides left open by resume, and then the
// listener.
void TcpProxy::closeAll()
{
    for (Pair& pair : pairs_) {
        if (pair.client >= 0)
            ::close(pair.client);
        if (pair.server >= 0)
            ::close(pair.server);
    }
    pairs_.clear();
    ::close(listener_);
}
