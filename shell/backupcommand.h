// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QProcess;
class QWidget;

// The "Back-Up" command of the main menu: tells the operator what is about to happen, starts the
// backup script and lets the operator go on working; when the script ends, says where the copy
// went or why it failed, in the words of the script's log line. One copy at a time: a second
// press while one runs is told so. Leaving the program waits for a copy that runs.
class BackupCommand : public QObject {
    Q_OBJECT
public:
    static const QString announcement;
    static const QString alreadyRunning;
    static const QString waitingToLeave;

    // Messages are shown over parent.
    explicit BackupCommand(QWidget* parent = nullptr);
    ~BackupCommand() override;

    // Returns false when the script could not be started (the error report was shown then) or
    // a copy is still running.
    bool run(const QString& scriptPath);
    bool running() const;
    // Tells the operator, then waits for the copy that runs (if any) and shows its outcome.
    void waitForEnd();

Q_SIGNALS:
    // The outcome was shown.
    void finished(bool succeeded);

private:
    void ended();

    QWidget* parent_;
    std::unique_ptr<QProcess> process_;
};
