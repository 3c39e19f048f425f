/*
 * Checks the payment arithmetic of CalculoDePago in two table-driven tests, each with its own data
 * function. repartir is given the totals owed, in order, and an amount, and must return the
 * indices it settles and their sum. vuelto is given an amount and a sum, and its change is checked
 * as text through NumberText::fromDouble. Neither test touches a database or a screen.
 */
#include "accounts/calculodepago.h"
#include "data/numbertext.h"

#include <QTest>

// The payment arithmetic on its own: which items an amount settles and what change it leaves.
class tst_calculodepago : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repartir_data();
    void repartir();
    void vuelto_data();
    void vuelto();
};

void tst_calculodepago::repartir_data()
{
    QTest::addColumn<QList<float>>("totales");
    QTest::addColumn<float>("monto");
    QTest::addColumn<QList<int>>("pagados");
    QTest::addColumn<float>("suma");

    // Settling goes in order and stops at the first total that does not fit. With 30, 40 and 10
    // and an amount of 50, 30 fits, 30+40=70 does not, and the 10 after it is never tried.
    QTest::newRow("stops at the first item that no longer fits")
        << QList<float>{30, 40, 10} << 50.0f << QList<int>{0} << 30.0f;
    QTest::newRow("exact amount settles everything") << QList<float>{30, 40, 10} << 80.0f << QList<int>{0, 1, 2} << 80.0f;
    QTest::newRow("larger amount settles everything") << QList<float>{30, 40, 10} << 100.0f << QList<int>{0, 1, 2} << 80.0f;
    // A total of zero fits an amount of zero, so indices 0 and 1 are settled. The 5 stops the run,
    // so the trailing 0 is not reached.
    QTest::newRow("zero amount still settles leading zero totals")
        << QList<float>{0, 0, 5, 0} << 0.0f << QList<int>{0, 1} << 0.0f;
    QTest::newRow("negative amount settles nothing") << QList<float>{30} << -5.0f << QList<int>{} << 0.0f;
    QTest::newRow("nothing owed") << QList<float>{} << 10.0f << QList<int>{} << 0.0f;
    QTest::newRow("single precision: 0.10 and 0.20 fit in 0.30")
        << QList<float>{0.1f, 0.2f} << 0.3f << QList<int>{0, 1} << 0.3f;
    // In single precision 0.01f+0.99f need not equal 1.0f exactly, yet both items are expected to
    // fit an amount of 1.
    QTest::newRow("single precision: the sum is rounded before it is compared")
        << QList<float>{0.01f, 0.99f} << 1.0f << QList<int>{0, 1} << 1.0f;
    // A negative total is not taken as lowering the sum. With an amount of -5, the starting sum of
    // 0 is already above it, so nothing is settled.
    QTest::newRow("negative item passed over while the sum is above a negative amount")
        << QList<float>{-10, 5} << -5.0f << QList<int>{} << 0.0f;
    // With a positive amount, -10 is settled (sum -10), then 15 brings the sum to 5, which equals
    // the amount.
    QTest::newRow("negative item settled with a positive amount")
        << QList<float>{-10, 15} << 5.0f << QList<int>{0, 1} << 5.0f;
}

void tst_calculodepago::repartir()
{
    QFETCH(QList<float>, totales);
    QFETCH(float, monto);
    QFETCH(QList<int>, pagados);
    QFETCH(float, suma);

    const CalculoDePago::Resultado resultado = CalculoDePago::repartir(totales, monto);
    QCOMPARE(resultado.pagados, pagados);
    QCOMPARE(resultado.suma, suma);
}

void tst_calculodepago::vuelto_data()
{
    QTest::addColumn<float>("monto");
    QTest::addColumn<float>("suma");
    QTest::addColumn<QString>("texto");

    QTest::newRow("whole change") << 50.0f << 30.0f << "20";
    QTest::newRow("no change") << 80.0f << 80.0f << "0";
    QTest::newRow("rounded to cents") << 3.14159f << 1.0f << "2.14";
    // 10.125 and 10.375 are exact in binary, so their changes 0.125 and 0.375 are true halves.
    // They round to the even cent, 0.12 and 0.38.
    QTest::newRow("exact half goes down to the even cent") << 10.125f << 10.0f << "0.12";
    QTest::newRow("exact half goes up to the even cent") << 10.375f << 10.0f << "0.38";
    // The float nearest 2.675 lies just below it, so the change rounds down to 2.67.
    QTest::newRow("just below a half is not a half") << 2.675f << 0.0f << "2.67";
    QTest::newRow("single precision difference") << 12.3f << 10.0f << "2.3";
    QTest::newRow("negative amount") << -5.0f << 0.0f << "-5";
}

void tst_calculodepago::vuelto()
{
    QFETCH(float, monto);
    QFETCH(float, suma);
    QFETCH(QString, texto);

    // Compares the text form of the change, so formatting (no trailing zeros, a leading minus) is
    // checked along with the value.
    QCOMPARE(NumberText::fromDouble(CalculoDePago::vuelto(monto, suma)), texto);
}

QTEST_GUILESS_MAIN(tst_calculodepago)
#include "tst_calculodepago.moc"
