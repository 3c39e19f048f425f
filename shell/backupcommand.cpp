// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/backupcommand.h"

#include "backup/backupoutcome.h"
#include "toolkit/errorreport.h"
#include "toolkit/msgbox.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace {

// The numbers the operator's report shows for a script that is missing or cannot be run.
constexpr int fileNotFound = 53;
constexpr int cannotRun = 75;

} // namespace

const QString BackupCommand::announcement = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma será "
    "guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo se "
    "guardará la copia en el disco rígido de la computadora.");
const QString BackupCommand::alreadyRunning =
    QStringLiteral("Ya se está haciendo una copia de respaldo. Cuando termine se le avisará.");
const QString BackupCommand::waitingToLeave = QStringLiteral(
    "Se está haciendo una copia de respaldo. El programa se cerrará cuando termine.");

BackupCommand::BackupCommand(QWidget* parent) : QObject(parent), parent_(parent)
{
}

BackupCommand::~BackupCommand()
{
    // Never left running on its own: the program's server would stop under it.
    if (process_ && process_->state() != QProcess::NotRunning) {
        // Disconnecting first keeps ended() from running on an object that is being destroyed. A
        // timeout of -1 waits with no limit.
        process_->disconnect(this);
        process_->waitForFinished(-1);
    }
}

bool BackupCommand::running() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

bool BackupCommand::run(const QString& scriptPath)
{
    // This check comes before the announcement, so a second press shows only the busy message.
    if (running()) {
        MsgBox::show(alreadyRunning, MsgBox::Question, QStringLiteral("Tarquel"), parent_);
        return false;
    }
    // The announcement is shown before the script is checked, so the operator sees it even when
    // the script then turns out to be missing.
    MsgBox::show(announcement, MsgBox::Question, QStringLiteral("Tarquel"), parent_);

    const QFileInfo script(scriptPath);
    if (!script.exists()) {
        ErrorReport::show(fileNotFound, QStringLiteral("No se encontró el archivo %1").arg(scriptPath), parent_);
        return false;
    }
    if (!script.isFile() || !script.isExecutable()) {
        ErrorReport::show(cannotRun, QStringLiteral("No se puede ejecutar el archivo %1").arg(scriptPath), parent_);
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProgram(scriptPath);
    // Standard input comes from the null device, so the script can never stop to wait for input.
    process_->setStandardInputFile(QProcess::nullDevice());
    // The log line comes on either output: on the error output when the log could not take it.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The signal is connected before start(), so an ending can never be missed.
    connect(process_.get(), &QProcess::finished, this, &BackupCommand::ended);
    process_->start();
    if (!process_->waitForStarted()) {
        // Clearing the process makes running() false, so a later press may try again.
        process_.reset();
        ErrorReport::show(cannotRun, QStringLiteral("No se puede ejecutar el archivo %1").arg(scriptPath), parent_);
        return false;
    }
    return true;
}

void BackupCommand::ended()
{
    // Any ending that is not a normal exit counts as a crash. readAll() takes the merged output of
    // both channels.
    const BackupOutcome outcome(process_->exitCode(), process_->exitStatus() != QProcess::NormalExit,
                                process_->readAll());
    // deleteLater() is used because ended() runs inside this process's own finished signal.
    // release() keeps the unique_ptr from deleting it a second time and leaves process_ null, so
    // running() becomes false.
    process_->deleteLater();
    (void)process_.release();
    MsgBox::show(outcome.message(), outcome.succeeded() ? MsgBox::Question : MsgBox::Critical,
                 QStringLiteral("Tarquel"), parent_);
    Q_EMIT finished(outcome.succeeded());
}

void BackupCommand::waitForEnd()
{
    if (!running())
        return;
    MsgBox::show(waitingToLeave, MsgBox::Question, QStringLiteral("Tarquel"), parent_);
    // If the copy ended while the message was showing, finished has already been emitted, and the
    // loop below would never quit.
    if (!running())
        return;
    // The local loop keeps handling events, so the process's finished signal can arrive and
    // ended() can show the outcome before the loop quits.
    QEventLoop loop;
    connect(this, &BackupCommand::finished, &loop, &QEventLoop::quit);
    loop.exec();
}
