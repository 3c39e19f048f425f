// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pago.h"
#include "db/dberror.h"
#include "store/salelinerecords.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <QTest>

#include <memory>

namespace {

// Parses a fixed amount literal into Money and unwraps the result directly, so every literal
// passed here must be a well-formed amount.
Money pesos(const char* text)
{
    return Money::fromText(QString::fromLatin1(text)).value();
}

} // namespace

// A payment taken straight through Pago: the amounts it settles, the day it writes, and all or
// nothing.
class tst_pago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test runs against a fresh TestDatabase, which is dropped in cleanup so no lines carry
    // over.
    void init();
    void cleanup();
    void exactAmounts_data();
    void exactAmounts();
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

// Items sold at a price and a quantity, owed as the account lists them and settled by an amount:
// the amount owed settles exactly what it adds up to.
void tst_pago::exactAmounts_data()
{
    // Each entry is split on 'x' into price and quantity. The whole entry is also used as the
    // article's code, so every entry becomes its own article.
    QTest::addColumn<QStringList>("lineas");  // price x quantity, one a sold item
    QTest::addColumn<QString>("debe");        // as the account shows it before the payment
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("pagados");     // one character an item: 1 paid, 0 still owed
    QTest::addColumn<QString>("vuelto");
    QTest::addColumn<QString>("resto");       // owed after it

    const QStringList diezDe010(10, QStringLiteral("0.10x1"));
    QTest::newRow("10 x 0.10 paid with 1.00") << diezDe010 << "1" << "1.00" << "1111111111" << "0" << "0";
    // Nine items take 0.90. The last 0.10 is more than the 0.09 left, so that 0.09 comes back as
    // change and 0.1 is still owed.
    QTest::newRow("10 x 0.10, a cent short") << diezDe010 << "1" << "0.99" << "1111111110" << "0.09" << "0.1";
    QTest::newRow("3 x 2.20 paid with 6.60") << QStringList(3, QStringLiteral("2.20x1")) << "6.6" << "6.60" << "111"
                                             << "0" << "0";
    QTest::newRow("0.1 + 0.2 paid with 0.30") << QStringList{"0.10x1", "0.20x1"} << "0.3" << "0.30" << "11" << "0"
                                              << "0";
    // The first item takes the whole amount, leaving nothing for the 0.01, which stays owed.
    QTest::newRow("an item of 131072.01") << QStringList{"131072.01x1", "0.01x1"} << "131072.02" << "131072.01"
                                          << "10" << "0" << "0.01";
    // One cent short of the only item, so nothing is paid and the whole amount comes back.
    QTest::newRow("131072.01, a cent short") << QStringList{"131072.01x1"} << "131072.01" << "131072" << "0"
                                             << "131072" << "131072.01";
    // 999999999999.99 + 0.01 adds up to exactly 1000000000000.
    QTest::newRow("the largest price the column holds")
        << QStringList{"999999999999.99x1", "0.01x1"} << "1000000000000" << "1000000000000" << "11" << "0" << "0";
    QTest::newRow("0.333 x 3.00") << QStringList{"3.00x0.333"} << "0.999" << "1" << "1" << "0" << "0";
    // 1.25 x 1225 and 1225 x 1.25 each come to 1531.25, so the two lines add up to 3062.5.
    QTest::newRow("1.25 x 1225") << QStringList{"1.25x1225", "1225x1.25"} << "3062.5" << "3062.50" << "11" << "0"
                                 << "0";
    // 0 + (-5) + 20 = 15, so the 15 paid settles every line, including the zero line and the
    // negative one.
    QTest::newRow("negative and zero totals") << QStringList{"0x1", "-5x1", "10x2"} << "15" << "15" << "111" << "0"
                                              << "0";
    // A payment of 0 still marks the two lines that total 0 as paid, while the 2.50 line stays
    // owed.
    QTest::newRow("zero amount settles the free items at the head")
        << QStringList{"0x1", "0x3", "2.50x1"} << "2.5" << "0" << "110" << "0" << "2.5";
}

void tst_pago::exactAmounts()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, debe);
    QFETCH(QString, monto);
    QFETCH(QString, pagados);
    QFETCH(QString, vuelto);
    QFETCH(QString, resto);

    // The customer id is kept as text because Pago and SaleLineRecords take it that way.
    const QString cliente = QString::number(db->addCliente(QStringLiteral("Garcia Ana")));
    for (const QString& linea : lineas) {
        const QStringList precioPorCantidad = linea.split(QLatin1Char('x'));
        const int articulo = db->addArticulo(linea, QStringLiteral("Art ") + linea, precioPorCantidad[0]);
        db->addLinea(cliente.toInt(), articulo, QStringLiteral("2026-03-01"), precioPorCantidad[1]);
    }
    // Checks the starting balance first, so that a wrong result after the payment is not blamed on
    // the setup.
    QCOMPARE(SaleLineRecords::lista(cliente).debe, debe);

    // Returns the change as text in the same format as the expected vuelto.
    QCOMPARE(Pago::registrar(cliente, Money::fromText(monto).value(), QDate(2026, 3, 7)).text(), vuelto);

    QString estado;
    // Builds one character for each line, in id order: '0' for the all-zero date and '1' for any
    // other date.
    for (const QStringList& row : db->rows(QStringLiteral("SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id")))
        estado += row.first() == QLatin1String("0000-00-00") ? QLatin1Char('0') : QLatin1Char('1');
    QCOMPARE(estado, pagados);
    QCOMPARE(SaleLineRecords::lista(cliente).debe, resto);
}

void tst_pago::paymentDateIsStoredAndFound_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("guardado");

    // The stored date is zero-padded even when the day was given as a one-digit month and day.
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

    // Two items at 5.00 are paid exactly with 10, so both take the payment date.
    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("10"), dia).text(), QStringLiteral("0"));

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
    // The trigger refuses the update of the second line only, partway through a three-line
    // payment.
    db->exec(QStringLiteral("CREATE TRIGGER rechaza_pago BEFORE UPDATE ON clientesxarticulos FOR EACH ROW "
                            "IF NEW.id = ") + QString::number(segunda)
             + QStringLiteral(" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'pago rechazado'; END IF"));

    try {
        // Reaching the next line means Pago returned after a refused update.
        Pago::registrar(QString::number(cliente), pesos("15"), QDate(2026, 3, 7));
        QFAIL("the refused update was not reported");
    } catch (const DbError& error) {
        // The number and message raised by the trigger's SIGNAL reach the caller through DbError.
        QCOMPARE(error.number(), 1644);
        QCOMPARE(error.text(), QStringLiteral("pago rechazado"));
    }
    // No transaction is left open after the failure.
    QVERIFY(!Transaccion::enCurso());
    // None of the three lines is marked paid, not even one updated before the refused one.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago<>'0000-00-00'")),
             QStringLiteral("0"));
}

void tst_pago::onlyThisCustomersItemsArePaid()
{
    const int ana = db->addCliente(QStringLiteral("Garcia Ana"));
    const int beto = db->addCliente(QStringLiteral("Perez Beto"));
    const int articulo = db->addArticulo(QStringLiteral("779"), QStringLiteral("Alfajor"), QStringLiteral("5.00"));
    // Beto's line is the older of the two and is written first, so a payment that ignored the
    // customer would reach it first.
    db->addLinea(beto, articulo, QStringLiteral("2026-03-01"), QStringLiteral("1"));
    db->addLinea(ana, articulo, QStringLiteral("2026-03-02"), QStringLiteral("1"));

    // Only Ana's 5 is settled, so 95 of the 100 comes back.
    QCOMPARE(Pago::registrar(QString::number(ana), pesos("100"), QDate(2026, 3, 7)).text(), QStringLiteral("95"));

    QCOMPARE(db->rows(QStringLiteral("SELECT id_cliente, CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id")),
             (QList<QStringList>{{QString::number(beto), QStringLiteral("0000-00-00")},
                                 {QString::number(ana), QStringLiteral("2026-03-07")}}));
}

QTEST_MAIN(tst_pago)
#include "tst_pago.moc"
