// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/faultsdata.h"

#include "bench/benchdata.h"
#include "bench/benchfolder.h"
#include "bench/bulkinsert.h"
#include "bench/seeder.h"
#include "bench/tillscase.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "db/schema.h"
#include "core/settings.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

#include <stdexcept>

namespace {

constexpr int rowsPerStatement = 1000;

} // namespace

// The folder is made absolute at construction, so open and the destructor wipe and use the same
// place even if the current directory changes meanwhile.
FaultsData::FaultsData(const QString& folder, const QString& benchFolder)
    : folder_(QDir(folder).absolutePath()), benchFolder_(benchFolder)
{
}

// The connection is closed before the server stops, the folder is deleted, and settings and data
// are pointed back at the benchmark's folder. The server is stopped only if open created it.
FaultsData::~FaultsData()
{
    Module1::CerrarConexion();
    if (server_)
        server_->stop();
    QDir(folder_).removeRecursively();
    BenchFolder::use(benchFolder_);
}

// Throws std::runtime_error with the server's message if it does not start. The order matters: the
// folder must be in use before the server starts there, and the server must run before the
// connection and schema.
void FaultsData::open()
{
    // A folder left by a run that was itself killed is started over.
    QDir(folder_).removeRecursively();
    BenchFolder::use(folder_);
    // The first start on a new folder makes the database and its tables.
    server_ = std::make_unique<LocalServer>(Settings::dataHome());
    if (!server_->start())
        throw std::runtime_error(server_->errorMessage().toStdString());
    Module1::conexion().Conectar();
    Schema::prepararBase(Module1::conexion().db());
    seed();
}

// Customers of the fault tills and the articles are written in one transaction; a throw before the
// commit leaves none of them committed.
void FaultsData::seed()
{
    QSqlDatabase db = Module1::conexion().db();
    if (!db.transaction())
        throw DbError::from(db.lastError());
    {
        BulkInsert customers(db, QStringLiteral("clientes"), {QStringLiteral("id"), QStringLiteral("nombre")},
                             rowsPerStatement);
        for (const int id : TillsCase::customers(TillsCase::faultTills))
            customers.add({id, BenchData::customerName(id)});
        customers.finish();
    }
    Seeder::insertArticles(db, TillsCase::articles);
    if (!db.commit())
        throw DbError::from(db.lastError());
}
