// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"
#include "db/clientlibrary.h"
#include "db/clientquery.h"
#include "db/dberror.h"
#include "db/earlyread.h"
#include "db/module1.h"
#include "db/queryrows.h"
#include "store/salelinerecords.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

// The rules that keep reading lists through the MariaDB C client, on the session Qt's driver
// holds, safe: one client library for both, no list read inside a transaction, nothing else
// on the connection while a read holds it, and no new session in the middle of a transaction.
class tst_clientrules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void clientLibraryMustBeTheDriversOwn_data();
    void clientLibraryMustBeTheDriversOwn();
    void anotherClientLibraryReadsThroughTheDriver();
    void listReadInsideATransactionIsRefused_data();
    void listReadInsideATransactionIsRefused();
    void nothingElseRunsWhileAReadHoldsTheConnection_data();
    void nothingElseRunsWhileAReadHoldsTheConnection();
    void nothingElseRunsInsideAListRead();
    void lostConnectionInsideATransactionIsNotOpenedAgain();

private:
    static QString driverFile() { return ClientLibrary::fileOf(Module1::conexion().db().driver()); }
    static void expectLogLine(const QString& driverClient = QStringLiteral("otra 9.9.9"));
    const QString customers = QStringLiteral("SELECT * FROM clientes WHERE nombre LIKE ? ORDER BY nombre;");
    const QList<QueryRows::Column> columns{{QStringLiteral("nombre")}, {QStringLiteral("telefono")}};
    std::unique_ptr<TestDatabase> db;
    int cliente = 0;
};

void tst_clientrules::init()
{
    db = std::make_unique<TestDatabase>();
    cliente = db->addCliente(QStringLiteral("García"), QStringLiteral("111"));
    db->addCliente(QStringLiteral("Luna"), QStringLiteral("222"));
    const int alfajor = db->addArticulo(QStringLiteral("779001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    db->addLinea(cliente, alfajor, QStringLiteral("2026-03-07"), QStringLiteral("2"));
    db->addLinea(cliente, alfajor, QStringLiteral("2026-03-09"), QStringLiteral("0.5"));
}

void tst_clientrules::cleanup()
{
    // Every case leaves the program as it starts: the lists read through the C client.
    if (!ClientLibrary::shared())
        QVERIFY(ClientLibrary::decide(driverFile()));
    db.reset();
}

void tst_clientrules::expectLogLine(const QString& driverClient)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("usa otra biblioteca cliente de MariaDB: ")
                                                          + QRegularExpression::escape(driverClient)
                                                          + QStringLiteral(".*Las listas se leen por el controlador de Qt")));
}

void tst_clientrules::clientLibraryMustBeTheDriversOwn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("named");
    QTest::newRow("Qt's own QMYSQL driver") << QString() << true << QString();
    QTest::newRow("a driver built on another client library") << QStringLiteral(TARQUEL_OTHER_CLIENT) << false
                                                              << QStringLiteral("otra 9.9.9");
    QTest::newRow("a driver whose library cannot be loaded") << QStringLiteral("/no/existe/libqsqlmysql.so") << false
                                                             << QStringLiteral("ninguna que se encuentre");
    QTest::newRow("a driver whose library cannot be told") << QStringLiteral("-") << false
                                                           << QStringLiteral("ninguna que se encuentre");
}

// The program's connection was opened through Qt's driver, which uses the program's client:
// the lists go through the C client. A driver in a library that reaches another client, or
// none that can be found, sends them through the driver, and the log says so and names it.
void tst_clientrules::clientLibraryMustBeTheDriversOwn()
{
    QFETCH(QString, file);
    QFETCH(bool, shared);
    QFETCH(QString, named);
    QVERIFY(ClientLibrary::shared());
    if (file.isEmpty())
        file = driverFile();
    else if (file == QLatin1String("-"))
        file.clear();
    if (!shared)
        expectLogLine(named);
    QCOMPARE(ClientLibrary::decide(file), shared);
    QCOMPARE(ClientLibrary::shared(), shared);
}

// With a driver on another client library, every list reads as it does through the C client,
// and nothing is sent ahead (the usual read then lists it).
void tst_clientrules::anotherClientLibraryReadsThroughTheDriver()
{
    const TabRows list = QueryRows::read(customers, {QStringLiteral("%")}, columns);
    const SaleLineRecords::Lista items = SaleLineRecords::lista(QString::number(cliente));
    QCOMPARE(list.text().toString(), QStringLiteral("García\t111Luna\t222"));
    QCOMPARE(items.filas.size(), 2);

    expectLogLine();
    QVERIFY(!ClientLibrary::decide(QStringLiteral(TARQUEL_OTHER_CLIENT)));
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text(), list.text());
    const SaleLineRecords::Lista throughDriver = SaleLineRecords::lista(QString::number(cliente));
    QCOMPARE(throughDriver.filas.text(), items.filas.text());
    QCOMPARE(throughDriver.debe, items.debe);
    QCOMPARE(throughDriver.debe, QStringLiteral("31.25"));
    QCOMPARE(throughDriver.ids, items.ids);
    QCOMPARE(throughDriver.totales, items.totales);
    EarlyRead early(customers, {QStringLiteral("%")});
    QVERIFY(!early.take([](ClientQuery&) {}));
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text(), list.text());
}

void tst_clientrules::listReadInsideATransactionIsRefused_data()
{
    QTest::addColumn<bool>("throughClient");
    QTest::addColumn<int>("read");
    QTest::newRow("a list, C client") << true << 0;
    QTest::newRow("an account's items, C client") << true << 1;
    QTest::newRow("a list sent ahead, C client") << true << 2;
    QTest::newRow("a list, driver") << false << 0;
    QTest::newRow("an account's items, driver") << false << 1;
    QTest::newRow("a list sent ahead, driver") << false << 2;
}

// Inside a transaction a list would show its changes before they are committed: the read is
// refused as a transaction inside a transaction is, and the transaction goes on as it was.
void tst_clientrules::listReadInsideATransactionIsRefused()
{
    QFETCH(bool, throughClient);
    QFETCH(int, read);
    if (!throughClient) {
        expectLogLine();
        ClientLibrary::decide(QStringLiteral(TARQUEL_OTHER_CLIENT));
    }
    const std::function<void()> reads[] = {
        [&] { QueryRows::read(customers, {QStringLiteral("%")}, columns); },
        [&] { SaleLineRecords::lista(QString::number(cliente)); },
        [&] { EarlyRead early(customers, {QStringLiteral("%")}); },
    };
    {
        Transaccion transaccion;
        Sql::cambio(QStringLiteral("INSERT INTO clientes (nombre, telefono) VALUES (?, ?);"),
                    {QStringLiteral("Ríos"), QStringLiteral("333")});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, reads[read]());
        QVERIFY(Transaccion::enCurso());
        transaccion.confirmar();
    }
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text().toString(),
             QStringLiteral("García\t111Luna\t222Ríos\t333"));
}

void tst_clientrules::nothingElseRunsWhileAReadHoldsTheConnection_data()
{
    QTest::addColumn<int>("statement");
    QTest::newRow("a query") << 0;
    QTest::newRow("a change") << 1;
    QTest::newRow("a list") << 2;
    QTest::newRow("a transaction") << 3;
    QTest::newRow("another list sent ahead") << 4;
}

// Between sending a list ahead and reading it, the connection carries its rows: any other
// statement is refused before it reaches the server, and the rows, read afterwards, are whole.
void tst_clientrules::nothingElseRunsWhileAReadHoldsTheConnection()
{
    QFETCH(int, statement);
    const std::function<void()> statements[] = {
        [] { Sql::consulta(QStringLiteral("SELECT COUNT(*) FROM clientes")); },
        [] { Sql::cambio(QStringLiteral("DELETE FROM clientes")); },
        [&] { QueryRows::read(customers, {QStringLiteral("%")}, columns); },
        [] { Transaccion transaccion; },
        [&] { EarlyRead other(customers, {QStringLiteral("L%")}); },
    };
    EarlyRead early(customers, {QStringLiteral("%")});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, statements[statement]());
    TabRows rows;
    QVERIFY(early.take([&](ClientQuery& query) { rows = QueryRows::fill(query, columns); }));
    QCOMPARE(rows.text().toString(), QStringLiteral("García\t111Luna\t222"));
    // Read, the list lets go of the connection.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("2"));
    Sql::cambio(QStringLiteral("DELETE FROM clientes WHERE nombre = ?"), {QStringLiteral("Luna")});
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text().toString(), QStringLiteral("García\t111"));
}

// A statement run from inside a list's read, with rows still to come, is refused too.
void tst_clientrules::nothingElseRunsInsideAListRead()
{
    QVERIFY_THROWS_EXCEPTION(std::logic_error, Sql::leer(customers, [&](const QSqlDatabase& connection) {
                                 ClientQuery query(connection, customers, {QStringLiteral("%")});
                                 QVERIFY(query.next());
                                 Sql::consulta(QStringLiteral("SELECT 1"));
                             }));
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text().toString(),
             QStringLiteral("García\t111Luna\t222"));
}

// The connection is lost in the middle of a transaction: the server undoes what it had, and
// the changes after it are not run on a new session of their own, each committed at once.
void tst_clientrules::lostConnectionInsideATransactionIsNotOpenedAgain()
{
    const QString insert = QStringLiteral("INSERT INTO clientes (nombre, telefono) VALUES (?, ?);");
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("Ríos"), QStringLiteral("333")});
        db->dropProgramConnection();
        try {
            Sql::cambio(insert, {QStringLiteral("Vera"), QStringLiteral("444")});
            QFAIL("a change on a lost connection was taken as stored");
        } catch (const DbError& error) {
            QVERIFY(error.connectionLost());
        }
        try {
            Sql::cambio(insert, {QStringLiteral("Paz"), QStringLiteral("555")});
            QFAIL("the transaction's next change ran on a new connection");
        } catch (const DbError& error) {
            QVERIFY(error.connectionLost());
        }
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::consulta(QStringLiteral("SELECT 1")));
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("2"));
    // The transaction over, the next statement opens the connection again.
    QCOMPARE(QueryRows::read(customers, {QStringLiteral("%")}, columns).text().toString(),
             QStringLiteral("García\t111Luna\t222"));
}

QTEST_MAIN(tst_clientrules)
#include "tst_clientrules.moc"
