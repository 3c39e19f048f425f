// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"
#include "db/clientlibrary.h"
#include "db/clientquery.h"
#include "db/dberror.h"
#include "db/earlyread.h"
#include "db/module1.h"
#include "db/queryrows.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <QSqlRecord>
#include <QTest>
#include <QtGlobal>

#include <memory>

// How the data layer reads and changes in bulk: lists read straight into grid rows, and the
// statements prepared while a transaction is open.
class tst_sqlreuse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void listRowsHoldWhatTheDriverGives_data();
    void listRowsHoldWhatTheDriverGives();
    void clientReadWritesNumbersAsTheDriverPathDoes();
    void clientReadSurvivesADroppedConnection();
    void twoQueriesReadSideBySide();
    void earlyReadKeepsTheConnectionInStep_data();
    void earlyReadKeepsTheConnectionInStep();
    void earlyReadOnADroppedConnectionLeavesItToTheUsualRead();
    void repeatedChangeStoresEachRowItsValues();
    void failedChangeLeavesTheStatementUsable();
    void newConnectionBetweenTransactions();

private:
    // The list read through Qt's driver, as when the driver is built on another client library.
    static TabRows readThroughDriver(const QString& statement, const QVariantList& values,
                                     const QList<QueryRows::Column>& columns);
    std::unique_ptr<TestDatabase> db;
};

TabRows tst_sqlreuse::readThroughDriver(const QString& statement, const QVariantList& values,
                                        const QList<QueryRows::Column>& columns)
{
    const QString driverFile = ClientLibrary::fileOf(Module1::conexion().db().driver());
    {
        // Told of no driver file, the check finds no client it shares and says so.
        const QtMessageHandler usual = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        ClientLibrary::decide(QString());
        qInstallMessageHandler(usual);
    }
    TabRows rows;
    try {
        rows = QueryRows::read(statement, values, columns);
    } catch (...) {
        ClientLibrary::decide(driverFile);
        throw;
    }
    if (!ClientLibrary::decide(driverFile))
        throw std::runtime_error("the driver's own client library was not recognised");
    return rows;
}

void tst_sqlreuse::listRowsHoldWhatTheDriverGives_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("every column") << "SELECT * FROM articulos ORDER BY id;";
    QTest::newRow("computed and null columns")
        << "SELECT id, preciovta * 2 AS doble, NULL AS nada, CAST(NULL AS SIGNED) AS ninguno, nombre "
           "FROM articulos ORDER BY id;";
    QTest::newRow("a text longer than a column's first room")
        << "SELECT id, REPEAT(nombre, 200) AS largo, codigo FROM articulos ORDER BY id;";
    QTest::newRow("a zero date and a bound value")
        << "SELECT id, fechapago, cantidad FROM clientesxarticulos WHERE id_cliente <> ? ORDER BY id;";
    QTest::newRow("joined tables, dates and big numbers")
        << "SELECT clientesxarticulos.id, articulos.nombre, clientesxarticulos.fecha, "
           "clientesxarticulos.id * 10000000000 AS grande, -clientesxarticulos.id AS negativo "
           "FROM clientesxarticulos, articulos WHERE articulos.id = id_articulo ORDER BY 1;";
}

// Whatever the statement, a list read into grid rows holds in each cell the text of what the
// driver gives for that column: texts with tabs and accents, integers, decimals, dates, NULL
// (empty, where the driver's typed NULL integer reads as 0). Read through the driver or through
// the C client, the rows are the same.
void tst_sqlreuse::listRowsHoldWhatTheDriverGives()
{
    QFETCH(QString, statement);
    const int alfajor = db->addArticulo(QStringLiteral("779001"), QStringLiteral("Alfajor\tde maicena"), QStringLiteral("12.50"));
    const int jugo = db->addArticulo(QStringLiteral("779002"), QStringLiteral("Jugo de limón"), QStringLiteral("0.00"));
    const int cliente = db->addCliente(QStringLiteral("García"));
    db->addLinea(cliente, alfajor, QStringLiteral("2026-03-07"), QStringLiteral("2"));
    db->addLinea(cliente, jugo, QStringLiteral("2026-03-08"), QStringLiteral("1"));

    const QVariantList values = statement.contains(QLatin1Char('?')) ? QVariantList{QStringLiteral("0")} : QVariantList{};
    QSqlQuery direct(Module1::conexion().db());
    direct.setForwardOnly(true);
    QVERIFY(direct.prepare(statement));
    for (const QVariant& value : values)
        direct.addBindValue(value);
    QVERIFY(direct.exec());
    // NULL is an empty cell, where the driver's typed NULL integer would read as 0.
    QList<QStringList> expected;
    while (direct.next()) {
        QStringList cells;
        for (int c = 0; c < direct.record().count(); ++c)
            cells << (direct.isNull(c) ? QString() : direct.value(c).toString());
        expected << cells;
    }
    QVERIFY(!expected.isEmpty());

    QList<QueryRows::Column> columns;
    const QSqlRecord record = direct.record();
    for (int c = 0; c < record.count(); ++c)
        columns.append({record.fieldName(c)});
    const TabRows rows = readThroughDriver(statement, values, columns);
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QCOMPARE(rows.row(r).toString(), expected.at(r).join(QLatin1Char('\t')));
        QCOMPARE(rows.cells(r), expected.at(r));
    }

    const TabRows client = QueryRows::read(statement, values, columns);
    QCOMPARE(client.size(), expected.size());
    QCOMPARE(client.widestRow(), rows.widestRow());
    // A tab inside a name stays inside its cell on both paths.
    QCOMPARE(client.tabsInCells().size(), rows.tabsInCells().size());
    for (qsizetype r = 0; r < client.size(); ++r) {
        QCOMPARE(client.row(r).toString(), expected.at(r).join(QLatin1Char('\t')));
        QCOMPARE(client.cells(r), expected.at(r));
    }
}

// Columns shown as numbers (prices, quantities, amounts) come out of the C client as they come
// out of the driver: trailing zeros gone, integers and texts as they are, NULL empty.
void tst_sqlreuse::clientReadWritesNumbersAsTheDriverPathDoes()
{
    const int alfajor = db->addArticulo(QStringLiteral("779001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    const int agua = db->addArticulo(QStringLiteral("779002"), QStringLiteral("Agua"), QStringLiteral("-3.00"));
    const int cliente = db->addCliente(QStringLiteral("García"));
    db->addLinea(cliente, alfajor, QStringLiteral("2026-03-07"), QStringLiteral("2.125"));
    db->addLinea(cliente, agua, QStringLiteral("2026-03-08"), QStringLiteral("1"));
    const QString statement = QStringLiteral(
        "SELECT clientesxarticulos.id, cantidad, preciovta, preciovta * cantidad AS total, NULL AS nada, "
        "articulos.nombre, 0.000 AS cero FROM clientesxarticulos, articulos "
        "WHERE articulos.id = id_articulo AND id_cliente = ? ORDER BY clientesxarticulos.id;");
    QList<QueryRows::Column> columns;
    for (const char* name : {"id", "cantidad", "preciovta", "total", "nada", "nombre", "cero", "falta"})
        columns.append({QString::fromLatin1(name), true});

    const TabRows driver = readThroughDriver(statement, {QString::number(cliente)}, columns);
    const TabRows client = QueryRows::read(statement, {QString::number(cliente)}, columns);
    QCOMPARE(client.size(), 2);
    QCOMPARE(driver.size(), 2);
    QCOMPARE(client.text().toString(), driver.text().toString());
    QVERIFY2(client.row(0).toString().contains(QStringLiteral("\t2.125\t12.5\t26.5625\t\tAlfajor\t0\t")),
             qPrintable(client.row(0).toString()));
}

// A list read finds the connection gone (the server dropped it): it is opened again and the
// list read whole, once.
void tst_sqlreuse::clientReadSurvivesADroppedConnection()
{
    db->addCliente(QStringLiteral("García"), QStringLiteral("111"));
    db->addCliente(QStringLiteral("Luna"), QStringLiteral("222"));
    const QString statement = QStringLiteral("SELECT * FROM clientes WHERE nombre LIKE ? ORDER BY nombre;");
    const QList<QueryRows::Column> columns{{QStringLiteral("nombre")}, {QStringLiteral("telefono")}};
    const auto connectionId = [] {
        QSqlQuery id = Sql::consulta(QStringLiteral("SELECT CONNECTION_ID()"));
        return id.next() ? id.value(0).toString() : QString();
    };
    const QString before = connectionId();
    db->exec(QStringLiteral("KILL ") + before);

    const TabRows rows = QueryRows::read(statement, {QStringLiteral("%")}, columns);
    QCOMPARE(rows.text().toString(), QStringLiteral("García\t111Luna\t222"));
    QVERIFY(connectionId() != before);
}

void tst_sqlreuse::earlyReadKeepsTheConnectionInStep_data()
{
    QTest::addColumn<int>("customers");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a few, read") << 3 << true;
    QTest::newRow("a few, dropped unread") << 3 << false;
    // More than the socket holds: the server is still sending when the read is dropped.
    QTest::newRow("many, read") << 20000 << true;
    QTest::newRow("many, dropped unread") << 20000 << false;
}

// A list sent ahead gives the rows the usual read gives, once; read or dropped unread, the
// connection is ready for the next statement.
void tst_sqlreuse::earlyReadKeepsTheConnectionInStep()
{
    QFETCH(int, customers);
    QFETCH(bool, taken);
    db->exec(QStringLiteral("INSERT INTO clientes (nombre, telefono) SELECT CONCAT('Cliente ', seq), seq "
                            "FROM seq_1_to_%1").arg(customers));
    const QString statement = QStringLiteral("SELECT * FROM clientes WHERE nombre LIKE ? ORDER BY nombre;");
    const QList<QueryRows::Column> columns{{QStringLiteral("nombre")}, {QStringLiteral("telefono")}};
    const TabRows usual = QueryRows::read(statement, {QStringLiteral("%")}, columns);
    QCOMPARE(usual.size(), customers);
    {
        EarlyRead early(statement, {QStringLiteral("%")});
        if (taken) {
            TabRows rows;
            QVERIFY(early.take([&](ClientQuery& query) { rows = QueryRows::fill(query, columns); }));
            QCOMPARE(rows.text(), usual.text());
            QVERIFY(!early.take([](ClientQuery&) {}));
        }
    }
    QSqlQuery count = Sql::consulta(QStringLiteral("SELECT COUNT(*) FROM clientes"));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), customers);
    QCOMPARE(QueryRows::read(statement, {QStringLiteral("Cliente 1%")}, columns).row(0).toString(),
             QStringLiteral("Cliente 1\t1"));
}

// Sent on a connection the server has dropped, a list sent ahead has no rows and reports
// nothing; the usual read then opens the connection again and lists them.
void tst_sqlreuse::earlyReadOnADroppedConnectionLeavesItToTheUsualRead()
{
    db->addCliente(QStringLiteral("García"), QStringLiteral("111"));
    const QString statement = QStringLiteral("SELECT * FROM clientes WHERE nombre LIKE ? ORDER BY nombre;");
    const QList<QueryRows::Column> columns{{QStringLiteral("nombre")}, {QStringLiteral("telefono")}};
    QSqlQuery id = Sql::consulta(QStringLiteral("SELECT CONNECTION_ID()"));
    QVERIFY(id.next());
    db->exec(QStringLiteral("KILL ") + id.value(0).toString());

    EarlyRead early(statement, {QStringLiteral("%")});
    TabRows rows;
    QVERIFY(!early.take([&](ClientQuery& query) { rows = QueryRows::fill(query, columns); }));
    QCOMPARE(QueryRows::read(statement, {QStringLiteral("%")}, columns).text().toString(), QStringLiteral("García\t111"));
}

void tst_sqlreuse::twoQueriesReadSideBySide()
{
    db->addCliente(QStringLiteral("Luna"), QStringLiteral("1"));
    db->addCliente(QStringLiteral("Paz"), QStringLiteral("2"));
    db->addArticulo(QStringLiteral("7"), QStringLiteral("Té"), QStringLiteral("3"));

    QSqlQuery customers = Sql::consulta(QStringLiteral("SELECT * FROM clientes ORDER BY nombre;"));
    QStringList seen;
    while (customers.next()) {
        QSqlQuery articles = Sql::consulta(QStringLiteral("SELECT * FROM articulos;"));
        QVERIFY(articles.next());
        seen << customers.value(QStringLiteral("nombre")).toString() + QLatin1Char('/')
                    + articles.value(QStringLiteral("nombre")).toString();
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("Luna/Té"), QStringLiteral("Paz/Té")}));
}

// One statement repeated in a transaction (the lines of a sale) stores each row with its own
// values, an empty text included.
void tst_sqlreuse::repeatedChangeStoresEachRowItsValues()
{
    const QString insert = QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?);");
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("Ríos"), QStringLiteral("111"), QStringLiteral("Alumnos")});
        Sql::cambio(insert, {QStringLiteral("Vera"), QString(), QStringLiteral("Otros")});
        Sql::cambio(insert, {QStringLiteral("O'Brien"), QStringLiteral("333"), QStringLiteral("Docentes")});
        transaccion.confirmar();
    }
    QCOMPARE(db->rows(QStringLiteral("SELECT nombre, telefono, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("Ríos"), QStringLiteral("111"), QStringLiteral("Alumnos")},
                                 {QStringLiteral("Vera"), QString(), QStringLiteral("Otros")},
                                 {QStringLiteral("O'Brien"), QStringLiteral("333"), QStringLiteral("Docentes")}}));
}

// A change the server refuses undoes the transaction; the same statement works again afterwards.
void tst_sqlreuse::failedChangeLeavesTheStatementUsable()
{
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);");
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("Alfajor"), QStringLiteral("2.5")});
        try {
            // Out of range for DECIMAL(14,2).
            Sql::cambio(insert, {QStringLiteral("2"), QStringLiteral("Caro"), QStringLiteral("1e20")});
            QFAIL("an out-of-range price was stored");
        } catch (const DbError& error) {
            QCOMPARE(error.number(), 1264);
        }
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("0"));
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("3"), QStringLiteral("Jugo"), QStringLiteral("3")});
        transaccion.confirmar();
    }
    Sql::cambio(insert, {QStringLiteral("4"), QStringLiteral("Agua"), QStringLiteral("1")});
    QCOMPARE(db->rows(QStringLiteral("SELECT codigo FROM articulos ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("3")}, {QStringLiteral("4")}}));
}

void tst_sqlreuse::newConnectionBetweenTransactions()
{
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);");
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("Alfajor"), QStringLiteral("2.5")});
        transaccion.confirmar();
    }
    Module1::conexion().Conectar();
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("2"), QStringLiteral("Jugo"), QStringLiteral("3")});
        Sql::cambio(insert, {QStringLiteral("3"), QStringLiteral("Agua"), QStringLiteral("1")});
        transaccion.confirmar();
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("3"));
}

QTEST_MAIN(tst_sqlreuse)
#include "tst_sqlreuse.moc"
