// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/xsession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// Runs a tool against the given display and returns its standard output. The result is empty if
// the tool does not finish within 5 s. The exit code is not looked at.
QString run(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Asks the process to end and kills it if it is still running 5 s later.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

// The window manager is stopped while its display still exists, then the server.
XSession::~XSession()
{
    stop(windowManager_);
    stop(server_);
}

bool XSession::start()
{
    // A missing tool fails the start with a reason naming that tool.
    for (const char* program : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            reason_ = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return false;
        }
    }
    // The server picks a free display itself and writes its number on the descriptor given.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
                                            QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QDeadlineTimer deadline(20000);
    QByteArray number;
    // Reads until a full line arrives or 20 s pass. For example, an output of "99\n" gives the
    // display ":99".
    while (!number.contains('\n') && server_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        number += server_.readAllStandardOutput();
    if (!number.contains('\n')) {
        reason_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        stop(server_);
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    windowManager_.setProcessEnvironment(environment);
    windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // If openbox fails here, the server keeps running until the destructor stops it.
    if (!windowManager_.waitForStarted(10000)) {
        reason_ = QStringLiteral("openbox did not start");
        return false;
    }
    // The window manager announces itself on the root window once it manages windows.
    QDeadlineTimer ready(20000);
    // Polls every 20 ms. It gives up after 20 s, or sooner if openbox has exited.
    while (!windowManagerRunning()) {
        if (ready.hasExpired() || windowManager_.state() == QProcess::NotRunning) {
            reason_ = QStringLiteral("openbox did not take over the display");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool XSession::windowManagerRunning() const
{
    // Reports true once the root window carries the property that names a window id.
    return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, display_)
        .contains(QStringLiteral("window id"));
}

// Parses xwininfo's text output. If any of the four fields is missing, including when xwininfo
// failed and gave no output, the result is nullopt.
std::optional<QRect> XSession::geometryOf(quintptr window) const
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, display_);
    auto field = [&](const char* name) -> std::optional<int> {
        // The pattern allows a minus sign, since absolute positions can be negative for windows
        // placed off screen.
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)"));
        const QRegularExpressionMatch match = pattern.match(info);
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto width = field("Width");
    const auto height = field("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}
