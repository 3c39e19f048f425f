/*
 * Exercises the data layer's Sql helpers against a TestDatabase rebuilt for each test.
 * Sql::consulta results are compared with a plain forward-only QSqlQuery on the same connection,
 * and Sql::cambio is checked inside Transaccion blocks. A Transaccion lives for one block:
 * confirmar commits, and leaving the block without it undoes the block's changes, as the
 * failed-change test shows. Module1::conexion() supplies the connection for both sides, and
 * Conectar between two transactions checks that statements kept from the first still leave the
 * second working on the new connection.
 */
#include "data/class1.h"
#include "data/dberror.h"
#include "data/module1.h"
#include "data/sql.h"
#include "tests/support/testdatabase.h"

#include <QSqlRecord>
#include <QTest>

#include <memory>

// What the data layer keeps between reads and between changes: the column list of a query,
// and the statements prepared while a transaction is open.
class tst_sqlreuse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh database per test keeps one test's rows out of the next.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    void queryReadsByNameAsByPosition_data();
    void queryReadsByNameAsByPosition();
    void twoQueriesReadSideBySide();
    void repeatedChangeStoresEachRowItsValues();
    void failedChangeLeavesTheStatementUsable();
    void newConnectionBetweenTransactions();

private:
    std::unique_ptr<TestDatabase> db;
};

void tst_sqlreuse::queryReadsByNameAsByPosition_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("every column") << "SELECT * FROM articulos ORDER BY id;";
    QTest::newRow("computed and null columns")
        << "SELECT id, preciovta * 2 AS doble, NULL AS nada, nombre FROM articulos ORDER BY id;";
    QTest::newRow("joined tables") << "SELECT clientesxarticulos.id, articulos.nombre, clientesxarticulos.fecha "
                                      "FROM clientesxarticulos, articulos WHERE articulos.id = id_articulo ORDER BY 1;";
}

// Whatever the statement, a query from the data layer gives what the driver's own query gives,
// column by column, read by name or by position.
void tst_sqlreuse::queryReadsByNameAsByPosition()
{
    QFETCH(QString, statement);
    const int alfajor = db->addArticulo(QStringLiteral("779001"), QStringLiteral("Alfajor"), QStringLiteral("12.50"));
    const int jugo = db->addArticulo(QStringLiteral("779002"), QStringLiteral("Jugo"), QStringLiteral("0.00"));
    const int cliente = db->addCliente(QStringLiteral("García"));
    db->addLinea(cliente, alfajor, QStringLiteral("2026-03-07"), QStringLiteral("2"));
    db->addLinea(cliente, jugo, QStringLiteral("2026-03-08"), QStringLiteral("1"));

    QSqlQuery direct(Module1::conexion().db());
    // The direct query is forward-only to match how the data layer reads.
    direct.setForwardOnly(true);
    QVERIFY(direct.prepare(statement));
    QVERIFY(direct.exec());
    QSqlQuery query = Sql::consulta(statement);

    QVERIFY(query.isActive());
    QVERIFY(query.isSelect());
    // Both queries are compared before the first next, positioned before any row.
    QCOMPARE(query.at(), direct.at());
    const QSqlRecord columns = query.record();
    QCOMPARE(columns.count(), direct.record().count());
    int rows = 0;
    while (direct.next()) {
        QVERIFY(query.next());
        QVERIFY(query.isValid());
        for (int c = 0; c < columns.count(); ++c) {
            const QString name = columns.fieldName(c);
            QCOMPARE(columns.fieldName(c), direct.record().fieldName(c));
            QCOMPARE(query.value(c), direct.value(c));
            // Each column is read by position, by name, through its null flag and through
            // record(), and all must agree with the driver's value.
            QCOMPARE(query.value(name), direct.value(c));
            QCOMPARE(query.isNull(name), direct.isNull(c));
            QCOMPARE(query.record().value(c), direct.value(c));
        }
        ++rows;
    }
    // At least one row must be read, so an empty result cannot pass the test by skipping the loop.
    QVERIFY(rows > 0);
    QVERIFY(!query.next());
    QVERIFY(!query.isValid());
}

void tst_sqlreuse::twoQueriesReadSideBySide()
{
    db->addCliente(QStringLiteral("Luna"), QStringLiteral("1"));
    db->addCliente(QStringLiteral("Paz"), QStringLiteral("2"));
    db->addArticulo(QStringLiteral("7"), QStringLiteral("Té"), QStringLiteral("3"));

    QSqlQuery customers = Sql::consulta(QStringLiteral("SELECT * FROM clientes ORDER BY nombre;"));
    QStringList seen;
    while (customers.next()) {
        // A second query is opened and read on each pass while customers is still being read, and
        // the outer query must go on from where it was.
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
        // The empty QString for telefono must be stored as given, not taken from the row before
        // it.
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
            // 1264 is the error number the test expects for the out-of-range price.
            QCOMPARE(error.number(), 1264);
        }
    }
    // The throw left the block without confirmar, so the Alfajor row inserted before it is undone
    // too.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("0"));
    {
        Transaccion transaccion;
        Sql::cambio(insert, {QStringLiteral("3"), QStringLiteral("Jugo"), QStringLiteral("3")});
        transaccion.confirmar();
    }
    // The same statement also works outside any transaction.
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
    // One row from before the reconnection and two after it make 3.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("3"));
}

QTEST_MAIN(tst_sqlreuse)
#include "tst_sqlreuse.moc"
