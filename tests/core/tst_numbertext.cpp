// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/articlerecords.h"
#include "core/datetext.h"
#include "core/money.h"
#include "core/moneysum.h"
#include "core/numbertext.h"

#include <QMap>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// How the program reads numbers typed by the operator and writes numbers and days as text: one
// table of cases per rule, every expected value written out.
class tst_numbertext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void overflows_data();
    void overflows();
    void storedPrice_data();
    void storedPrice();
    void fromDouble_data();
    void fromDouble();
    void fromValue_data();
    void fromValue();
    void wholeNumber_data();
    void wholeNumber();
    void moneyText_data();
    void moneyText();
    void moneySum_data();
    void moneySum();
    void dayTexts_data();
    void dayTexts();
    void shortDate_data();
    void shortDate();
};

void tst_numbertext::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("decimal point") << "3.5" << 3.5;
    QTest::newRow("comma ends the number") << "12,50" << 12.0;
    QTest::newRow("letters after digits") << "12abc" << 12.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << 12.5;
    QTest::newRow("tabs and line feeds") << "\t1\n0" << 10.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("exponent with sign") << "25E-1" << 2.5;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("hexadecimal") << "&H1F" << 31.0;
    QTest::newRow("hexadecimal 16-bit wraps") << "&HFFFF" << -1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("hex without digits") << "&Hzz" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("quantity with x") << "3x" << 3.0;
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

void tst_numbertext::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberText::leadingNumber(text), expected);
}

// A number written out but beyond a double is told apart from a text without a number, which
// also reads as 0.
void tst_numbertext::overflows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overflows");
    QTest::newRow("exponent beyond a double") << "1e400" << true;
    QTest::newRow("four hundred nines") << QString(400, QLatin1Char('9')) << true;
    QTest::newRow("negative") << "-1e400" << true;
    QTest::newRow("nines with decimals and letters after") << QString(400, QLatin1Char('9')) + ".5abc" << true;
    QTest::newRow("blanks inside") << "1 e 4 0 0" << true;
    QTest::newRow("not ASCII after it") << "1e400é" << true;
    QTest::newRow("many zeros before a small exponent") << "0.000" + QString(400, QLatin1Char('0')) + "1e300" << false;
    QTest::newRow("too small for a double") << "1e-400" << false;
    QTest::newRow("zeros with a large exponent") << "0.000e999" << false;
    QTest::newRow("largest float and more") << "1e39" << false;
    QTest::newRow("largest double") << "1.7976931348623157e308" << false;
    QTest::newRow("just beyond the largest double") << "1.8e308" << true;
    QTest::newRow("no number") << "abc" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_numbertext::overflows()
{
    QFETCH(QString, text);
    QFETCH(bool, overflows);
    QCOMPARE(NumberText::overflows(text), overflows);
    if (overflows)
        QCOMPARE(NumberText::leadingNumber(text), 0.0);
}

// A typed price as preciovta holds it: rounded to the cent as the server rounds the digits
// written, or refused when the column cannot hold it.
void tst_numbertext::storedPrice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // null: refused
    QTest::newRow("two decimals") << "250.75" << "250.75";
    QTest::newRow("half a cent goes up") << "2.345" << "2.35";
    QTest::newRow("below half a cent goes down") << "2.344" << "2.34";
    QTest::newRow("a half written short of it in binary") << "1.005" << "1.01";
    QTest::newRow("negative half away from zero") << "-2.345" << "-2.35";
    QTest::newRow("decimal comma") << "3,75" << "3.75";
    QTest::newRow("decimal point") << "3.75" << "3.75";
    QTest::newRow("decimal comma, half a cent") << "2,345" << "2.35";
    QTest::newRow("blanks around") << " 12,5 " << "12.5";
    QTest::newRow("thousands and decimals") << "1.234,50" << QString();
    QTest::newRow("two commas") << "3,7,5" << QString();
    QTest::newRow("no number") << "abc" << QString();
    QTest::newRow("letters after the number") << "12abc" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("tiny") << "0.0000001" << "0";
    QTest::newRow("an exponent is no price") << "1e-7" << QString();
    QTest::newRow("blanks inside are no price") << "12 50" << QString();
    QTest::newRow("largest the column holds") << "999999999999.99" << "999999999999.99";
    QTest::newRow("rounds up past the column") << "999999999999.995" << QString();
    QTest::newRow("one more whole digit") << "1000000000000" << QString();
    QTest::newRow("negative beyond") << "-1000000000000" << QString();
    QTest::newRow("exponent beyond") << "1e20" << QString();
    QTest::newRow("beyond a double") << "1e400" << QString();
}

void tst_numbertext::storedPrice()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const std::optional<QString> price = ArticleRecords::storedPrice(typed);
    QCOMPARE(price.has_value(), !stored.isNull());
    if (price)
        QCOMPARE(*price, stored);
}

void tst_numbertext::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 20.0 << "20";
    QTest::newRow("one decimal") << 12.5 << "12.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("binary sum rounds to 15 digits") << 0.1 + 0.2 << "0.3";
    QTest::newRow("no thousands separator") << 1234567.0 << "1234567";
    QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
    QTest::newRow("huge") << 1e20 << "1E+20";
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

void tst_numbertext::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromDouble(value), expected);
}

// A value as the database gives it.
void tst_numbertext::fromValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zeros") << QVariant(QStringLiteral("12.50")) << "12.5";
    QTest::newRow("whole decimal") << QVariant(QStringLiteral("20.00")) << "20";
    QTest::newRow("zero decimal") << QVariant(QStringLiteral("0.00")) << "0";
    QTest::newRow("negative") << QVariant(QStringLiteral("-0.50")) << "-0.5";
    QTest::newRow("integer") << QVariant(42) << "42";
    QTest::newRow("text stays") << QVariant(QStringLiteral("7790.10 bis")) << "7790.10 bis";
    QTest::newRow("negative zero") << QVariant(QStringLiteral("-0.00")) << "0";
    QTest::newRow("no decimals") << QVariant(QStringLiteral("7")) << "7";
    QTest::newRow("digits beyond ASCII") << QVariant(QStringLiteral("١٢.٥٠")) << "١٢.٥٠";
    QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("negative zero") << QVariant(QStringLiteral("-0.00")) << "0";
    QTest::newRow("leading zeros stay") << QVariant(QStringLiteral("007.700")) << "007.7";
    QTest::newRow("five decimals") << QVariant(QStringLiteral("61.72500")) << "61.725";
    QTest::newRow("no point") << QVariant(QStringLiteral("120")) << "120";
    QTest::newRow("exponent is not a decimal") << QVariant(QStringLiteral("1.50e3")) << "1.50e3";
    QTest::newRow("point at the end is not a decimal") << QVariant(QStringLiteral("12.")) << "12.";
    QTest::newRow("a word") << QVariant(QStringLiteral("0.50 kg")) << "0.50 kg";
}

void tst_numbertext::fromValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromValue(value), expected);
    // The same text, seen without a copy where the value holds it.
    QString spare;
    QCOMPARE(NumberText::fromValueView(value, spare).toString(), expected);
}

// What the operator types into an amount, price or quantity box: digits and one decimal mark,
// a sign only where one is allowed; anything else is refused, saying what was not understood.
void tst_numbertext::wholeNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("signAllowed");  // whether a sign is allowed (a price) or not (a payment)
    QTest::addColumn<QString>("kind");   // number, empty, not a number, too large
    QTest::addColumn<QString>("amount"); // Money's text for a number; what was not understood else
    QTest::newRow("decimal comma") << "3,75" << false << "number" << "3.75";
    QTest::newRow("decimal point") << "3.75" << false << "number" << "3.75";
    QTest::newRow("comma without decimals") << "5," << false << "number" << "5";
    QTest::newRow("leading comma") << ",5" << false << "number" << "0.5";
    QTest::newRow("blanks around") << "  12,50 " << false << "number" << "12.5";
    QTest::newRow("leading zeros") << "007.70" << false << "number" << "7.7";
    QTest::newRow("negative price") << "-2,5" << true << "number" << "-2.5";
    QTest::newRow("plus sign") << "+2" << true << "number" << "2";
    QTest::newRow("below a unit rounds half to even") << "0.000005" << false << "number" << "0";
    QTest::newRow("above half a unit") << "0.0000051" << false << "number" << "0.00001";
    QTest::newRow("odd unit and a half goes up") << "0.000015" << false << "number" << "0.00002";
    QTest::newRow("exact beyond a double's digits")
        << "123456789012345678.12345" << false << "number" << "123456789012345678.12345";
    QTest::newRow("blank inside") << "12 50" << false << "not a number" << "lleva un espacio en medio";
    QTest::newRow("tab inside") << "1\t2" << false << "not a number" << "lleva un espacio en medio";
    QTest::newRow("C hexadecimal") << "0x1A" << false << "not a number" << "\"x\" no es una cifra";
    QTest::newRow("Basic hexadecimal") << "&H1A" << false << "not a number" << "\"&\" no es una cifra";
    QTest::newRow("exponent") << "1e3" << false << "not a number" << "\"e\" no es una cifra";
    QTest::newRow("exponent with comma") << "1,5E3" << false << "not a number" << "\"E\" no es una cifra";
    QTest::newRow("thousands and decimals") << "1.234,50" << false << "not a number"
                                            << "lleva más de una coma o punto";
    QTest::newRow("two commas") << "3,7,5" << false << "not a number" << "lleva más de una coma o punto";
    QTest::newRow("letters") << "abc" << false << "not a number" << "\"a\" no es una cifra";
    QTest::newRow("letters after the number") << "12abc" << false << "not a number" << "\"a\" no es una cifra";
    QTest::newRow("digits beyond ASCII") << "١٢" << false << "not a number" << "\"١\" no es una cifra";
    QTest::newRow("point alone") << "." << false << "not a number" << "no tiene cifras";
    QTest::newRow("sign alone") << "-" << true << "not a number" << "no tiene cifras";
    QTest::newRow("negative payment") << "-5" << false << "not a number" << "no lleva signo";
    QTest::newRow("sign after the digits") << "5-" << true << "not a number" << "el signo va solo al principio";
    QTest::newRow("two signs") << "--5" << true << "not a number" << "el signo va solo al principio";
    QTest::newRow("empty") << "" << false << "empty" << "0";
    QTest::newRow("blanks") << " \t " << false << "empty" << "0";
    QTest::newRow("beyond any amount") << "1" + QString(31, QLatin1Char('0')) << false << "too large" << "0";
    QTest::newRow("four hundred nines") << QString(400, QLatin1Char('9')) << false << "too large" << "0";
}

void tst_numbertext::wholeNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, signAllowed);
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    const TypedAmount read =
        Money::fromTyped(typed, signAllowed ? NumberText::Sign::Allowed : NumberText::Sign::Refused);
    const QMap<TypedAmount::Kind, QString> kinds{{TypedAmount::Kind::Number, "number"},
                                                 {TypedAmount::Kind::Empty, "empty"},
                                                 {TypedAmount::Kind::NotANumber, "not a number"},
                                                 {TypedAmount::Kind::TooLarge, "too large"}};
    QCOMPARE(kinds.value(read.kind), kind);
    if (read.kind == TypedAmount::Kind::NotANumber) {
        QCOMPARE(read.why, amount);
        QCOMPARE(NumberText::notUnderstood(typed, read.why),
                 u"No se entiende \"%1\": %2. "_s.arg(typed.trimmed(), amount));
    } else {
        QCOMPARE(read.value.text(), amount);
        QVERIFY(read.why.isEmpty());
    }
}

// Amounts as the database and the program write them, read and written back exactly.
void tst_numbertext::moneyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");  // null: not an amount
    QTest::newRow("as the database writes a total") << "61.72500" << "61.725";
    QTest::newRow("whole") << "20.00" << "20";
    QTest::newRow("negative") << "-0.50" << "-0.5";
    QTest::newRow("negative zero") << "-0.00" << "0";
    QTest::newRow("five decimals") << "0.00001" << "0.00001";
    QTest::newRow("largest price times largest quantity")
        << "99999999999998900000.00001" << "99999999999998900000.00001";
    QTest::newRow("an exponent as the program once wrote it") << "1E+20" << "100000000000000000000";
    QTest::newRow("no number") << "abc" << QString();
    QTest::newRow("a comma is no point here") << "3,75" << QString();
    QTest::newRow("null") << QString() << QString();
}

void tst_numbertext::moneyText()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const std::optional<Money> amount = Money::fromText(text);
    QCOMPARE(amount.has_value(), !written.isNull());
    if (amount)
        QCOMPARE(amount->text(), written);
}

// Amounts owed and paid are added up exactly, item after item, by one rule.
void tst_numbertext::moneySum_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QStringList{} << "0";
    QTest::newRow("one amount") << QStringList{"12.50"} << "12.5";
    QTest::newRow("cents") << QStringList{"0.1", "0.2", "0.1"} << "0.4";
    QTest::newRow("ten times 0.10") << QStringList(10, QStringLiteral("0.10000")) << "1";
    QTest::newRow("a refund") << QStringList{"25", "12.5", "-7.5"} << "30";
    QTest::newRow("whole and decimal") << QStringList{"20", "0.5", "1.25"} << "21.75";
    QTest::newRow("no digit dropped beyond the fifteenth")
        << QStringList{"123456789012.345", "0.0001", "0.0001", "0.0001", "0.0001", "0.0001",
                       "0.0001", "0.0001", "0.0001", "0.0001", "0.0001"}
        << "123456789012.346";
    QTest::newRow("a debt the screen once showed as 3000000000102.5")
        << QStringList{"3000000000000", "15"} << "3000000000015";
    QTest::newRow("a text that is no number stops the sum") << QStringList{"3", "abc", "4"} << "abc";
    QTest::newRow("an empty text stops the sum") << QStringList{"3", "", "4"} << "";
}

void tst_numbertext::moneySum()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, expected);
    MoneySum sum;
    try {
        for (const QString& amount : amounts)
            sum.add(amount);
    } catch (const UnreadableAmount& unread) {
        // Never left out unsaid: the value that stopped the sum is named.
        QCOMPARE(unread.text(), expected);
        QVERIFY(unread.explanation().contains(u'"' + expected + u'"'));
        return;
    }
    QCOMPARE(sum.text(), expected);
}

void tst_numbertext::dayTexts_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("payment");
    QTest::newRow("one-digit day and month") << QDate(2005, 3, 7) << "2005-03-07" << "2005-3-7";
    QTest::newRow("two-digit day and month") << QDate(2026, 12, 12) << "2026-12-12" << "2026-12-12";
}

void tst_numbertext::dayTexts()
{
    QFETCH(QDate, day);
    QFETCH(QString, sale);
    QFETCH(QString, payment);
    QCOMPARE(DateText::saleDate(day), sale);
    QCOMPARE(DateText::paymentDate(day), payment);
}

void tst_numbertext::shortDate_data()
{
    QTest::addColumn<QVariant>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-digit day and month") << QVariant(QDate(2026, 12, 31)) << "31/12/2026";
    QTest::newRow("leading zeros") << QVariant(QDate(2005, 3, 7)) << "07/03/2005";
    QTest::newRow("year below 1000") << QVariant(QDate(999, 1, 2)) << "02/01/0999";
    QTest::newRow("zero date as stored") << QVariant(QStringLiteral("0000-00-00")) << "0000-00-00";
    QTest::newRow("null") << QVariant() << "";
}

void tst_numbertext::shortDate()
{
    QFETCH(QVariant, day);
    QFETCH(QString, expected);
    QCOMPARE(DateText::shortDate(day), expected);
}

QTEST_GUILESS_MAIN(tst_numbertext)
#include "tst_numbertext.moc"
