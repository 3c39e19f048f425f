// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/importcommand.h"

#include "exchange/articleimport.h"
#include "db/class1.h"
#include "exchange/customerimport.h"
#include "db/dberror.h"
#include "db/dbexplanations.h"
#include "server/folderlock.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "backup/restore.h"
#include "db/schema.h"
#include "core/settings.h"

#include <memory>

ImportCommand::ImportCommand(Kind kind, const QString& path, bool confirmed, const ImportOptions& options, Report report)
    : kind_(kind)
    , path_(path)
    , confirmed_(confirmed)
    , options_(options)
    , report_(std::move(report))
{
}

// The folder lock and the program's own server are used only when the settings choose the private
// server; otherwise the connection goes straight to the configured server. The lock lives until
// run returns, so it covers the whole import.
int ImportCommand::run()
{
    const ConnectionSettings connection = Settings::connection();
    FolderLock lock;
    std::unique_ptr<LocalServer> server;
    if (connection.usesPrivateServer()) {
        switch (lock.take(Settings::dataHome())) {
        case FolderLock::Result::Taken:
            break;
        case FolderLock::Result::HeldByAnother:
            return fail(Restore::programOpen);
        case FolderLock::Result::Unusable:
            return fail(QStringLiteral("no se puede usar la carpeta %1").arg(Settings::dataHome()));
        }
        // The server starts only after the lock is taken, so no other run of the program is using
        // the same data folder.
        server = std::make_unique<LocalServer>(Settings::dataHome());
        if (!server->start())
            return fail(QStringLiteral("no se pudo iniciar la base de datos del programa: ") + server->errorMessage());
    }
    int result = 1;
    try {
        Module1::AbrirConexion();
        // The tables are made or brought up to date before any rows are read or written.
        Schema::prepararBase(Module1::conexion().db());
        result = runConnected();
        Module1::CerrarConexion();
    } catch (const DbError& error) {
        // A DbError from opening, preparing or writing becomes exit status 1, with its number and
        // explanation on the error output.
        result = fail(QStringLiteral("error %1 de la base de datos: %2").arg(error.number()).arg(DbExplanations::forError(error)));
    }
    // The server is stopped only if this run started it; one already running is left as it was.
    if (server && server->startedHere())
        server->stop();
    return result;
}

// The order is read, choose the job, guess the columns, preview, prepare, report, and write only
// when confirmed. Without --si the run still ends with 0, because the preview was shown.
int ImportCommand::runConnected()
{
    CsvContent content;
    QString error;
    if (!CsvReader::readFile(path_, content, &error))
        return fail(QStringLiteral("no se pudo leer el archivo %1: %2").arg(path_, error));
    std::unique_ptr<ImportJob> job;
    if (kind_ == Kind::Customers)
        job = std::make_unique<CustomerImport>();
    else
        job = std::make_unique<ArticleImport>();
    // The columns are matched against the job's fields from the file's content alone, as the
    // screen would first propose them.
    const ImportMapping mapping = ImportColumns::guess(content, job->fields());
    say(QStringLiteral("Archivo: %1 (%2 filas)").arg(path_).arg(content.records.size()));
    for (const QString& line : ImportJob::preview(content, mapping, job->fields()))
        say(line);
    if (kind_ == Kind::Customers && !options_.grupo.isEmpty())
        say(QStringLiteral("Cargo para todos: %1").arg(options_.grupo));
    // prepare works out what would be written, so its report is shown before the --si check and in
    // both cases.
    job->prepare(content, mapping, options_);
    for (const QString& line : job->report())
        say(line);
    if (!confirmed_) {
        say(QStringLiteral("No se escribió nada. Para importar, repita la orden con --si."));
        return 0;
    }
    // job->write returns the number of records written, printed with the job's own noun.
    const int written = job->write();
    say(QStringLiteral("Se importaron %1 %2.").arg(written).arg(job->noun()));
    return 0;
}

// It returns 1 so that a caller can end with return fail(...); with no report callback the reason
// is lost, but the status stays 1.
int ImportCommand::fail(const QString& why)
{
    if (report_)
        report_(QStringLiteral("No se importó nada: ") + why, true);
    return 1;
}

// With no report callback, each line is dropped.
void ImportCommand::say(const QString& line)
{
    if (report_)
        report_(line, false);
}
