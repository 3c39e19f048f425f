#include "bench/faultsdata.h"

#include "bench/benchdata.h"
#include "bench/benchfolder.h"
#include "bench/bulkinsert.h"
#include "bench/tillscase.h"
#include "data/class1.h"
#include "data/dberror.h"
#include "data/localserver.h"
#include "data/module1.h"
#include "data/schema.h"
#include "data/settings.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>

#include <random>
#include <stdexcept>

namespace {

constexpr int rowsPerStatement = 1000;

QString priceText(int cents)
{
    return QString::number(cents / 100) + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

void commitOrThrow(QSqlDatabase& db)
{
    if (!db.commit())
        throw DbError::from(db.lastError());
}

} // namespace

FaultsData::FaultsData(const QString& folder, const QString& benchFolder)
    : folder_(QDir(folder).absolutePath()), benchFolder_(benchFolder)
{
}

FaultsData::~FaultsData()
{
    Module1::CerrarConexion();
    if (server_)
        server_->stop();
    QDir(folder_).removeRecursively();
    BenchFolder::use(benchFolder_);
}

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
    {
        std::mt19937 random(2);
        std::uniform_int_distribution<int> cents(50, 50000);
        BulkInsert articles(db, QStringLiteral("articulos"),
                            {QStringLiteral("id"), QStringLiteral("codigo"), QStringLiteral("nombre"),
                             QStringLiteral("preciovta")},
                            rowsPerStatement);
        for (int id = 1; id <= TillsCase::articles; ++id)
            articles.add({id, BenchData::codeOf(id), BenchData::articleName(id), priceText(cents(random))});
        articles.finish();
    }
    commitOrThrow(db);
}
