// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/operacion.h"
#include "store/deshacerpago.h"
#include "store/pago.h"
#include "store/takingsrecords.h"
#include "tests/support/othertill.h"
#include "tests/support/testdatabase.h"

#include <QMap>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

Money pesos(const QString& text)
{
    return Money::fromText(text).value();
}

} // namespace

// The day's takings against the money in the drawer, whatever mix of tills wrote the day: this
// till and another one keeping the journal, and a till of the earlier version that marks items
// paid and writes no journal. Each step of a case says what money it put into the drawer or took
// out of it; the takings must come to that sum, item for item.
class tst_cajamixta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void takingsMatchTheDrawer_data();
    void takingsMatchTheDrawer();

private:
    // Runs one step; returns the money it put into the drawer (negative when handed back).
    Money step(const QString& what);
    qint64 lastPayment() const;

    std::unique_ptr<TestDatabase> db;
    int ana = 0;
    int beto = 0;
    QMap<QString, int> items;  // by letter: a and b of Ana, c of Beto
    QMap<QString, Money> prices;
    const QDate dia{2026, 3, 9};
};

void tst_cajamixta::init()
{
    db = std::make_unique<TestDatabase>();
    ana = db->addCliente(u"Garcia Ana"_s, {}, u"Alumnos"_s);
    beto = db->addCliente(u"Ruiz Beto"_s, {}, u"Alumnos"_s);
    const int croissant = db->addArticulo(u"1"_s, u"Croissant"_s, u"10"_s);
    const int jugo = db->addArticulo(u"2"_s, u"Jugo"_s, u"4"_s);
    const int sandwich = db->addArticulo(u"3"_s, u"Sándwich"_s, u"6"_s);
    items = {{u"a"_s, db->addLinea(ana, croissant, u"2026-03-09"_s, u"1"_s)},
             {u"b"_s, db->addLinea(ana, jugo, u"2026-03-09"_s, u"1"_s)},
             {u"c"_s, db->addLinea(beto, sandwich, u"2026-03-09"_s, u"1"_s)}};
    prices = {{u"a"_s, pesos(u"10"_s)}, {u"b"_s, pesos(u"4"_s)}, {u"c"_s, pesos(u"6"_s)}};
}

void tst_cajamixta::cleanup()
{
    db.reset();
}

qint64 tst_cajamixta::lastPayment() const
{
    return db->value(u"SELECT MAX(id) FROM diario WHERE tipo='pago'"_s).toLongLong();
}

Money tst_cajamixta::step(const QString& what)
{
    const QStringList words = what.split(u' ');
    const QString till = words.at(0);
    if (till == u"1.0") {
        // As the earlier version pays an item: the day without leading zeros, no journal.
        const QString item = words.at(1);
        db->exec(u"UPDATE clientesxarticulos SET fechapago='2026-3-9' WHERE id=? AND fechapago='0000-00-00'"_s,
                 {items.value(item)});
        return prices.value(item);
    }
    if (words.at(1) == u"paga") {
        const QString who = QString::number(words.at(2) == u"beto" ? beto : ana);
        const Money amount = pesos(words.at(3));
        if (till == u"esta") {
            const Pago::Resultado paid = Pago::registrar(who, amount, dia, Operacion::nuevaClave());
            if (paid.desenlace != Pago::Desenlace::Pagado || paid.vuelto != Money())
                qWarning("the payment did not settle its amount exactly");
            return amount;
        }
        auto other = OtherTill::start({u"pay"_s, who, amount.text(), dia.toString(Qt::ISODate)});
        const QString said = OtherTill::finish(*other);
        if (said != u"vuelto 0"_s)
            qWarning("the other till said %s", qPrintable(said));
        return amount;
    }
    // An undo hands back what the last payment took.
    const qint64 pago = lastPayment();
    const Money back = pesos(db->value(u"SELECT importe FROM diario WHERE id=?"_s, {pago}));
    if (till == u"esta") {
        if (DeshacerPago::deshacer(pago, u"se equivocó de cliente"_s, dia, Operacion::nuevaClave()).desenlace
            != DeshacerPago::Desenlace::Deshecho)
            qWarning("the payment was not undone");
    } else {
        auto other = OtherTill::start({u"undo"_s, QString::number(pago), dia.toString(Qt::ISODate)});
        OtherTill::finish(*other);
    }
    return -back;
}

void tst_cajamixta::takingsMatchTheDrawer_data()
{
    // Steps: "esta paga ana 10" (this till, journal), "otra paga ana 4" (another till, journal),
    // "esta deshace" (undoes the last payment), "1.0 a" (the earlier version pays item a).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("itemsCounted");

    QTest::newRow("a payment of the journal") << QStringList{u"esta paga ana 10"_s} << u"10"_s << 1;
    QTest::newRow("a payment undone the same day") << QStringList{u"esta paga ana 10"_s, u"esta deshace"_s} << u"0"_s << 0;
    QTest::newRow("undone, then paid by a till without the journal")
        << QStringList{u"esta paga ana 10"_s, u"esta deshace"_s, u"1.0 a"_s} << u"10"_s << 1;
    QTest::newRow("undone, then paid again with the journal")
        << QStringList{u"esta paga ana 10"_s, u"esta deshace"_s, u"esta paga ana 10"_s} << u"10"_s << 1;
    QTest::newRow("only the earlier version") << QStringList{u"1.0 a"_s, u"1.0 b"_s} << u"14"_s << 2;
    QTest::newRow("the earlier version, then the journal on the rest")
        << QStringList{u"1.0 a"_s, u"esta paga ana 4"_s} << u"14"_s << 2;
    QTest::newRow("two tills with the journal and one without")
        << QStringList{u"esta paga ana 10"_s, u"otra paga ana 4"_s, u"1.0 c"_s} << u"20"_s << 3;
    QTest::newRow("both undone, both paid by the earlier version")
        << QStringList{u"esta paga ana 14"_s, u"esta deshace"_s, u"1.0 a"_s, u"1.0 b"_s} << u"14"_s << 2;
    QTest::newRow("another till undoes, this one pays again")
        << QStringList{u"otra paga ana 14"_s, u"otra deshace"_s, u"esta paga ana 10"_s, u"1.0 b"_s, u"otra paga beto 6"_s}
        << u"20"_s << 3;
    QTest::newRow("undone twice over, the earlier version last")
        << QStringList{u"esta paga ana 10"_s, u"esta deshace"_s, u"otra paga ana 10"_s, u"esta deshace"_s, u"1.0 a"_s}
        << u"10"_s << 1;
}

void tst_cajamixta::takingsMatchTheDrawer()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, total);
    QFETCH(int, itemsCounted);

    Money drawer;
    for (const QString& what : std::as_const(steps))
        drawer += step(what);

    const Caja caja = TakingsRecords::delDia(dia);
    QCOMPARE(caja.totalCobrado, drawer.text());
    QCOMPARE(caja.totalCobrado, total);
    QCOMPARE(caja.itemsCobrados, itemsCounted);
    // The day before and the day after took nothing.
    QCOMPARE(TakingsRecords::delDia(dia.addDays(1)).totalCobrado, u"0"_s);
    QCOMPARE(TakingsRecords::delDia(dia.addDays(-1)).totalCobrado, u"0"_s);
}

QTEST_MAIN(tst_cajamixta)
#include "tst_cajamixta.moc"
