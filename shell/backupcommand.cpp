// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/backupcommand.h"

#include "toolkit/errorreport.h"
#include "toolkit/msgbox.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// The numbers the operator's report shows for a script that is missing or cannot be run.
constexpr int fileNotFound = 53;
constexpr int cannotRun = 75;

} // namespace

const QString BackupCommand::announcement = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma será "
    "guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo se "
    "guardará la copia en el disco rígido de la computadora.");
const QString BackupCommand::done = QStringLiteral("Copia de respaldo terminada");

bool BackupCommand::run(const QString& scriptPath, QWidget* parent)
{
    MsgBox::show(announcement, MsgBox::Question, QStringLiteral("Tarquel"), parent);

    const QFileInfo script(scriptPath);
    if (!script.exists()) {
        ErrorReport::show(fileNotFound, QStringLiteral("No se encontró el archivo %1").arg(scriptPath), parent);
        return false;
    }
    QProcess process;
    process.setProgram(scriptPath);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!script.isFile() || !script.isExecutable() || !process.startDetached()) {
        ErrorReport::show(cannotRun, QStringLiteral("No se puede ejecutar el archivo %1").arg(scriptPath), parent);
        return false;
    }

    MsgBox::show(done, MsgBox::Question, QStringLiteral("Tarquel"), parent);
    return true;
}
