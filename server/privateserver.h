// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class LocalServer;

// The program's own server, driven from a thread of its own so that no screen waits for it:
// it starts while the splash shows, is started again when it has died, and stops at the end.
// The thread lives as long as this object: the server is told to stop when that thread ends,
// so it never outlives the program.
class PrivateServer : public QObject {
    Q_OBJECT
public:
    explicit PrivateServer(const QString& baseDir, QObject* parent = nullptr);
    ~PrivateServer() override;

    // Starts (or adopts) the server and returns at once; ready() or failed() follows.
    void startInBackground();

    // Blocks until the server answers again, starting it anew if it died. False (with the
    // reason in Spanish) when it cannot be started.
    bool revive(QString& why);

    // Blocks until the server this object started has stopped.
    void stop();

Q_SIGNALS:
    void ready();
    void failed(const QString& message);

private:
    // Runs the work on the server's thread and waits for it.
    template <typename Work>
    void onServerThread(Work work);

    QThread thread_;
    std::unique_ptr<QObject> context_;  // lives on thread_: the target of the work sent there
    std::unique_ptr<LocalServer> server_;  // created, used and destroyed on thread_ only
};
