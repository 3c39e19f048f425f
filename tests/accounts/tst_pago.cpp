#include "accounts/pago.h"
#include "data/dberror.h"
#include "data/sql.h"
#include "tests/support/testdatabase.h"

#include <QTest>

#include <memory>

// A payment taken straight through Pago: the day it writes, and all or nothing.
class tst_pago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void paymentDateIsStoredAndFound_data();
    void paymentDateIsStoredAndFound();
    void failureLeavesEveryItemUnpaid();
    void onlyThisCustomersItemsArePaid();

private:
    std::unique_ptr<TestDatabase> db;
};

void tst_pago::init()
{
    db = std::make_unique<TestDatabase>();
}

void tst_pago::cleanup()
{
    db.reset();
}

void tst_pago::paymentDateIsStoredAndFound_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");

    QTest::newRow("one-digit month and day") << QDate(2005, 3, 7) << "2005-3-7" << "2005-03-07";
    QTest::newRow("two-digit month and day") << QDate(2026, 12, 12) << "2026-12-12" << "2026-12-12";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << "2024-2-29" << "2024-02-29";
}

void tst_pago::paymentDateIsStoredAndFound()
{
    QFETCH(QDate, dia);
    QFETCH(QString, texto);
    QFETCH(QString, guardado);

    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    const int articulo = db->addArticulo(QStringLiteral("779"), QStringLiteral("Alfajor"), QStringLiteral("5.00"));
    db->addLinea(cliente, articulo, QStringLiteral("2005-03-01"), QStringLiteral("1"));
    db->addLinea(cliente, articulo, QStringLiteral("2005-03-02"), QStringLiteral("1"));

    QCOMPARE(Pago::registrar(QString::number(cliente), 10.0f, dia), 0.0);

    QCOMPARE(db->rows(QStringLiteral("SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id")),
             (QList<QStringList>{{guardado}, {guardado}}));
    // The paid-today listing looks the items up by the same text.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago=?"), {texto}),
             QStringLiteral("2"));
}

void tst_pago::failureLeavesEveryItemUnpaid()
{
    const int cliente = db->addCliente(QStringLiteral("Garcia Ana"));
    const int articulo = db->addArticulo(QStringLiteral("779"), QStringLiteral("Alfajor"), QStringLiteral("5.00"));
    db->addLinea(cliente, articulo, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    const int segunda = db->addLinea(cliente, articulo, QStringLiteral("2026-03-02"), QStringLiteral("1"));
    db->addLinea(cliente, articulo, QStringLiteral("2026-03-03"), QStringLiteral("1"));
    db->exec(QStringLiteral("CREATE TRIGGER rechaza_pago BEFORE UPDATE ON clientesxarticulos FOR EACH ROW "
                            "IF NEW.id = ") + QString::number(segunda)
             + QStringLiteral(" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'pago rechazado'; END IF"));

    try {
        Pago::registrar(QString::number(cliente), 15.0f, QDate(2026, 3, 7));
        QFAIL("the refused update was not reported");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), 1644);
        QCOMPARE(error.text(), QStringLiteral("pago rechazado"));
    }
    QVERIFY(!Transaccion::enCurso());
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago<>'0000-00-00'")),
             QStringLiteral("0"));
}

void tst_pago::onlyThisCustomersItemsArePaid()
{
    const int ana = db->addCliente(QStringLiteral("Garcia Ana"));
    const int beto = db->addCliente(QStringLiteral("Perez Beto"));
    const int articulo = db->addArticulo(QStringLiteral("779"), QStringLiteral("Alfajor"), QStringLiteral("5.00"));
    db->addLinea(beto, articulo, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    db->addLinea(ana, articulo, QStringLiteral("2026-03-02"), QStringLiteral("1"));

    QCOMPARE(Pago::registrar(QString::number(ana), 100.0f, QDate(2026, 3, 7)), 95.0);

    QCOMPARE(db->rows(QStringLiteral("SELECT id_cliente, CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id")),
             (QList<QStringList>{{QString::number(beto), QStringLiteral("0000-00-00")},
                                 {QString::number(ana), QStringLiteral("2026-03-07")}}));
}

QTEST_MAIN(tst_pago)
#include "tst_pago.moc"
