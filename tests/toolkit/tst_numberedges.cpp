/*
 * Table-driven tests check the text conversions of NumberText and DateText at their edge cases.
 * leadingNumber reads the number at the start of a text, fromDouble writes a double, fromValue
 * trims a numeric text and shortDate writes a date. Each _data slot lists inputs with the exact
 * result expected, and its matching slot fetches one row at a time and compares with QCOMPARE, so
 * every row runs and fails on its own.
 */
#include "data/datetext.h"
#include "data/numbertext.h"

#include <QTest>

// Number and date texts at the edges where the quick readings and writings hand over to the
// general ones.
class tst_numberedges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void fromDouble_data();
    void fromDouble();
    void fromValue_data();
    void fromValue();
    void shortDate_data();
    void shortDate();
};

// The number is read as far as it goes and the rest is ignored: "12é" gives 12, and "7e+" gives 7
// because an exponent sign without digits is dropped. Blanks inside the exponent and a "d" in
// place of "e" are accepted, "&h10" reads as hexadecimal 16, and an exponent too large ("1e999")
// gives 0, not infinity.
void tst_numberedges::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("point without decimals") << "5." << 5.0;
    QTest::newRow("point then exponent") << "5.e3" << 5000.0;
    QTest::newRow("negative leading point") << "-.5" << -0.5;
    QTest::newRow("sign and point alone") << "+." << 0.0;
    QTest::newRow("blank inside the exponent") << "1 e 2" << 100.0;
    QTest::newRow("d as exponent") << "1d2" << 100.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
    QTest::newRow("hexadecimal in lower case") << "&h10" << 16.0;
    QTest::newRow("accented letter after the number") << "12é" << 12.0;
    QTest::newRow("long fraction") << "0.1234567890123456789" << 0.1234567890123456789;
}

void tst_numberedges::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberText::leadingNumber(text), expected);
}

void tst_numberedges::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mils") << 0.001 << "0.001";
    QTest::newRow("negative mils") << -61.725 << "-61.725";
    QTest::newRow("largest with three decimals") << 999999999999.999 << "999999999999.999";
    QTest::newRow("a million millions") << 1e12 << "1000000000000";
    QTest::newRow("four decimals") << 0.0125 << "0.0125";
    QTest::newRow("a third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("small") << 2.5e-5 << "2.5E-05";
    QTest::newRow("sum of cents") << 0.1 + 0.7 << "0.8";
    QTest::newRow("fifteen digits round half away") << 458675386899574.5 << "458675386899575";
}

void tst_numberedges::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromDouble(value), expected);
}

// Only zeros after a decimal point are trimmed: "61.72500" gives "61.725" and "-0.00" gives "0"
// without its sign, while leading zeros stay. A text with an exponent, a trailing point or a word
// comes back unchanged.
void tst_numberedges::fromValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative zero") << "-0.00" << "0";
    QTest::newRow("leading zeros stay") << "007.700" << "007.7";
    QTest::newRow("five decimals") << "61.72500" << "61.725";
    QTest::newRow("no point") << "120" << "120";
    QTest::newRow("exponent is not a decimal") << "1.50e3" << "1.50e3";
    QTest::newRow("point at the end is not a decimal") << "12." << "12.";
    QTest::newRow("a word") << "0.50 kg" << "0.50 kg";
}

void tst_numberedges::fromValue()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromValue(QVariant(text)), expected);
}

// Dates are written day/month/year with zero padding, so year 999 gives "0999". A zero date stored
// as text passes through as it is, and a null variant gives an empty text.
void tst_numberedges::shortDate_data()
{
    QTest::addColumn<QVariant>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-digit day and month") << QVariant(QDate(2026, 12, 31)) << "31/12/2026";
    QTest::newRow("leading zeros") << QVariant(QDate(2005, 3, 7)) << "07/03/2005";
    QTest::newRow("year below 1000") << QVariant(QDate(999, 1, 2)) << "02/01/0999";
    QTest::newRow("zero date as stored") << QVariant(QStringLiteral("0000-00-00")) << "0000-00-00";
    QTest::newRow("null") << QVariant() << "";
}

void tst_numberedges::shortDate()
{
    QFETCH(QVariant, day);
    QFETCH(QString, expected);
    QCOMPARE(DateText::shortDate(day), expected);
}

QTEST_MAIN(tst_numberedges)
#include "tst_numberedges.moc"
