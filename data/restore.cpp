// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/restore.h"

#include "data/clientoptions.h"
#include "data/dumpcheck.h"
#include "data/folderlock.h"
#include "data/localserver.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString clientProgram()
{
    // The mariadb client name is tried first, then mysql; the result is empty when neither is
    // found.
    for (const char* name : {"mariadb", "mysql"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The client's error, without the statement it echoes before it (that may hold a whole table).
QString oneLine(const QByteArray& output)
{
    QString text = QString::fromLocal8Bit(output).simplified();
    // Text is cut at the last "ERROR " only when that is not already its start; for example
    // "INSERT ... ERROR 1062 (23000): Duplicate entry" keeps just the part from ERROR, capped at
    // 400 characters.
    const qsizetype error = text.lastIndexOf(QLatin1String("ERROR "));
    if (error > 0)
        text = text.mid(error);
    return text.left(400);
}

} // namespace

const QString Restore::programOpen =
    QStringLiteral("el programa está abierto en esta cuenta; ciérrelo y vuelva a intentarlo");

Restore::Restore(const QString& dumpPath, const QString& backupScript, Report report)
    : dumpPath_(dumpPath), backupScript_(backupScript), report_(std::move(report))
{
}

void Restore::say(const QString& line)
{
    // Progress lines reach report_ with false; refuse and fail pass true for their final message.
    report_(line, false);
}

// Nothing was changed: the data are as they were.
int Restore::refuse(const QString& why)
{
    report_(QStringLiteral("No se restauró la copia %1: %2. Los datos no se tocaron.").arg(dumpPath_, why), true);
    // Both refuse and fail return 1, which run passes back as its result.
    return 1;
}

// The copy of the current data made before the restore is the way back.
int Restore::fail(const QString& why)
{
    report_(QStringLiteral("ERROR: la restauración de %1 falló: %2. Los datos de antes están en la copia "
                           "guardada al comenzar (vea arriba); restáurela con tarquel --restaurar.")
                .arg(dumpPath_, why),
            true);
    return 1;
}

int Restore::run()
{
    const ConnectionSettings connection = Settings::connection();
    // The program's own server belongs to the one copy of the program that holds its folder.
    FolderLock lock;
    // Only the program's private server needs the folder; lock stays in scope for the whole
    // restore, so no other copy starts that server meanwhile.
    if (connection.usesPrivateServer()) {
        switch (lock.take(Settings::dataHome())) {
        case FolderLock::Result::Taken:
            break;
        case FolderLock::Result::HeldByAnother:
            return refuse(programOpen);
        case FolderLock::Result::Unusable:
            return refuse(QStringLiteral("no se puede usar la carpeta %1").arg(Settings::dataHome()));
        }
    }

    DumpCheck check(dumpPath_);
    // The dump is examined before anything is touched; its per-table row counts become the values
    // the restore is checked against.
    if (!check.examine())
        return refuse(check.problem());
    say(QStringLiteral("La copia %1 está completa (%2 filas).").arg(dumpPath_, check.rowSummary()));

    if (!connection.usesPrivateServer())
        return restoreChecked(connection, check.rows());

    LocalServer server(Settings::dataHome());
    if (!server.start())
        return refuse(QStringLiteral("no se pudo iniciar la base de datos del programa: ") + server.errorMessage());
    // A server that already answered was not started here and is left running; only a server
    // started for the restore is stopped.
    const bool started = server.startedHere();
    const int result = restoreChecked(connection, check.rows());
    if (started) {
        server.stop();
        say(QStringLiteral("La base de datos del programa se detuvo."));
    }
    return result;
}

int Restore::restoreChecked(const ConnectionSettings& connection, const QMap<QString, qint64>& expected)
{
    // The current data are saved first, since fail points the operator to that copy; a failed save
    // refuses with the data untouched.
    if (!saveCurrentData())
        return 1;
    const ClientOptions options(connection, Settings::privateSocketPath());
    if (!options.ok())
        return fail(QStringLiteral("no se pudo escribir el archivo temporal de la conexión"));
    if (!load(options, connection.name))
        return 1;

    // Every checked table is compared; QMap::value gives 0 for a table missing from either map.
    // For example, 118 restored rows against 120 in the copy yields "la tabla X tiene 118 filas y
    // la copia 120".
    QMap<QString, qint64> found;
    if (!countRows(options, connection.name, found))
        return 1;
    QStringList differences;
    QStringList summary;
    for (const QString& table : DumpCheck::checkedTables) {
        const qint64 inCopy = expected.value(table);
        summary.append(QStringLiteral("%1 %2").arg(table).arg(found.value(table)));
        if (found.value(table) != inCopy)
            differences.append(QStringLiteral("la tabla %1 tiene %2 filas y la copia %3")
                                   .arg(table).arg(found.value(table)).arg(inCopy));
    }
    // Reached after the load, so the data have changed and fail, not refuse, reports it.
    if (!differences.isEmpty())
        return fail(differences.join(QStringLiteral("; ")));
    say(QStringLiteral("Copia restaurada en la base de datos %1: %2 filas, las mismas que en la copia.")
            .arg(connection.name, summary.join(QStringLiteral(", "))));
    return 0;
}

// The current data are saved the way the Back-Up picture saves them, and checked the same way.
bool Restore::saveCurrentData()
{
    const QFileInfo script(backupScript_);
    if (!script.isFile() || !script.isExecutable()) {
        refuse(QStringLiteral("no se encontró el programa de copias %1 para guardar antes los datos actuales")
                   .arg(backupScript_));
        return false;
    }
    say(QStringLiteral("Guardando una copia de los datos actuales..."));
    QProcess backup;
    backup.setProcessChannelMode(QProcess::MergedChannels);
    // With no input, the script cannot wait on the terminal; its stdout and stderr are merged into
    // one text.
    backup.setStandardInputFile(QProcess::nullDevice());
    backup.start(backupScript_, {});
    if (!backup.waitForStarted() || !backup.waitForFinished(-1)) {
        refuse(QStringLiteral("no se pudo ejecutar %1").arg(backupScript_));
        return false;
    }
    // The script's own output is shown as progress on success or quoted in the refusal.
    const QString output = QString::fromLocal8Bit(backup.readAll()).trimmed();
    if (backup.exitStatus() != QProcess::NormalExit || backup.exitCode() != 0) {
        refuse(QStringLiteral("no se pudo guardar antes una copia de los datos actuales (%1)")
                   .arg(output.isEmpty() ? QStringLiteral("sin mensaje") : output));
        return false;
    }
    say(output);
    return true;
}

// The copy goes into the database the settings name, whatever database it was made from.
bool Restore::load(const ClientOptions& options, const QString& database)
{
    const QString client = clientProgram();
    if (client.isEmpty()) {
        fail(QStringLiteral("no está instalado el cliente mariadb (paquete mariadb-client)"));
        return false;
    }
    say(QStringLiteral("Restaurando..."));
    // The pipe runs gzip -dc into sed into the client; sed drops CREATE DATABASE and USE lines, so
    // --database decides where the tables go.
    QProcess gzip;
    QProcess filter;
    QProcess loader;
    gzip.setStandardInputFile(QProcess::nullDevice());
    gzip.setStandardErrorFile(QProcess::nullDevice());
    gzip.setStandardOutputProcess(&filter);
    filter.setStandardErrorFile(QProcess::nullDevice());
    filter.setStandardOutputProcess(&loader);
    loader.setStandardOutputFile(QProcess::nullDevice());
    // The "--" keeps a dump path that begins with "-" from being read as an option.
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QStringLiteral("--"), dumpPath_});
    filter.start(QStringLiteral("sed"), {QStringLiteral("-e"), QStringLiteral("/^CREATE DATABASE /d"),
                                          QStringLiteral("-e"), QStringLiteral("/^USE `[^`]*`;$/d")});
    loader.start(client, options.arguments() + QStringList{QStringLiteral("--batch"),
                                                            QStringLiteral("--database=") + database});
    // Success is judged by the client's exit status alone, after waiting from the end of the pipe
    // backwards.
    loader.waitForFinished(-1);
    filter.waitForFinished(-1);
    gzip.waitForFinished(-1);
    if (loader.exitStatus() != QProcess::NormalExit || loader.exitCode() != 0) {
        const QString why = oneLine(loader.readAllStandardError());
        fail(why.isEmpty() ? QStringLiteral("el cliente mariadb no terminó bien") : why);
        return false;
    }
    return true;
}

bool Restore::countRows(const ClientOptions& options, const QString& database, QMap<QString, qint64>& rows)
{
    QProcess client;
    client.setStandardInputFile(QProcess::nullDevice());
    // --skip-column-names leaves one tab-separated row of counts, taken in the order of
    // DumpCheck::checkedTables.
    client.start(clientProgram(), options.arguments() + QStringList{
        QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
        QStringLiteral("--database=") + database,
        QStringLiteral("--execute=") + DumpCheck::countStatement()});
    client.waitForFinished(-1);
    const QStringList values = QString::fromUtf8(client.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
    // A missing or extra count fails the check instead of pairing counts with the wrong tables.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0
        || values.size() != DumpCheck::checkedTables.size()) {
        fail(QStringLiteral("no se pudieron contar las filas restauradas (%1)")
                 .arg(oneLine(client.readAllStandardError())));
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        rows.insert(DumpCheck::checkedTables.at(i), values.at(i).toLongLong());
    return true;
}
