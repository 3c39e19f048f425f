// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "db/module1.h"
#include "db/sql.h"
#include "tests/support/faults.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// The account screen while other tills work on the same customer, and when the answer to a
// payment is lost: driven as the operator drives it.
class tst_saldoscajas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void anotherTillHoldingTheRows();
    void accountChangedUnderThePayment();
    void lostAnswerToThePayment();
    void anotherAmountAfterAnUnknownOutcome();

private:
    std::unique_ptr<saldos> abrir();
    QList<int> vender(const QStringList& precios);
    QStringList fechasDePago();
    QStringList totales(saldos& screen) { return columnTexts(control<FlexGrid>(&screen, "Grid1"), 4); }
    void pagar(saldos& screen, const QString& monto);

    std::unique_ptr<TestDatabase> db;
    int cliente = 0;
    const QString impago = u"0000-00-00"_s;
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
};

void tst_saldoscajas::init()
{
    db = std::make_unique<TestDatabase>();
    cliente = db->addCliente(u"Garcia Ana"_s);
}

void tst_saldoscajas::cleanup()
{
    Sql::FaultPoint::set({});
    db.reset();
}

std::unique_ptr<saldos> tst_saldoscajas::abrir()
{
    auto screen = std::make_unique<saldos>(Customer{QString::number(cliente), u"Garcia Ana"_s});
    if (!showActive(*screen))
        qWarning("the account screen did not become active");
    return screen;
}

QList<int> tst_saldoscajas::vender(const QStringList& precios)
{
    QList<int> ids;
    for (const QString& precio : precios) {
        const int articulo = db->addArticulo(u"c"_s + QString::number(ids.size()), u"Art "_s + precio, precio);
        ids << db->addLinea(cliente, articulo, u"2026-03-01"_s, u"1"_s);
    }
    return ids;
}

QStringList tst_saldoscajas::fechasDePago()
{
    QStringList fechas;
    for (const QStringList& row : db->rows(u"SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s))
        fechas << row.first();
    return fechas;
}

void tst_saldoscajas::pagar(saldos& screen, const QString& monto)
{
    auto* ingresar = control<QLineEdit>(&screen, "ingresar");
    ingresar->clear();
    QTest::keyClicks(ingresar, monto);
    press(&screen, "Command2");
}

void tst_saldoscajas::anotherTillHoldingTheRows()
{
    MessageRecorder boxes;
    const QList<int> ids = vender({u"30"_s, u"40"_s, u"10"_s});
    auto screen = abrir();
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"80"_s);

    // Another till settled the last item a moment ago, and now holds the customer's items in a
    // payment of its own that does not end.
    db->exec(u"UPDATE clientesxarticulos SET fechapago='2026-3-6' WHERE id=?"_s, {ids[2]});
    QSqlDatabase otraCaja = db->otherConnection(u"caja2"_s);
    QSqlQuery hold(otraCaja);
    QVERIFY(hold.exec(u"START TRANSACTION"_s));
    QVERIFY(hold.exec(u"SELECT id FROM clientesxarticulos WHERE id_cliente="_s + QString::number(cliente)
                      + u" AND fechapago='0000-00-00' FOR UPDATE"_s));
    // This till gives up waiting after a second instead of the server's usual fifty.
    Sql::cambio(u"SET SESSION innodb_lock_wait_timeout=1"_s);

    pagar(*screen, u"50"_s);

    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(u"Error 1205"_s), qPrintable(boxes.calls().first().text));
    QCOMPARE(fechasDePago(), QStringList({impago, impago, u"2026-03-06"_s}));
    // The list was read again: the item the other till settled is gone.
    QCOMPARE(totales(*screen), QStringList({u"30"_s, u"40"_s}));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"70"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"0.00"_s);

    // Once the other till lets go, the same press pays.
    QVERIFY(hold.exec(u"ROLLBACK"_s));
    press(screen.get(), "Command2");
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(fechasDePago(), QStringList({hoy, impago, u"2026-03-06"_s}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"20"_s);
    QCOMPARE(totales(*screen), QStringList({u"40"_s}));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"40"_s);
}

void tst_saldoscajas::accountChangedUnderThePayment()
{
    MessageRecorder boxes;
    const QList<int> ids = vender({u"30"_s, u"40"_s, u"10"_s});
    auto screen = abrir();

    // While the operator counts the money, another till settles the first item.
    db->exec(u"UPDATE clientesxarticulos SET fechapago='2026-3-6' WHERE id=?"_s, {ids[0]});
    pagar(*screen, u"50"_s);

    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(u"La cuenta del cliente cambió"_s),
             qPrintable(boxes.calls().first().text));
    QCOMPARE(fechasDePago(), QStringList({u"2026-03-06"_s, impago, impago}));
    QCOMPARE(totales(*screen), QStringList({u"40"_s, u"10"_s}));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"50"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"0.00"_s);

    // A sale by another till changes the account too.
    const int articulo = db->addArticulo(u"9"_s, u"Chicle"_s, u"5"_s);
    db->addLinea(cliente, articulo, u"2026-03-07"_s, u"1"_s);
    pagar(*screen, u"50"_s);
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(totales(*screen), QStringList({u"40"_s, u"10"_s, u"5"_s}));

    // Paid against the list now shown.
    pagar(*screen, u"50"_s);
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(fechasDePago(), QStringList({u"2026-03-06"_s, hoy, hoy, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"0"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"5"_s);
}

void tst_saldoscajas::lostAnswerToThePayment()
{
    MessageRecorder boxes;
    vender({u"30"_s, u"40"_s, u"10"_s});
    auto screen = abrir();
    {
        ScopedFault fault(Faults::loseCommitAnswer(*db));
        pagar(*screen, u"50"_s);
    }
    // As after any payment, with a word about the connection.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, u"Se cortó la conexión con el servidor, pero el pago quedó registrado."_s);
    QCOMPARE(fechasDePago(), QStringList({hoy, impago, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"20"_s);
    QVERIFY(control<QLineEdit>(screen.get(), "ingresar")->text().isEmpty());
    QCOMPARE(totales(*screen), QStringList({u"40"_s, u"10"_s}));
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"50"_s);

    // The next payment is a payment of its own.
    pagar(*screen, u"40"_s);
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(fechasDePago(), QStringList({hoy, hoy, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"0"_s);
}

// The first press was stored, but neither its answer nor the lookup reached the till. Another
// amount pressed under the same key is not taken for that payment: the screen says the earlier
// one stood, with its change, and the new amount was not applied.
void tst_saldoscajas::anotherAmountAfterAnUnknownOutcome()
{
    MessageRecorder boxes;
    vender({u"30"_s, u"40"_s, u"10"_s});
    auto screen = abrir();
    {
        ScopedFault fault(Faults::loseCommitAnswerAndLookup(*db));
        pagar(*screen, u"50"_s);
    }
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(fechasDePago(), QStringList({hoy, impago, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"0.00"_s);

    pagar(*screen, u"60"_s);
    QCOMPARE(boxes.calls().size(), 2);
    QVERIFY2(boxes.calls().at(1).text.startsWith(u"El pago anterior, cuya respuesta se perdió"_s),
             qPrintable(boxes.calls().at(1).text));
    QVERIFY(boxes.calls().at(1).text.contains(u"su vuelto es $ 20."_s));
    QVERIFY(boxes.calls().at(1).text.contains(u"El monto ingresado ahora no se cobró"_s));
    QCOMPARE(fechasDePago(), QStringList({hoy, impago, impago}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"20"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "ingresar")->text(), u"60"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"50"_s);

    // Pressed once more, the amount is a payment of its own.
    press(screen.get(), "Command2");
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(fechasDePago(), QStringList({hoy, hoy, hoy}));
    QCOMPARE(control<QLineEdit>(screen.get(), "Favor")->text(), u"10"_s);
    QCOMPARE(control<QLineEdit>(screen.get(), "debe")->text(), u"0"_s);
}

QTEST_MAIN(tst_saldoscajas)
#include "tst_saldoscajas.moc"
