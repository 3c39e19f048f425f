// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/socketgreeting.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket descriptor closed when it goes out of scope.
class Descriptor {
public:
    // Takes ownership of the descriptor. A failed socket() gives -1, which the destructor leaves
    // alone.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool waitFor(int fd, short events, int ms)
{
    pollfd entry{fd, events, 0};
    int ready = 0;
    do {
        // A signal that interrupts poll restarts it with the whole wait again, so the total wait
        // can run longer than ms.
        ready = ::poll(&entry, 1, ms);
    } while (ready < 0 && errno == EINTR);
    // True only when a requested event arrived. A timeout gives 0 and an error gives -1; both
    // yield false.
    return ready > 0 && (entry.revents & events);
}

} // namespace

namespace SocketGreeting {

bool received(const QString& socketPath, int connectMs, int greetingMs)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating NUL. The zero-initialised address supplies it,
    // because memcpy copies only the path's bytes.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    // On a non-blocking socket, connect may report that it is still in progress. The code then
    // waits for it to become writable and reads SO_ERROR to learn whether the connection really
    // succeeded.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return false;
        int failure = 0;
        socklen_t length = sizeof failure;
        if (!waitFor(socket.get(), POLLOUT, connectMs)
            || ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &failure, &length) != 0 || failure != 0)
            return false;
    }
    if (!waitFor(socket.get(), POLLIN, greetingMs))
        return false;
    char first = 0;
    // MSG_PEEK leaves the byte in place; only its presence matters. A return of 0 means the server
    // hung up without a greeting.
    return ::recv(socket.get(), &first, 1, MSG_PEEK) > 0;
}

} // namespace SocketGreeting
