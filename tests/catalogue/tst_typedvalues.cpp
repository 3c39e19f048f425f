// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "tests/support/screenfixture.h"
#include "toolkit/flexgrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// Values typed or pasted into the entry boxes of the customer and article screens: what the
// database stores, and that the row chosen again and saved a second time keeps it.
class tst_typedvalues : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a fresh fixture and stops it afterwards, so the row counts below begin
    // at zero and no row from one data row carries into the next.
    void init() { startFixture(); }
    void cleanup() { stopFixture(); }

    void valuesAsTheyArrive_data();
    void valuesAsTheyArrive();
    void storedControlCharactersSaveBackUnchanged_data();
    void storedControlCharactersSaveBackUnchanged();
    void prices_data();
    void prices();
    void searchBoxesTakeNoControlCharacters();

private:
    // Any screen name other than "clientes" is treated as the article screen by every helper
    // below.
    bool customers(const QString& screen) const { return screen == u"clientes"_s; }
    void openScreen(const QString& screen);
    // The entry box by name; a combo box's text box for the group.
    QLineEdit* entry(const QString& name) const;
    // Chooses the only row, as the screen's grid is used to choose one.
    void chooseRow(const QString& screen);
    QString storedValue(const QString& screen, const QString& column);
    int stored(const QString& screen);
};

void tst_typedvalues::openScreen(const QString& screen)
{
    if (customers(screen))
        ScreenFixture::openScreen<clientes>();
    else
        ScreenFixture::openScreen<articulos>();
}

QLineEdit* tst_typedvalues::entry(const QString& name) const
{
    // The group is entered in a combo box, so its editable line edit stands in for an entry box;
    // every other name is looked up as a plain box.
    if (name == u"cargobox"_s)
        return combo("cargobox")->lineEdit();
    // The box lookup takes a C string, so the name is passed as its UTF-8 bytes.
    return box(name.toUtf8().constData());
}

void tst_typedvalues::chooseRow(const QString& screen)
{
    // On the customer screen a single click loads the row into the boxes; on the article screen it
    // takes a double click.
    if (customers(screen))
        clickRow(grid(), 0);
    else
        doubleClickRow(grid(), 0);
}

QString tst_typedvalues::storedValue(const QString& screen, const QString& column)
{
    // No WHERE clause: this reads the column of whatever row comes first, so it is meaningful only
    // while the table holds one row, which the callers check with stored() beforehand.
    return db_->value(u"SELECT "_s + column + (customers(screen) ? u" FROM clientes"_s : u" FROM articulos"_s));
}

int tst_typedvalues::stored(const QString& screen)
{
    return db_->value(customers(screen) ? u"SELECT COUNT(*) FROM clientes"_s : u"SELECT COUNT(*) FROM articulos"_s)
        .toInt();
}

void tst_typedvalues::valuesAsTheyArrive_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    // Tab, carriage return and line feed each become one blank, so the line break "\r\n" turns
    // into two blanks in the stored name.
    const QString cells = u"Pérez\tJuan\r\nsegunda línea"_s;
    const QString blanked = u"Pérez Juan  segunda línea"_s;
    // Six control characters sit between a and b, and the stored value "a      b" has six blanks,
    // one for each.
    const QString controls = u"a"_s + QChar(0x01) + QChar(0x1f) + QChar(0x7f) + QChar(0x85) + QChar(0x9f)
                             + QChar(0x2028) + u"b"_s;
    const QString longName = QString(300, u'n');
    const QString longCode = QString(150, u'7');
    QTest::newRow("name pasted from a spreadsheet") << "clientes" << "apellido" << "nombre" << true << cells << blanked;
    QTest::newRow("telephone pasted") << "clientes" << "telefono" << "telefono" << true << u"555\t1234"_s
                                      << u"555 1234"_s;
    QTest::newRow("group pasted") << "clientes" << "cargobox" << "cargo" << true << u"A\tlumnos"_s << u"A lumnos"_s;
    QTest::newRow("C0 and C1 characters") << "clientes" << "apellido" << "nombre" << true << controls
                                          << u"a      b"_s;
    // The name column keeps the first 255 of the 300 characters, whether typed or pasted; the
    // telephone keeps 100 of 120.
    QTest::newRow("name typed past its column") << "clientes" << "apellido" << "nombre" << false << longName
                                                << longName.left(255);
    QTest::newRow("name pasted past its column") << "clientes" << "apellido" << "nombre" << true << longName
                                                 << longName.left(255);
    QTest::newRow("telephone typed past its column") << "clientes" << "telefono" << "telefono" << false
                                                     << longName.left(120) << longName.left(100);
    QTest::newRow("description pasted") << "articulos" << "descripcion" << "nombre" << true << cells << blanked;
    // The trailing line feed becomes a trailing blank that is stored, not trimmed: "7790001 000012
    // ".
    QTest::newRow("bar code pasted") << "articulos" << "codigo" << "codigo" << true << u"7790001\t000012\n"_s
                                     << u"7790001 000012 "_s;
    QTest::newRow("price pasted with its cell break") << "articulos" << "precio" << "preciovta" << true
                                                      << u"12.5\t"_s << u"12.5"_s;
    QTest::newRow("bar code typed past its column") << "articulos" << "codigo" << "codigo" << false << longCode
                                                    << longCode.left(100);
    QTest::newRow("description pasted past its column") << "articulos" << "descripcion" << "nombre" << true
                                                        << longName << longName.left(255);
}

void tst_typedvalues::valuesAsTheyArrive()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(bool, pasted);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    openScreen(screen);
    // Saving needs the surname on the customer screen and the description on the article screen;
    // it is filled with "Base" unless it is the box under test.
    const QString required = customers(screen) ? u"apellido"_s : u"descripcion"_s;
    if (box != required)
        type(entry(required), u"Base"_s);
    // An article is saved only with a price.
    if (!customers(screen) && box != u"precio"_s)
        type(entry(u"precio"_s), u"1"_s);
    QLineEdit* target = entry(box);
    target->setFocus();
    // Selecting everything first makes the paste or the typing replace whatever the box already
    // holds.
    target->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(value);
        QTest::keySequence(target, QKeySequence::Paste);
    } else {
        type(target, value);
    }
    // Whether pasted or typed, the box itself has already turned every tab into a blank before any
    // save.
    QVERIFY(!target->text().contains(u'\t'));
    press("Command2");
    // A save that succeeds shows no message box, and exactly one row must exist after it.
    QCOMPARE(boxes_->calls().size(), 0);
    QCOMPARE(this->stored(screen), 1);
    QCOMPARE(storedValue(screen, column), stored);

    // Chosen again, shown as stored, and saved a second time: nothing changes.
    chooseRow(screen);
    const QString shown = entry(box)->text();
    // Saving the chosen row again must update it rather than insert a second one, so the count
    // stays at 1 and the value stays as first stored.
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 0);
    QCOMPARE(this->stored(screen), 1);
    QCOMPARE(storedValue(screen, column), stored);
    // For the price, only the database value is checked; the box's text is not compared with it.
    if (column != u"preciovta"_s)
        QCOMPARE(shown, stored);
}

void tst_typedvalues::storedControlCharactersSaveBackUnchanged_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("values");  // as stored, in the order of the grid's columns
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("customer") << "clientes" << QStringList{u"Pé\trez"_s, u"555\n1"_s, u"A\tlumnos"_s}
                              << QStringList{u"nombre"_s, u"telefono"_s, u"cargo"_s};
    QTest::newRow("article") << "articulos" << QStringList{u"779\t0001"_s, u"Jugo\r\nde limón"_s}
                             << QStringList{u"codigo"_s, u"nombre"_s};
}

// Values stored with tabs and line breaks (by another program, or before the boxes took
// none) stand in their own columns, and the row saved again stores them as they were.
void tst_typedvalues::storedControlCharactersSaveBackUnchanged()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, values);
    QFETCH(QStringList, columns);
    // The row is written straight to the database with its tabs and line breaks, bypassing the
    // entry boxes that would replace them.
    if (customers(screen))
        db_->addCliente(values[0], values[1], values[2]);
    else
        db_->addArticulo(values[0], values[1], u"250.75"_s);
    openScreen(screen);
    // The grid shows the id first, then the values in column order, and on the article screen the
    // price last.
    const QStringList expectedRow = customers(screen) ? QStringList{db_->value(u"SELECT id FROM clientes"_s)} + values
                                                      : QStringList{db_->value(u"SELECT id FROM articulos"_s)} + values
                                                            + QStringList{u"250.75"_s};
    QCOMPARE(grid()->rowTexts(), QList<QStringList>{expectedRow});

    chooseRow(screen);
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 0);
    QCOMPARE(stored(screen), 1);
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(storedValue(screen, columns[i]), values[i]);
    if (!customers(screen))
        QCOMPARE(storedValue(screen, u"preciovta"_s), u"250.75"_s);
}

void tst_typedvalues::prices_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // in the box once it is left
    QTest::addColumn<QString>("stored");  // null: refused, nothing stored
    QTest::newRow("two decimals") << "250.75" << "250.75" << "250.75";
    // Leaving the box rounds to two decimals: 2.345 becomes 2.35, and that is what gets stored.
    QTest::newRow("more decimals, shown rounded at once") << "2.345" << "2.35" << "2.35";
    // A comma that needs no rounding stays in the box as typed, yet the value is stored with a
    // point: "12,50" is stored as 12.5.
    QTest::newRow("decimal comma, shown as typed") << "12,50" << "12,50" << "12.5";
    QTest::newRow("decimal comma, shown rounded at once") << "2,345" << "2.35" << "2.35";
    // The column holds twelve integer digits and two decimals; 1000000000000 has thirteen digits
    // and is refused.
    QTest::newRow("largest the column holds") << "999999999999.99" << "999999999999.99" << "999999999999.99";
    QTest::newRow("beyond the column") << "1000000000000" << "1000000000000" << QString();
    const QString beyond20 = u"1"_s + QString(20, u'0');
    const QString beyond400 = u"1"_s + QString(400, u'0');
    QTest::newRow("far beyond the column") << beyond20 << beyond20 << QString();
    // A 1 followed by 400 zeros is past the range of a double, and it must still meet the same
    // refusal rather than a database error.
    QTest::newRow("beyond a double") << beyond400 << beyond400 << QString();
}

// A price is stored as the column holds it, shown so before it is saved; one the column cannot
// hold is refused with a message of the program's own, before any statement.
void tst_typedvalues::prices()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    openScreen(u"articulos"_s);
    type(box("descripcion"), u"Jugo"_s);
    box("precio")->setFocus();
    // The focus goes into the price box before typing and moves to the description afterwards, so
    // that leaving the box applies the rounding checked next.
    type(box("precio"), typed);
    box("descripcion")->setFocus();
    QCOMPARE(box("precio")->text(), shown);
    press("Command2");
    // A null expected value marks a refused price: one message, no row, and the description left
    // in its box to be mended.
    if (stored.isNull()) {
        QCOMPARE(boxes_->calls().size(), 1);
        QCOMPARE(boxes_->calls().at(0).text, u"El precio debe estar entre -999999999999.99 y 999999999999.99."_s);
        QCOMPARE(this->stored(u"articulos"_s), 0);
        QCOMPARE(box("descripcion")->text(), u"Jugo"_s);
    } else {
        QCOMPARE(boxes_->calls().size(), 0);
        QCOMPARE(storedValue(u"articulos"_s, u"preciovta"_s), stored);
    }
}

// The search prefix and the field box take no control character either: a pasted prefix with
// a tab searches with a blank.
void tst_typedvalues::searchBoxesTakeNoControlCharacters()
{
    ScreenFixture::openScreen<clientes>();
    // The same paste is tried on the search prefix box and on the field combo's line edit; each
    // must show "Pé rez ", with the tab and the line feed each turned into a blank.
    for (QLineEdit* target : {box("buscar1"), combo("Combo1")->lineEdit()}) {
        target->setFocus();
        target->selectAll();
        QGuiApplication::clipboard()->setText(u"Pé\trez\n"_s);
        QTest::keySequence(target, QKeySequence::Paste);
        QCOMPARE(target->text(), u"Pé rez "_s);
    }
}

// QTEST_MAIN supplies main(), creating the application object that the widgets and the clipboard
// used above need.
QTEST_MAIN(tst_typedvalues)
#include "tst_typedvalues.moc"
