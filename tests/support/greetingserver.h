// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

// A server of the test's own on 127.0.0.1 that greets every client as a MariaDB server does and
// then only listens, keeping every byte the clients send: what a host that pretends to be the
// database server, or one that strips TLS on the way, would get to read.
class GreetingServer {
public:
    enum class Kind {
        // Offers no TLS and asks for the password in clear (mysql_clear_password).
        ClearTextOnly,
        // Offers TLS, then never answers again: a network that stalls during the handshake.
        StallsAfterGreeting,
    };

    explicit GreetingServer(Kind kind);
    ~GreetingServer();
    GreetingServer(const GreetingServer&) = delete;
    GreetingServer& operator=(const GreetingServer&) = delete;

    quint16 port() const { return port_; }
    // Everything the clients sent so far, connection after connection.
    QByteArray received() const;
    // How many clients connected so far.
    int connections() const { return connections_; }

private:
    void loop();
    QByteArray greeting() const;

    Kind kind_;
    int listener_ = -1;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    QByteArray received_;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
