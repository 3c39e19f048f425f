// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/restore.h"

#include "db/class1.h"
#include "backup/copychecksum.h"
#include "db/dberror.h"
#include "db/dbexplanations.h"
#include "backup/dumpcheck.h"
#include "backup/dumpload.h"
#include "server/folderlock.h"
#include "server/localserver.h"
#include "db/schema.h"
#include "db/tilllocks.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>

#include <algorithm>

namespace {

// Name of the Qt connection the restore opens; restoreChecked removes it after its handle goes out
// of scope, and dropStagingAfresh builds a separate name from it with a suffix.
const QString connectionName = QStringLiteral("tarquel-restauracion");

} // namespace

// Reason refuse gives when another copy of the program holds the data folder; it is public, so
// code outside the class can show or compare the same words.
const QString Restore::programOpen =
    QStringLiteral("el programa está abierto en esta cuenta; ciérrelo y vuelva a intentarlo");

// The report callback is moved into the member; force is read only by checksumAllows.
Restore::Restore(const QString& dumpPath, const QString& backupScript, Report report, bool force)
    : dumpPath_(dumpPath), backupScript_(backupScript), report_(std::move(report)), force_(force)
{
}

void Restore::say(const QString& line)
{
    // Every progress line goes out with failed false; only refuse passes true.
    report_(line, false);
}

// Nothing was changed: the data are as they were.
int Restore::refuse(const QString& why)
{
    report_(QStringLiteral("No se restauró la copia %1: %2. Los datos no se tocaron.").arg(dumpPath_, why), true);
    // Always 1, so a caller can return refuse(...) directly as its exit code.
    return 1;
}

// The order is: take the folder lock, read and check the whole copy, check its sum, warn about
// differences, and only then start the server and touch the data. Every refusal before
// restoreChecked happens with no connection opened.
int Restore::run()
{
    const ConnectionSettings connection = Settings::connection();
    // The program's own server belongs to the one copy of the program that holds its folder.
    FolderLock lock;
    // The folder lock is taken only for the private server; with any other server it stays
    // untaken, and open tills are checked on the database instead. The lock object stays in scope
    // until run returns.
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
    // examine reads the whole copy before anything is changed; a copy it rejects stops the restore
    // with its problem as the reason.
    if (!check.examine())
        return refuse(check.problem());
    say(QStringLiteral("La copia %1 está completa (%2 filas).").arg(dumpPath_, check.rowSummary()));
    // checksumAllows has already reported its refusal, so only the exit code is returned here.
    if (!checksumAllows())
        return 1;
    // This warning and the two after it never stop the restore; they only tell the technician what
    // the load will do.
    if (!check.missingTables().isEmpty())
        say(QStringLiteral("Atención: la copia no tiene las tablas %1 (la hizo una versión anterior del programa, que no "
                           "las tenía): después de restaurar quedarán vacías, como en la copia. Lo que tienen ahora "
                           "queda en la copia de los datos actuales que se guarda antes de restaurar.")
                .arg(check.missingTables().join(QStringLiteral(", "))));
    if (!check.reshaped().isEmpty())
        say(QStringLiteral("Atención: las tablas %1 de la copia tienen las columnas del programa en otro orden o de "
                           "otro tipo (las hizo una versión anterior): se cargan en tablas como las que crea el "
                           "programa, columna por columna.")
                .arg(check.reshaped().keys().join(QStringLiteral(", "))));
    if (!check.changes().isEmpty())
        say(QStringLiteral("Atención: las tablas de la copia no son como las que crea el programa y quedan como "
                           "están en la copia: %1.").arg(check.changes().join(QStringLiteral("; "))));

    // With a server that is not the private one, nothing is started or stopped here.
    if (!connection.usesPrivateServer())
        return restoreChecked(connection, check);

    LocalServer server(Settings::dataHome());
    if (!server.start())
        return refuse(QStringLiteral("no se pudo iniciar la base de datos del programa: ") + server.errorMessage());
    // Only a server this call started is stopped afterwards, whatever the result; one that was
    // already running is left running.
    const bool started = server.startedHere();
    const int result = restoreChecked(connection, check);
    if (started) {
        server.stop();
        say(QStringLiteral("La base de datos del programa se detuvo."));
    }
    return result;
}

// A copy the backup script checked has its sum beside it; one without, or with another, was
// made elsewhere or changed since, and is restored only when the technician says so.
bool Restore::checksumAllows()
{
    const QString sums = CopyChecksum::sumFile(dumpPath_);
    const QString howToForce =
        QStringLiteral("si confía en ella, restáurela con tarquel --restaurar --forzar %1").arg(dumpPath_);
    QString doubt;
    // Matches is the only result that passes without force; every other result fills doubt and
    // then either refuses or, with --forzar, goes on after a warning.
    switch (CopyChecksum::verify(dumpPath_)) {
    case CopyChecksum::Result::Matches:
        say(QStringLiteral("La suma de verificación de la copia coincide con %1.").arg(sums));
        return true;
    case CopyChecksum::Result::Missing:
        // The version 1.0 wrote its copies with no sum beside them.
        doubt = QStringLiteral("la copia no tiene su suma de verificación (%1), así que no se sabe si cambió "
                               "desde que se hizo. Las copias de la versión 1.0 del programa no tienen suma: "
                               "si es una de ellas y no se tocó desde entonces, es normal").arg(sums);
        break;
    case CopyChecksum::Result::Different:
        doubt = QStringLiteral("la copia cambió desde que se hizo: no coincide con su suma de verificación (%1)").arg(sums);
        break;
    case CopyChecksum::Result::Unreadable:
        doubt = QStringLiteral("no se pudo leer la suma de verificación %1").arg(sums);
        break;
    }
    if (!force_) {
        // The value refuse returns is dropped; false is what makes run stop.
        refuse(doubt + QStringLiteral("; ") + howToForce);
        return false;
    }
    say(QStringLiteral("Atención: %1; se restaura porque se pidió --forzar.").arg(doubt));
    return true;
}

namespace {
// How long one statement of a restore may wait on the server.
constexpr int restoreStatementSeconds = 3600;
} // namespace

int Restore::restoreChecked(const ConnectionSettings& connection, const DumpCheck& check)
{
    // Starts at 1 and becomes 0 only after a successful load; every failing path sets it through
    // refuse.
    int result = 1;
    {
        // The inner block ends db's lifetime before removeDatabase below, so no handle still
        // refers to the connection when it is removed.
        QSqlDatabase db;
        // A copy, so the caller's settings keep their timeouts; dropStagingAfresh later reconnects
        // with this copy and its longer timeouts.
        ConnectionSettings loading = connection;
        try {
            // One statement of a large copy (its rows, the counts, the swap) may take longer than
            // a till's statement is allowed to wait; no operator waits at a frozen screen here.
            loading.readTimeout = std::max(loading.readTimeout, restoreStatementSeconds);
            loading.writeTimeout = std::max(loading.writeTimeout, restoreStatementSeconds);
            db = Class1::prepare(connectionName, loading);
            Class1::open(db);
        } catch (const DbError& error) {
            QString explanation = DbExplanations::forError(error);
            // The trailing period is dropped because the explanation is placed inside refuse's
            // sentence, which adds its own.
            if (explanation.endsWith(QLatin1Char('.')))
                explanation.chop(1);
            result = refuse(QStringLiteral("no se pudo conectar con la base de datos (error %1): %2")
                                .arg(error.number())
                                .arg(explanation));
            // An empty handle is not open, so everything below is skipped and only the connection
            // is removed.
            db = {};
        }
        if (db.isOpen()) {
            QStringList tills;
            // Keeps a failed query apart from an empty answer: only a query that ran and found no
            // open tills lets the restore go on.
            bool asked = true;
            try {
                tills = TillLocks::open(db, connection.name);
            } catch (const DbError& error) {
                asked = false;
                result = refuse(QStringLiteral("no se pudo saber si hay cajas abiertas (%1 %2)").arg(error.number()).arg(error.text()));
            }
            if (asked && !tills.isEmpty()) {
                result = refuse(QStringLiteral("hay cajas con el programa abierto en la base de datos %1: %2; "
                                               "ciérrelas y vuelva a intentarlo")
                                    .arg(connection.name, tills.join(QStringLiteral(", "))));
            } else if (asked && dropLeftovers(db) && saveCurrentData()) {
                say(QStringLiteral("Restaurando..."));
                // A second reader of the same file is handed to the load, beside the check that
                // was already examined.
                DumpCheck reading(dumpPath_);
                DumpLoad load(db);
                const QString why = load.run(reading, check);
                if (!why.isEmpty()) {
                    // The connection the load failed on may be gone: what it made is dropped
                    // on a new one.
                    db.close();
                    // Uses loading, the settings with the long timeouts, on a fresh connection.
                    dropStagingAfresh(loading);
                    result = refuse(why);
                } else {
                    QStringList summary;
                    for (const QString& table : DumpCheck::checkedTables)
                        summary.append(QStringLiteral("%1 %2").arg(table).arg(load.found().value(table)));
                    say(QStringLiteral("Copia restaurada en la base de datos %1: %2 filas, las mismas que en la copia.")
                            .arg(connection.name, summary.join(QStringLiteral(", "))));
                    if (!load.emptied().isEmpty())
                        say(QStringLiteral("Las tablas %1, que la copia no tenía, quedaron vacías; lo que tenían "
                                           "está en la copia de los datos actuales guardada antes.")
                                .arg(load.emptied().join(QStringLiteral(", "))));
                    result = 0;
                }
            }
            // Closed whether or not the load ran or succeeded.
            db.close();
        }
    }
    // Runs on every path, including a connection that failed to open.
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}

// Tables an earlier restore left behind when it was cut off are dropped before the current data
// are saved, so that the copy made of them holds only the program's tables.
bool Restore::dropLeftovers(QSqlDatabase db)
{
    try {
        // Returns the names of the tables it dropped; when none were dropped nothing is said.
        const QStringList dropped = Schema::dropRestoreLeftovers(db);
        if (!dropped.isEmpty())
            say(QStringLiteral("Se borraron las tablas que dejó una restauración interrumpida: %1.")
                    .arg(dropped.join(QStringLiteral(", "))));
        return true;
    } catch (const DbError& error) {
        refuse(QStringLiteral("no se pudieron borrar las tablas que dejó una restauración interrumpida (%1 %2)")
                   .arg(error.number()).arg(error.text()));
        // refuse has already reported why; false stops the chain in restoreChecked before the
        // current data are saved.
        return false;
    }
}

void Restore::dropStagingAfresh(const ConnectionSettings& connection)
{
    // A name of its own, because connectionName is still registered while restoreChecked's closed
    // handle is in scope.
    const QString name = connectionName + QStringLiteral("-limpieza");
    {
        try {
            QSqlDatabase db = Class1::prepare(name, connection);
            Class1::open(db);
            const QString why = DumpLoad::dropStaging(db);
            // Failing to drop the load's tables is only warned about: the restore has already
            // failed and its result is set by refuse afterwards.
            if (!why.isEmpty())
                say(QStringLiteral("Atención: no se pudieron borrar las tablas de la carga (%1); se borran al "
                                   "próximo arranque o restauración.").arg(why));
            db.close();
        } catch (const DbError& error) {
            say(QStringLiteral("Atención: no se pudieron borrar las tablas de la carga (%1 %2); se borran al "
                               "próximo arranque o restauración.").arg(error.number()).arg(error.text()));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The current data are saved the way the Back-Up picture saves them, and checked the same way.
bool Restore::saveCurrentData()
{
    const QFileInfo script(backupScript_);
    // The script must be an executable file before anything is started.
    if (!script.isFile() || !script.isExecutable()) {
        refuse(QStringLiteral("no se encontró el programa de copias %1 para guardar antes los datos actuales")
                   .arg(backupScript_));
        return false;
    }
    say(QStringLiteral("Guardando una copia de los datos actuales..."));
    QProcess backup;
    // Merged channels let readAll collect both standard output and standard error for the message.
    backup.setProcessChannelMode(QProcess::MergedChannels);
    // Standard input comes from the null device, so the script cannot wait on the terminal.
    backup.setStandardInputFile(QProcess::nullDevice());
    backup.start(backupScript_, {});
    // waitForFinished(-1) waits with no time limit for the save to end.
    if (!backup.waitForStarted() || !backup.waitForFinished(-1)) {
        refuse(QStringLiteral("no se pudo ejecutar %1").arg(backupScript_));
        return false;
    }
    const QString output = QString::fromLocal8Bit(backup.readAll()).trimmed();
    // A crash or a non-zero exit code refuses, giving the script's output, or "sin mensaje" when
    // it printed nothing.
    if (backup.exitStatus() != QProcess::NormalExit || backup.exitCode() != 0) {
        refuse(QStringLiteral("no se pudo guardar antes una copia de los datos actuales (%1)")
                   .arg(output.isEmpty() ? QStringLiteral("sin mensaje") : output));
        return false;
    }
    // On success the script's own output is shown as a progress line.
    say(output);
    return true;
}
