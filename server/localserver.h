// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The program's own MariaDB server: a data directory, a Unix socket and no TCP port, all in a
// folder that only this account can enter; inside the server only this account gets in.
// The first start creates the data directory and loads the schema; later starts reuse it.
// A server already answering on the socket is used as it is and left running.
// Every call blocks until it is done; PrivateServer runs them away from the screens.
class LocalServer {
public:
    enum class Lifetime {
        WithProgram,  // the server goes down when this program ends, even when it crashes
        Detached      // the server outlives this process (the test fixture)
    };

    explicit LocalServer(const QString& baseDir, Lifetime lifetime = Lifetime::WithProgram);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Extra mariadbd options, such as relaxed flushing for tests.
    void setExtraOptions(const QStringList& options) { extraOptions_ = options; }

    // Starts (or adopts) the server and waits until it answers. On failure returns false
    // and sets errorMessage() to a Spanish text for the operator.
    bool start();

    // Starts the server again when it no longer answers (it was killed or crashed).
    bool revive();

    // Stops the server if this object started it.
    void stop();

    // Stops whatever server runs on this data directory, started by whom it may be.
    bool stopAny();

    QString socketPath() const;
    QString dataDir() const;
    QString logPath() const;
    QString pidPath() const;
    // The one folder where the server may read or write files (secure_file_priv).
    QString fileExchangeDir() const;
    bool startedHere() const { return startedHere_; }
    QString errorMessage() const { return errorMessage_; }

    static bool answers(const QString& socketPath);

private:
    bool initialise();
    bool bootstrap(const QString& mariadbd, const QString& scriptsFolder);
    bool installWithScript();
    bool runSetUp(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    bool launch();
    bool waitUntilReady(qint64 pid);
    bool prepareAccounts(bool firstStart);
    QString diagnose(const QString& what, qint64 logStart) const;
    QString firstLoggedError(qint64 logStart) const;
    void removeLeftovers();
    qint64 pidFromFile() const;
    QStringList userOption() const;
    bool fail(const QString& what);

    QString baseDir_;
    Lifetime lifetime_;
    QStringList extraOptions_;
    QProcess process_;
    qint64 detachedPid_ = 0;
    qint64 logStart_ = 0;
    bool startedHere_ = false;
    QString errorMessage_;
};
