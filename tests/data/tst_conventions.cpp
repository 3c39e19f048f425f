/*
 * Checks the data layer's text conventions with Qt's data-driven tests: each *_data slot builds a
 * table of rows, and its matching slot fetches one row per run and compares a single call against
 * it. NumberText is tested three ways: reading the number at the start of a text, writing a double
 * as text, and turning a database value into text. A round-trip check ties leadingNumber,
 * fromDouble and asWritten together. DateText is checked on one fixed date in each of its formats.
 */
#include "data/datetext.h"
#include "data/numbertext.h"

#include <QTest>

#include <limits>

class tst_conventions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void numberText_data();
    void numberText();
    void decimalFromDatabase_data();
    void decimalFromDatabase();
    void numberAsWritten_data();
    void numberAsWritten();
    void dateTexts();
};

void tst_conventions::leadingNumber_data()
{
    // Columns must be declared before any newRow, and their names must match the QFETCH names in
    // leadingNumber exactly.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("decimal point") << "3.5" << 3.5;
    // A comma is not read as a decimal point; it ends the number, so "12,50" reads as 12.
    QTest::newRow("comma ends the number") << "12,50" << 12.0;
    QTest::newRow("letters after digits") << "12abc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Blanks, tabs and line feeds inside the number are skipped rather than ending it: " 1 2 . 5 "
    // reads as 12.5.
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << 12.5;
    QTest::newRow("tabs and line feeds") << "\t1\n0" << 10.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("exponent with sign") << "25E-1" << 2.5;
    // An exponent letter with no digits after it is dropped, so "2e" keeps its mantissa, 2.
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("hexadecimal") << "&H1F" << 31.0;
    // Digits after &H are taken as a signed 16-bit value, so FFFF gives -1 rather than 65535;
    // after &O they are octal, 17 being 1*8+7 = 15.
    QTest::newRow("hexadecimal 16-bit wraps") << "&HFFFF" << -1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("hex without digits") << "&Hzz" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("quantity with x") << "3x" << 3.0;
}

void tst_conventions::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles compares fuzzily, so values that differ only in the last binary digits
    // still match.
    QCOMPARE(NumberText::leadingNumber(text), expected);
}

void tst_conventions::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 20.0 << "20";
    QTest::newRow("one decimal") << 12.5 << "12.5";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero is written without its sign.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -3.25 << "-3.25";
    // 0.1 + 0.2 is 0.30000000000000004 in binary; rounded to 15 significant digits it is written
    // as "0.3".
    QTest::newRow("binary sum rounds to 15 digits") << 0.1 + 0.2 << "0.3";
    QTest::newRow("no thousands separator") << 1234567.0 << "1234567";
    // Fifteen significant digits still print exactly: 12 before the point and 3 after.
    QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
    // Past the digits written plainly, the text switches to exponent form with a capital E and a
    // signed exponent.
    QTest::newRow("huge") << 1e20 << "1E+20";
}

void tst_conventions::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromDouble(value), expected);
}

void tst_conventions::decimalFromDatabase_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // Decimal columns arrive as text such as "12.50"; trailing zeros are dropped, and so is a
    // point left with nothing after it.
    QTest::newRow("trailing zeros") << QVariant(QStringLiteral("12.50")) << "12.5";
    QTest::newRow("whole decimal") << QVariant(QStringLiteral("20.00")) << "20";
    QTest::newRow("zero decimal") << QVariant(QStringLiteral("0.00")) << "0";
    QTest::newRow("negative") << QVariant(QStringLiteral("-0.50")) << "-0.5";
    QTest::newRow("integer") << QVariant(42) << "42";
    // Text that is not wholly a number is returned as it stands, trailing zero included.
    QTest::newRow("text stays") << QVariant(QStringLiteral("7790.10 bis")) << "7790.10 bis";
    QTest::newRow("negative zero") << QVariant(QStringLiteral("-0.00")) << "0";
    QTest::newRow("no decimals") << QVariant(QStringLiteral("7")) << "7";
    // Digits outside ASCII are not taken as a number and pass through unchanged.
    QTest::newRow("digits beyond ASCII") << QVariant(QStringLiteral("١٢.٥٠")) << "١٢.٥٠";
    // A null QString variant and an invalid variant both give an empty text.
    QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("null") << QVariant() << "";
}

void tst_conventions::decimalFromDatabase()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromValue(value), expected);
    // The same text, seen without a copy where the value holds it.
    QString spare;
    // spare stays in scope until toString has copied the view's text into the compared QString.
    QCOMPARE(NumberText::fromValueView(value, spare).toString(), expected);
}

void tst_conventions::numberAsWritten_data()
{
    QTest::addColumn<double>("value");
    // Only the input value is listed; the expected result is computed from the round trip in the
    // test itself.
    QTest::newRow("cents") << 12.5;
    QTest::newRow("binary sum") << 0.1 + 0.2;
    QTest::newRow("a third") << 1.0 / 3;
    QTest::newRow("four decimals") << 0.0005;
    QTest::newRow("three decimals, large") << 999999999999.125;
    // Thirteen integer digits leave room for only two decimals within 15 significant digits.
    QTest::newRow("beyond three decimals' range") << 1234567890123.5;
    QTest::newRow("negative") << -7.35;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("huge") << 1e20;
    QTest::newRow("tiny") << 1e-20;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    // QCOMPARE counts two NaNs as equal, so this row checks that asWritten gives NaN where the
    // round trip does.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

// A number written as text and read back: what adding up texts item after item keeps.
void tst_conventions::numberAsWritten()
{
    QFETCH(double, value);
    // roundTrip is the value after fromDouble has written it and leadingNumber has read it back.
    // asWritten must equal it, and writing that result again must give the same text, so repeated
    // write-and-read steps do not drift.
    const double roundTrip = NumberText::leadingNumber(NumberText::fromDouble(value));
    QCOMPARE(NumberText::asWritten(value), roundTrip);
    QCOMPARE(NumberText::fromDouble(NumberText::asWritten(value)), NumberText::fromDouble(value));
}

void tst_conventions::dateTexts()
{
    const QDate march7(2005, 3, 7);
    // saleDate pads month and day to two digits and paymentDate does not: 7 March 2005 gives
    // "2005-03-07" and "2005-3-7", while a two-digit month and day look the same in both.
    QCOMPARE(DateText::saleDate(march7), QStringLiteral("2005-03-07"));
    QCOMPARE(DateText::paymentDate(march7), QStringLiteral("2005-3-7"));
    QCOMPARE(DateText::paymentDate(QDate(2026, 12, 12)), QStringLiteral("2026-12-12"));
    // shortDate puts the day first with slashes and gives a null QString for an invalid variant.
    QCOMPARE(DateText::shortDate(QVariant(march7)), QStringLiteral("07/03/2005"));
    QCOMPARE(DateText::shortDate(QVariant()), QString());
}

QTEST_GUILESS_MAIN(tst_conventions)
#include "tst_conventions.moc"
