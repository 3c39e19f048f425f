// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/seeder.h"

#include "bench/benchdata.h"
#include "bench/bulkinsert.h"
#include "bench/progress.h"
#include "db/dberror.h"
#include "db/sql.h"
#include "db/schema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// databaseName holds the seeded data. scratchDatabase is built afresh from the schema file only to
// compare table definitions, and is dropped again.
const QString databaseName = QStringLiteral("tarquel");
const QString scratchDatabase = QStringLiteral("tarquel_bench_schema");
// These four tables are compared against the schema and analyzed after seeding.
const QStringList tables{QStringLiteral("clientes"), QStringLiteral("articulos"), QStringLiteral("clientesxarticulos"),
                         QStringLiteral("clientesdetalles")};

// Each INSERT carries up to 1,000 rows; the sale lines are committed every 100,000.
constexpr int rowsPerStatement = 1000;
constexpr int rowsPerTransaction = 100000;

// A customer's cargo is cargos[id % 7], so the seven values cycle through the ids.
const char* const cargos[] = {"Docentes", "No Docentes", "Celadores", "Alumnos", "Administrativos", "Hijos de", "Otros"};

// The history runs from the first of January 2019 to the last day before BenchData's cut.
const QDate historyStart(2019, 1, 1);
// Seeded payment dates never pass historyEnd, so a payment dated on or after firstDayAfterHistory
// can only come from a benchmark run; undoBenchmarkChanges relies on this.
const QDate historyEnd = QDate::fromString(BenchData::firstDayAfterHistory(), Qt::ISODate).addDays(-1);

// Splits cents into whole and fraction parts: 12345 gives "123.45" and 507 gives "5.07". Callers
// pass only non-negative cents (50 to 50,000).
QString priceText(int cents)
{
    return QString::number(cents / 100) + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}

} // namespace

Seeder::Seeder(QSqlDatabase server) : db_(server)
{
}

// Returns true when it seeded and false when the existing data could be used. Reuse needs the same
// schema, the seeded row counts and, once the benchmark's changes are undone, exactly heavyUnpaid
// unpaid lines for the heavy customer; anything else reseeds from scratch.
bool Seeder::ensure()
{
    if (alreadySeeded()) {
        undoBenchmarkChanges();
        if (count(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE id_cliente=? AND fechapago='0000-00-00'"),
                  {BenchData::heavyCustomer}) == BenchData::heavyUnpaid)
            return false;
    }
    seed();
    return true;
}

// Gives the first column of the first row, or 0 when there is no row.
qint64 Seeder::count(const QString& statement, const QVariantList& values)
{
    QSqlQuery query = Sql::ejecutar(db_, statement, values);
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Throws DbError when a statement fails, so a failed DROP, USE or SET ends the run instead of
// going on with half-built data.
void Seeder::exec(const QString& statement)
{
    QSqlQuery query(db_);
    if (!query.exec(statement))
        throw DbError::from(query.lastError());
}

// The data counts as there when the tables are the ones the schema file makes today (an index
// added since means seeding again) and hold the seeded number of rows.
bool Seeder::alreadySeeded()
{
    // With no seeded database there is nothing to compare, so the scratch database is not built.
    if (count(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name=?"), {databaseName}) == 0)
        return false;

    // A fresh copy of the schema gives SHOW CREATE TABLE output that can be compared text to text
    // with the seeded tables.
    exec(QStringLiteral("DROP DATABASE IF EXISTS ") + scratchDatabase);
    Schema::load(db_, scratchDatabase);
    const auto definition = [this](const QString& database, const QString& table) {
        QSqlQuery query(db_);
        // A failed query or a missing row gives an empty string for that table.
        if (!query.exec(QStringLiteral("SHOW CREATE TABLE ") + database + QLatin1Char('.') + table) || !query.next())
            return QString();
        // The next key to hand out says nothing about the table's shape.
        static const QRegularExpression autoIncrement(QStringLiteral(" AUTO_INCREMENT=\\d+"));
        // Column 1 holds the CREATE TABLE text. Removing " AUTO_INCREMENT=n" makes two tables that
        // hold different numbers of rows compare equal.
        return query.value(1).toString().remove(autoIncrement);
    };
    bool same = true;
    for (const QString& table : tables)
        same = same && definition(databaseName, table) == definition(scratchDatabase, table);
    // The scratch database is dropped whatever the comparison found.
    exec(QStringLiteral("DROP DATABASE ") + scratchDatabase);
    if (!same) {
        Progress::say(QStringLiteral("The schema has changed since the data was seeded: seeding again."));
        return false;
    }

    // Only ids up to the seeded counts are counted, so rows a run added above them do not hide
    // missing seeded rows.
    exec(QStringLiteral("USE ") + databaseName);
    return count(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE id<=?"), {BenchData::customers}) == BenchData::customers
           && count(QStringLiteral("SELECT COUNT(*) FROM articulos WHERE id<=?"), {BenchData::articles}) == BenchData::articles
           && count(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE id<=?"), {BenchData::lines})
                  == BenchData::lines;
}

// Sales saved and payments made by an interrupted run are taken back.
void Seeder::undoBenchmarkChanges()
{
    // Rows with ids above the seeded counts were added by runs. Seeded lines are only ever paid
    // before firstDayAfterHistory, so a later payment date on the heavy customer's lines comes
    // from a run and is reset to unpaid.
    const auto change = [this](const QString& statement, const QVariantList& values) {
        Sql::ejecutar(db_, statement, values);
    };
    change(QStringLiteral("DELETE FROM clientesxarticulos WHERE id>?"), {BenchData::lines});
    change(QStringLiteral("DELETE FROM clientes WHERE id>?"), {BenchData::customers});
    change(QStringLiteral("DELETE FROM articulos WHERE id>?"), {BenchData::articles});
    change(QStringLiteral("UPDATE clientesxarticulos SET fechapago='0000-00-00' WHERE id_cliente=? AND fechapago>=?"),
           {BenchData::heavyCustomer, BenchData::firstDayAfterHistory()});
}

// Always rebuilds from nothing: drops the database, loads the schema, bulk-loads the rows, then
// analyzes each table so the optimizer's statistics reflect the real row counts.
void Seeder::seed()
{
    QElapsedTimer clock;
    clock.start();
    Progress::say(QStringLiteral("Seeding the benchmark data (once per data folder)..."));
    exec(QStringLiteral("DROP DATABASE IF EXISTS ") + databaseName);
    Schema::load(db_, databaseName);
    exec(QStringLiteral("USE ") + databaseName);
    // Unique checks are turned off only for this session's bulk load and are turned back on before
    // ANALYZE.
    exec(QStringLiteral("SET SESSION unique_checks=0"));
    seedCustomers();
    seedArticles();
    seedLines();
    exec(QStringLiteral("SET SESSION unique_checks=1"));
    for (const QString& table : tables)
        exec(QStringLiteral("ANALYZE TABLE ") + table);
    Progress::say(QStringLiteral("Seeded in ") + QString::number(clock.elapsed() / 1000.0, 'f', 1) + QStringLiteral(" s."));
}

void Seeder::seedCustomers()
{
    // Fixed seeds (1, 2 and 3 for the three fills) give the same data on every seeding.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> phone(4000000, 4999999);
    db_.transaction();
    BulkInsert insert(db_, QStringLiteral("clientes"),
                      {QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("telefono"), QStringLiteral("cargo")},
                      rowsPerStatement);
    for (int id = 1; id <= BenchData::customers; ++id) {
        insert.add({id, BenchData::customerName(id), QString::number(phone(random)),
                    QString::fromLatin1(cargos[static_cast<size_t>(id) % std::size(cargos)])});
    }
    insert.finish();
    // Two customers in three are pupils with a class, as the picker lists them.
    BulkInsert details(db_, QStringLiteral("clientesdetalles"), {QStringLiteral("id_cliente"), QStringLiteral("curso")},
                       rowsPerStatement);
    for (int id = 1; id <= BenchData::customers; ++id) {
        // Ids that are not multiples of 3 get a class: id 7 gives 7 % 6 + 1 = 2 and 'A' + 7 % 4 =
        // 'D', so "2º D".
        if (id % 3 != 0)
            details.add({id, QString::number(id % 6 + 1) + QStringLiteral("º ") + QChar(char16_t(u'A' + id % 4))});
    }
    details.finish();
    db_.commit();
    Progress::say(QStringLiteral("  ") + QString::number(BenchData::customers) + QStringLiteral(" customers"));
}

// Works on whichever connection it is given, with ids 1 to count. Seed 2 makes the same prices
// come out on each call, from 0.50 to 500.00.
void Seeder::insertArticles(QSqlDatabase db, int count)
{
    std::mt19937 random(2);
    std::uniform_int_distribution<int> cents(50, 50000);
    BulkInsert insert(db, QStringLiteral("articulos"),
                      {QStringLiteral("id"), QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("preciovta")},
                      rowsPerStatement);
    for (int id = 1; id <= count; ++id)
        insert.add({id, BenchData::codeOf(id), BenchData::articleName(id), priceText(cents(random))});
    insert.finish();
}

void Seeder::seedArticles()
{
    // All the articles go in within one transaction.
    db_.transaction();
    insertArticles(db_, BenchData::articles);
    db_.commit();
    Progress::say(QStringLiteral("  ") + QString::number(BenchData::articles) + QStringLiteral(" articles"));
}

// Two million lines over seven years. The heavy customer's 5,000 unpaid items and the few
// unpaid items of every third customer are spread over the whole history; the rest is paid.
void Seeder::seedLines()
{
    // Fixes ahead of time which customer owns line k and whether that line stays unpaid.
    struct Owner {
        int customer;
        bool unpaid;
    };
    std::mt19937 random(3);
    std::vector<Owner> owners;
    owners.reserve(BenchData::lines);
    // The unpaid lines come first: the heavy customer's, then fewUnpaidCount for every
    // fewUnpaidEvery-th customer. The rest goes to random customers, already paid.
    for (int i = 0; i < BenchData::heavyUnpaid; ++i)
        owners.push_back({BenchData::heavyCustomer, true});
    for (int customer = BenchData::fewUnpaidEvery; customer <= BenchData::customers; customer += BenchData::fewUnpaidEvery) {
        for (int i = 0; i < BenchData::fewUnpaidCount; ++i)
            owners.push_back({customer, true});
    }
    std::uniform_int_distribution<int> anyCustomer(1, BenchData::customers);
    while (owners.size() < static_cast<size_t>(BenchData::lines))
        owners.push_back({anyCustomer(random), false});
    // The line index sets the date, so shuffling spreads the unpaid lines over the whole history
    // instead of bunching them at the start.
    std::shuffle(owners.begin(), owners.end(), random);

    // Counts both the first and the last day.
    const int historyDays = static_cast<int>(historyStart.daysTo(historyEnd)) + 1;
    QStringList days;
    days.reserve(historyDays);
    for (int d = 0; d < historyDays; ++d)
        days << historyStart.addDays(d).toString(Qt::ISODate);
    const QString unpaid = QStringLiteral("0000-00-00");
    const QString quantities[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0.5")};

    std::uniform_int_distribution<int> anyArticle(1, BenchData::articles);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> daysToPay(0, 30);

    BulkInsert insert(db_, QStringLiteral("clientesxarticulos"),
                      {QStringLiteral("id"), QStringLiteral("id_cliente"), QStringLiteral("id_articulo"),
                       QStringLiteral("fecha"), QStringLiteral("cantidad"), QStringLiteral("fechapago")},
                      rowsPerStatement);
    db_.transaction();
    for (int k = 0; k < BenchData::lines; ++k) {
        // Dates rise with the line id, giving each day about lines / historyDays lines; with two
        // million lines, k = 1,000,000 falls halfway through the history. The product is taken in
        // qint64 because k times historyDays can exceed the int range.
        const int day = static_cast<int>(static_cast<qint64>(k) * historyDays / BenchData::lines);
        const Owner& owner = owners[static_cast<size_t>(k)];
        const int p = percent(random);
        // p of 0 to 79 gives "1" (80%), 80 to 94 gives "2" (15%) and 95 to 99 gives "0.5" (5%).
        const QString& quantity = quantities[p < 80 ? 0 : (p < 95 ? 1 : 2)];
        // A paid line is settled 0 to 30 days after its sale, capped at the last day of history,
        // so no seeded payment reaches firstDayAfterHistory.
        const QString& paid = owner.unpaid ? unpaid : days[std::min(historyDays - 1, day + daysToPay(random))];
        insert.add({k + 1, owner.customer, anyArticle(random), days[day], quantity, paid});
        // Commits every 100,000 lines and opens the next transaction straight away, reporting
        // progress each time.
        if ((k + 1) % rowsPerTransaction == 0) {
            db_.commit();
            db_.transaction();
            Progress::say(QStringLiteral("  ") + QString::number(k + 1) + QStringLiteral(" sale lines"));
        }
    }
    // finish comes before the last commit, so whatever it writes falls inside the open
    // transaction.
    insert.finish();
    db_.commit();
}
