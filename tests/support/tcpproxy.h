// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP port on 127.0.0.1 that passes every connection on to a server's Unix socket, and that
// a test can stall as a network drops silently: the bytes stop, no side hears of it.
class TcpProxy {
public:
    explicit TcpProxy(const QString& serverSocket);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    quint16 port() const { return port_; }

    // The server's answers stop; what the client sends still reaches the server.
    void stallReplies();
    // Nothing passes either way, and connections made meanwhile get no answer.
    void stallAll();
    // The network comes back for new connections. Those stalled so far are cut on the client's
    // side only: the server, as after a partition, still holds their sessions.
    void resume();

private:
    enum class Mode { Flowing, RepliesStalled, AllStalled };
    struct Pair {
        int client = -1;
        int server = -1;
        Mode frozen = Mode::Flowing;  // how this pair is stalled; Flowing: it is not
        bool cut = false;             // the client's side is gone, the server's is left open
    };

    void loop();
    void acceptOne();
    bool pump(int from, int to);
    void closeAll();

    QString serverSocket_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::mutex mutex_;
    Mode mode_ = Mode::Flowing;
    std::vector<Pair> pairs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
