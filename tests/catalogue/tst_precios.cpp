// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "catalogue/articulos.h"
#include "catalogue/pricequestion.h"
#include "core/osaccount.h"
#include "db/class1.h"
#include "db/module1.h"
#include "db/schema.h"
#include "printing/paidtodaystatement.h"
#include "store/articlerecords.h"
#include "store/debtorrecords.h"
#include "store/historyrecords.h"
#include "store/pago.h"
#include "store/salelinerecords.h"
#include "store/salesaver.h"
#include "store/takingsrecords.h"
#include "tests/support/screenfixture.h"
#include "toolkit/msgbox.h"

#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

namespace {

Money pesos(const char* text)
{
    return Money::fromText(QString::fromLatin1(text)).value();
}

} // namespace

// A new price for an article that was sold: what was paid reads as it was paid everywhere (the
// account, the history, the day's takings, the statements, the exports), an unpaid item changes
// only when the operator says so on the article screen, and a payment settles only the amounts
// its screen showed.
class tst_precios : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newPriceKeepsWhatWasSold_data();
    void newPriceKeepsWhatWasSold();
    void samePriceAsksNothing();
    void priceOfZeroOrBelowAsksFirst_data();
    void priceOfZeroOrBelowAsksFirst();
    void priceChangedOnAnotherTillBeforePaying();

private:
    // Everything the program shows of the past and of the debts, as text.
    struct Snapshot {
        QList<QStringList> history;      // Ana's, row by row
        QList<QStringList> takingsSold;  // the day of the sales, as exported
        QList<QStringList> takingsPaid;  // the day of the payment, as exported
        QList<QStringList> paidStatement;
        QString paidStatementTotal;
        QString anaDebe;
        QString betoDebe;
        QList<QStringList> debtors;      // as exported
    };
    Snapshot snapshot();
    // Double-clicks the croissant on the article screen and saves it with the typed price.
    void savePrice(const QString& typed);

    int ana = 0;
    int beto = 0;
    int croissant = 0;
    const QDate vendido{2026, 3, 2};
    const QDate otroDia{2026, 3, 3};
};

void tst_precios::init()
{
    startFixture();
    db_->setSetting(u"caja/nombre"_s, u"Mostrador"_s);
    ana = db_->addCliente(u"Garcia Ana"_s, {}, u"Alumnos"_s);
    beto = db_->addCliente(u"Ruiz Beto"_s, {}, u"Alumnos"_s);
    croissant = db_->addArticulo(u"7790"_s, u"Croissant"_s, u"1.10"_s);
    const int sandwich = db_->addArticulo(u"7791"_s, u"Sándwich"_s, u"13.65"_s);
    const QString c = QString::number(croissant);

    // Ana paid 14.75 for a croissant and a sandwich the day she took them.
    QCOMPARE(SaleSaver::save(QString::number(ana), {{c, u"1"_s}, {QString::number(sandwich), u"1"_s}}, vendido),
             SaleSaver::Guardada::Ahora);
    QCOMPARE(Pago::registrar(QString::number(ana), pesos("14.75"), vendido).text(), u"0"_s);
    // Then one more croissant on account, and Beto two, stored by a till of the earlier
    // version, which keeps no price of its own.
    QCOMPARE(SaleSaver::save(QString::number(ana), {{c, u"1"_s}}, otroDia), SaleSaver::Guardada::Ahora);
    db_->addLinea(beto, croissant, u"2026-03-03"_s, u"2"_s);
}

void tst_precios::cleanup()
{
    stopFixture();
}

tst_precios::Snapshot tst_precios::snapshot()
{
    Snapshot shot;
    for (const Movimiento& row : HistoryRecords::historial(QString::number(ana)))
        shot.history << HistoryRecords::celdas(row);
    // A list's rows and its totals.
    const auto whole = [](const SheetTable& sheet) { return sheet.rows + sheet.summary().rows; };
    shot.takingsSold = whole(TakingsRecords::sheet(TakingsRecords::delDia(otroDia)));
    shot.takingsPaid = whole(TakingsRecords::sheet(TakingsRecords::delDia(vendido)));
    for (const ItemPagado& item : SaleLineRecords::pagadosEl(QString::number(ana), vendido))
        shot.paidStatement << QStringList{item.nombre, item.cantidad.toString(), item.preciovta.toString(),
                                          item.total.toString()};
    PaidTodayStatement statement(QString::number(ana), u"Garcia Ana"_s, vendido);
    (void)statement.document();
    shot.paidStatementTotal = statement.totalpagado();
    shot.anaDebe = SaleLineRecords::lista(QString::number(ana)).debe;
    shot.betoDebe = SaleLineRecords::lista(QString::number(beto)).debe;
    shot.debtors = whole(DebtorRecords::sheet(DebtorRecords::deudores()));
    return shot;
}

void tst_precios::savePrice(const QString& typed)
{
    openScreen<articulos>();
    QCOMPARE(grid()->TextMatrix(0, 2), u"Croissant"_s);
    doubleClickRow(grid(), 0);
    retype(box("precio"), typed);
    press("Command2");
}

void tst_precios::newPriceKeepsWhatWasSold_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("anaDebe");
    QTest::addColumn<QString>("betoDebe");
    QTest::newRow("No: the unpaid keep the price they were sold at") << int(MsgBox::No) << u"1.1"_s << u"2.2"_s;
    QTest::newRow("Sí: the unpaid are charged at the new price") << int(MsgBox::Yes) << u"11"_s << u"22"_s;
}

void tst_precios::newPriceKeepsWhatWasSold()
{
    QFETCH(int, answer);
    QFETCH(QString, anaDebe);
    QFETCH(QString, betoDebe);
    const Snapshot before = snapshot();
    QCOMPARE(before.paidStatementTotal, u"14.75"_s);
    QCOMPARE(before.takingsPaid.at(1).last(), u"14.75"_s);

    // The typo: 11,00 for 1,10.
    boxes_->answerNext(answer);
    savePrice(u"11,00"_s);
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text,
             u"Hay 2 artículos impagos de «Croissant» (2 clientes). ¿Cobrarlos al precio nuevo?"_s);
    QCOMPARE(boxes_->calls().first().style, MsgBox::YesNo | MsgBox::DefaultNo);
    QCOMPARE(db_->value(u"SELECT CAST(preciovta AS CHAR) FROM articulos WHERE id=?"_s, {croissant}), u"11.00"_s);

    const Snapshot after = snapshot();
    // What was paid, and what a past day took in and sold, never changes.
    QCOMPARE(after.takingsPaid, before.takingsPaid);
    QCOMPARE(after.takingsSold, before.takingsSold);
    QCOMPARE(after.paidStatement, before.paidStatement);
    QCOMPARE(after.paidStatementTotal, u"14.75"_s);
    QCOMPARE(after.history.mid(0, 3), before.history.mid(0, 3));
    QCOMPARE(after.history.at(0).mid(1, 4), QStringList({u"   Croissant"_s, u"1"_s, u"1.1"_s, u"1.1"_s}));
    // The debts change only with Sí.
    QCOMPARE(after.anaDebe, anaDebe);
    QCOMPARE(after.betoDebe, betoDebe);
    QCOMPARE(after.history.last().mid(3, 2), QStringList({anaDebe, anaDebe}));
    if (answer == MsgBox::No) {
        QCOMPARE(after.history, before.history);
        QCOMPARE(after.debtors, before.debtors);
        QCOMPARE(db_->value(u"SELECT COUNT(*) FROM diario WHERE tipo='precio'"_s), u"0"_s);
    } else {
        QCOMPARE(after.debtors.at(0).at(5), u"11"_s);
        QCOMPARE(after.debtors.at(1).at(5), u"22"_s);
        // Who, when, the old and the new price and how many items.
        const QList<QStringList> journal = db_->rows(
            u"SELECT id_cliente,caja,usuario,motivo,CAST(importe AS CHAR),hecho IS NOT NULL FROM diario WHERE tipo='precio'"_s);
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal.first(),
                 QStringList({u"0"_s, u"Mostrador"_s, OsAccount::name(),
                              u"Precio de 1.1 a 11 en 2 artículos impagos de «Croissant» (artículo "_s
                                  + QString::number(croissant) + u")"_s,
                              u"29.70000"_s, u"1"_s}));
        QCOMPARE(db_->rows(u"SELECT CAST(diarioitems.importe AS CHAR) FROM diarioitems JOIN diario "
                           "ON diario.id=diarioitems.id_diario WHERE diario.tipo='precio' ORDER BY id_item"_s),
                 QList<QStringList>({{u"1.10000"_s}, {u"2.20000"_s}}));
    }

    // Sold from now on at the new price, whatever the answer.
    QCOMPARE(SaleSaver::save(QString::number(beto), {{QString::number(croissant), u"1"_s}}, QDate(2026, 3, 4)),
             SaleSaver::Guardada::Ahora);
    QCOMPARE(SaleLineRecords::lista(QString::number(beto)).debe, (Money::fromText(betoDebe).value() + pesos("11")).text());
    // And a later start gives every line its price once: none changes.
    const QString prices = u"SELECT id,CAST(preciovta AS CHAR) FROM preciosventa WHERE id>0 ORDER BY id"_s;
    const QList<QStringList> kept = db_->rows(prices);
    Schema::prepararBase(Module1::conexion().db());
    QCOMPARE(db_->rows(prices), kept);
}

void tst_precios::samePriceAsksNothing()
{
    // A new name with the price it had: no new price, no question, nothing repriced.
    openScreen<articulos>();
    doubleClickRow(grid(), 0);
    retype(box("descripcion"), u"Medialuna"_s);
    retype(box("precio"), u"1.1"_s);
    press("Command2");
    QVERIFY(boxes_->calls().isEmpty());
    QCOMPARE(db_->value(u"SELECT nombre FROM articulos WHERE id=?"_s, {croissant}), u"Medialuna"_s);
    QCOMPARE(SaleLineRecords::lista(QString::number(beto)).debe, u"2.2"_s);
}

void tst_precios::priceOfZeroOrBelowAsksFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("zero, No") << u"0"_s << int(MsgBox::No) << QString();
    QTest::newRow("zero, Sí") << u"0,00"_s << int(MsgBox::Yes) << u"0.00"_s;
    QTest::newRow("below zero, No") << u"-2"_s << int(MsgBox::No) << QString();
    QTest::newRow("below zero, Sí") << u"-2"_s << int(MsgBox::Yes) << u"-2.00"_s;
}

void tst_precios::priceOfZeroOrBelowAsksFirst()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    openScreen<articulos>();
    type(box("codigo"), u"999"_s);
    type(box("descripcion"), u"Muestra"_s);
    type(box("precio"), typed);
    boxes_->answerNext(answer);
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text, PriceQuestion::nonPositive(u"Muestra"_s, stored.isEmpty() ? QString(typed).replace(u',', u'.') : Money::fromText(stored).value().text()));
    QVERIFY(boxes_->calls().first().text.startsWith(u"El precio de «Muestra» queda en "_s));
    QCOMPARE(boxes_->calls().first().style, MsgBox::YesNo | MsgBox::DefaultNo);
    QCOMPARE(db_->value(u"SELECT CAST(preciovta AS CHAR) FROM articulos WHERE codigo='999'"_s), stored);
    // Not saved: what was typed stays to be mended.
    if (stored.isEmpty())
        QCOMPARE(box("precio")->text(), typed);
}

void tst_precios::priceChangedOnAnotherTillBeforePaying()
{
    // The account lists the croissant at 1.10; meanwhile another till charges it at 11.
    saldos& screen = openScreen<saldos>(Customer{QString::number(ana), u"Garcia Ana"_s});
    QCOMPARE(columnTexts(grid(), 4), QStringList({u"1.1"_s}));
    QVERIFY(!ArticleRecords::saveUnlessCodeTaken(QString::number(croissant), u"7790"_s, u"Croissant"_s, u"11"_s, true));

    type(box("ingresar"), u"20"_s);
    press("Command2");
    // Nothing settled at an amount the screen never showed: it says so and shows the account again.
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE id_cliente=? AND fechapago='0000-00-00'"_s, {ana}),
             u"1"_s);
    QCOMPARE(boxes_->calls().size(), 1);
    QVERIFY(boxes_->calls().first().text.startsWith(u"La cuenta del cliente cambió"_s));
    QCOMPARE(columnTexts(grid(), 4), QStringList({u"11"_s}));
    QCOMPARE(box("debe")->text(), u"11"_s);

    // Paid again with the account as it now stands.
    retype(box("ingresar"), u"20"_s);
    press("Command2");
    QCOMPARE(box("Favor")->text(), u"9"_s);
    QCOMPARE(grid()->Rows(), 0);
    (void)screen;
}

QTEST_MAIN(tst_precios)
#include "tst_precios.moc"
