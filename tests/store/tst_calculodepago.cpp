// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/calculodepago.h"
#include "core/money.h"

#include <QTest>

// The payment arithmetic on its own: which items an amount settles and what change it leaves.
// Amounts are written as the database and the operator write them.
class tst_calculodepago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the item totals as text, the amount paid, the indexes expected to be settled
    // and the expected sum. For example, totals 30, 40, 10 with 50: 30 fits (sum 30), and 30+40=70
    // is over 50, so settling stops there. The 10 is left unpaid even though 30+10 would fit.
    void repartir_data();
    void repartir();
    void vuelto_data();
    void vuelto();
    void cabeEnMonto_data();
    void cabeEnMonto();
};

namespace {

// Reads an amount as the operator would type it. A literal that does not parse ends the whole run
// rather than feeding a wrong value into a comparison.
Money amount(const QString& text)
{
    const std::optional<Money> value = Money::fromText(text);
    if (!value)
        qFatal("not an amount: %s", qPrintable(text));
    return *value;
}

} // namespace

void tst_calculodepago::repartir_data()
{
    QTest::addColumn<QStringList>("totales");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QList<int>>("pagados");
    QTest::addColumn<QString>("suma");

    QTest::newRow("stops at the first item that no longer fits")
        << QStringList{"30", "40", "10"} << "50" << QList<int>{0} << "30";
    QTest::newRow("exact amount settles everything") << QStringList{"30", "40", "10"} << "80" << QList<int>{0, 1, 2} << "80";
    QTest::newRow("larger amount settles everything")
        << QStringList{"30", "40", "10"} << "100" << QList<int>{0, 1, 2} << "80";
    // The two leading zeros keep the sum at 0, which does not exceed an amount of 0, so both are
    // settled. The 5 is the first item over it and ends the list.
    QTest::newRow("zero amount still settles leading zero totals")
        << QStringList{"0", "0", "5", "0"} << "0" << QList<int>{0, 1} << "0";
    QTest::newRow("negative amount settles nothing") << QStringList{"30"} << "-5" << QList<int>{} << "0";
    QTest::newRow("nothing owed") << QStringList{} << "10" << QList<int>{} << "0";
    // Totals are written with five decimals, as the database writes them. Summing 0.1 ten times in
    // binary floating point gives just under 1, so this row only passes if the sum reaches exactly
    // 1.00.
    QTest::newRow("ten items of 0.10 fit in 1.00")
        << QStringList(10, QStringLiteral("0.10000")) << "1.00" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "1";
    QTest::newRow("three items of 2.20 fit in 6.60") << QStringList(3, QStringLiteral("2.20000")) << "6.60" << QList<int>{0, 1, 2} << "6.6";
    QTest::newRow("0.10 and 0.20 fit in 0.30") << QStringList{"0.10000", "0.20000"} << "0.30" << QList<int>{0, 1} << "0.3";
    QTest::newRow("a cent short of 0.30 leaves 0.20") << QStringList{"0.10000", "0.20000"} << "0.29" << QList<int>{0} << "0.1";
    // Above 131072 a float's step is 1/64, which is larger than a cent, so 131072.01 would not
    // survive a float.
    QTest::newRow("cents that a float cannot hold above 131072")
        << QStringList{"131072.01000", "0.01000"} << "131072.01" << QList<int>{0} << "131072.01";
    // 0.999 + 0.002 = 1.001, which is over 1. Thousandths count in the comparison; they are not
    // rounded to cents first.
    QTest::newRow("a thousandth beyond the amount does not fit")
        << QStringList{"0.99900", "0.00200"} << "1" << QList<int>{0} << "0.999";
    // With an amount of -5, the -10 is not settled. With 5, the -10 brings the sum to -10 and the
    // 15 brings it back to 5, so both are settled.
    QTest::newRow("negative item passed over while the sum is above a negative amount")
        << QStringList{"-10", "5"} << "-5" << QList<int>{} << "0";
    QTest::newRow("negative item settled with a positive amount")
        << QStringList{"-10", "15"} << "5" << QList<int>{0, 1} << "5";
}

// Each total goes through CalculoDePago::total, the same reading that database values get. The
// expected sum text drops trailing zeros, as in "6.6" and "1".
void tst_calculodepago::repartir()
{
    QFETCH(QStringList, totales);
    QFETCH(QString, monto);
    QFETCH(QList<int>, pagados);
    QFETCH(QString, suma);

    QList<Money> items;
    for (const QString& total : totales)
        items.append(CalculoDePago::total(total));
    const CalculoDePago::Resultado resultado = CalculoDePago::repartir(items, amount(monto));
    QCOMPARE(resultado.pagados, pagados);
    QCOMPARE(resultado.suma.text(), suma);
}

// The change is the amount minus the sum, rounded to cents with exact halves going to the even
// cent. For example, 10.125 - 10 = 0.125 becomes 0.12, while 0.375 becomes 0.38.
void tst_calculodepago::vuelto_data()
{
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("suma");
    QTest::addColumn<QString>("texto");

    QTest::newRow("whole change") << "50" << "30" << "20";
    QTest::newRow("no change") << "80" << "80" << "0";
    QTest::newRow("rounded to cents") << "3.14159" << "1" << "2.14";
    QTest::newRow("exact half goes down to the even cent") << "10.125" << "10" << "0.12";
    QTest::newRow("exact half goes up to the even cent") << "10.375" << "10" << "0.38";
    // A double holds 2.675 slightly below the half, so rounding a double would give 2.67. Exact
    // decimal arithmetic gives 2.68.
    QTest::newRow("2.675 is an exact half") << "2.675" << "0" << "2.68";
    // 1 - 0.999 = 0.001, which rounds to zero cents.
    QTest::newRow("a third of a cent") << "1" << "0.999" << "0";
    QTest::newRow("difference of cents") << "12.3" << "10" << "2.3";
    QTest::newRow("negative amount") << "-5" << "0" << "-5";
    QTest::newRow("negative half to the even cent") << "-0.125" << "0" << "-0.12";
    QTest::newRow("cents above 131072") << "131072.03" << "131072.01" << "0.02";
    // Seventeen significant digits, more than a double keeps exactly.
    QTest::newRow("beyond a double's cents") << "999999999999999.99" << "0.01" << "999999999999999.98";
}

void tst_calculodepago::vuelto()
{
    QFETCH(QString, monto);
    QFETCH(QString, suma);
    QFETCH(QString, texto);

    QCOMPARE(CalculoDePago::vuelto(amount(monto), amount(suma)).text(), texto);
}

// The limit is fifteen whole digits with cents; sixteen whole digits do not fit, whatever the
// sign.
void tst_calculodepago::cabeEnMonto_data()
{
    QTest::addColumn<QString>("monto");
    QTest::addColumn<bool>("cabe");

    QTest::newRow("the largest price") << "999999999999.99" << true;
    QTest::newRow("fifteen whole digits") << "999999999999999.99" << true;
    QTest::newRow("sixteen whole digits") << "1000000000000000" << false;
    QTest::newRow("sixteen whole digits, negative") << "-1000000000000000" << false;
    QTest::newRow("zero") << "0" << true;
}

void tst_calculodepago::cabeEnMonto()
{
    QFETCH(QString, monto);
    QFETCH(bool, cabe);
    QCOMPARE(CalculoDePago::cabeEnMonto(amount(monto)), cabe);
}

// The payment arithmetic needs no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_calculodepago)
#include "tst_calculodepago.moc"
