// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "db/module1.h"
#include "tests/support/screenfixture.h"
#include "tests/support/searchablerows.h"
#include "toolkit/flexgrid.h"
#include "toolkit/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// The article screen driven as an operator drives it, against a fresh database each case.
// What it shares with the customer screen is tested for both in tst_listscreens.
class tst_articulos : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    // Each case, and each data row of a data-driven case, runs between startFixture and
    // stopFixture, so rows added through db_ in one case are gone in the next.
    void init();
    void cleanup();

    void openingListsByBarCode();
    void choosingFieldWaitsForNextChange();
    void typingFieldNameRefreshesOnEveryKey();
    // Each _data slot feeds the slot of the same name; QTest runs that slot once per newRow, and
    // QFETCH reads the row's columns by the names given to addColumn.
    void insertPrice_data();
    void insertPrice();
    void refusedPrice_data();
    void refusedPrice();
    void insertTexts_data();
    void insertTexts();
    void update_data();
    void update();
    void emptyDescriptionChoosesCurrentRow();

private:
    void open();
    // Combo1 chooses which field the text in buscar1 is matched against, and Label8 reports the
    // field the list was last filtered by.
    QComboBox* searchField() const { return control<QComboBox>("Combo1"); }
    QString label8() const { return control<QLabel>("Label8")->text(); }
    // After a save the cases compare this with QStringList(3), meaning all three boxes are empty.
    QStringList entryFields() const { return {box("codigo")->text(), box("descripcion")->text(), box("precio")->text()}; }
    // Reads the table directly, bypassing the grid; the CAST keeps the stored decimal text, so
    // "12.50" here may show as "12.5" in the grid.
    QList<QStringList> stored()
    {
        return db_->rows(QStringLiteral("SELECT id, codigo, nombre, CAST(preciovta AS CHAR) FROM articulos ORDER BY id"));
    }
    // Articles whose bar code order differs from their id and description order.
    void seedSearchable();

};

void tst_articulos::init()
{
    startFixture();
}

void tst_articulos::cleanup()
{
    stopFixture();
}

void tst_articulos::open()
{
    openScreen<articulos>();
}

// update relies on this giving nine articles, with bar code 7701 on id 2.
void tst_articulos::seedSearchable()
{
    SearchableRows::seedArticles(*db_);
}





void tst_articulos::openingListsByBarCode()
{
    // Added in the order 300, 100, 200, they get ids 1, 2, 3, so a list ordered by bar code starts
    // with id 2.
    db_->addArticulo(QStringLiteral("300"), QStringLiteral("Turrón"), QStringLiteral("12.50"));
    db_->addArticulo(QStringLiteral("100"), QStringLiteral("Agua"), QStringLiteral("20.00"));
    db_->addArticulo(QStringLiteral("200"), QStringLiteral("Muestra"), QStringLiteral("0.00"));
    open();

    // The grid drops trailing zeros: "20.00" shows as "20" and "12.50" as "12.5".
    QCOMPARE(gridTexts(grid()), table({{"2", "100", "Agua", "20"}, {"3", "200", "Muestra", "0"},
                                  {"1", "300", "Turrón", "12.5"}}));
    // The id column is still in the grid, since delete and update need it, but it is hidden and
    // zero wide.
    QVERIFY(grid()->isColumnHidden(0));
    QCOMPARE(grid()->ColWidth(0), 0);
    QVERIFY(!grid()->isColumnHidden(1));
    QCOMPARE(label8(), QStringLiteral("Código"));
    QCOMPARE(QApplication::focusWidget(), searchField());
    QCOMPARE(grid()->Row(), 0);
}



void tst_articulos::choosingFieldWaitsForNextChange()
{
    seedSearchable();
    open();
    // The snapshot is taken before the new article is added, so an unchanged grid proves that
    // choosing a field ran no query.
    const QList<QStringList> before = gridTexts(grid());
    db_->addArticulo(QStringLiteral("999"), QStringLiteral("Alcancía"), QStringLiteral("5"));

    QVERIFY(chooseFromList(searchField(), QStringLiteral("Descripción")));
    QCOMPARE(gridTexts(grid()), before);
    QCOMPARE(label8(), QStringLiteral("Código"));

    // Only now does the list refresh, filtering by description: "Alc" matches only the new
    // Alcancía, yet Label8 still reads Código.
    type(box("buscar1"), QStringLiteral("Alc"));
    QCOMPARE(columnTexts(grid(), 2), texts({"Alcancía"}));
    QCOMPARE(label8(), QStringLiteral("Código"));
}

void tst_articulos::typingFieldNameRefreshesOnEveryKey()
{
    seedSearchable();
    open();
    // The search starts under the default field, the bar code, so "ala" matches nothing.
    type(box("buscar1"), QStringLiteral("ala"));
    QCOMPARE(grid()->Rows(), 0);  // no bar code begins with ala

    // On the way to a field name the text names no field: nothing runs and the list stays.
    QLineEdit* fieldText = searchField()->lineEdit();
    // Typing into the combo's own text runs a check on every key; "Descripció" names no field, so
    // the grid is left as it was, while Label8 shows the half-typed text.
    retype(fieldText, QStringLiteral("Descripció"));
    QCOMPARE(grid()->Rows(), 0);
    QCOMPARE(label8(), QStringLiteral("Descripció"));
    // The last key completes "Descripción", which immediately reruns "ala" against descriptions
    // and finds ids 2, 6 and 9 of the seeded rows.
    type(fieldText, QStringLiteral("n"));

    QCOMPARE(columnTexts(grid(), 0), texts({"2", "6", "9"}));
    QCOMPARE(label8(), QStringLiteral("Descripción"));
    QVERIFY(boxes_->calls().isEmpty());

    // Alambre fino would match "ala", but "Descripciónx" names no field, so no query runs and the
    // new row stays out of the list.
    db_->addArticulo(QStringLiteral("1"), QStringLiteral("Alambre fino"), QStringLiteral("1"));
    type(fieldText, QStringLiteral("x"));
    QCOMPARE(columnTexts(grid(), 0), texts({"2", "6", "9"}));
    QVERIFY(boxes_->calls().isEmpty());
}



// storedPrice is the DECIMAL text in the table and shown is the grid text: "12,50" is stored as
// "12.50" and shown as "12.5", while " 15 " is trimmed and stored as "15.00".
void tst_articulos::insertPrice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storedPrice");
    QTest::addColumn<QString>("shown");

    QTest::newRow("decimal comma") << "3,75" << "3.75" << "3.75";
    QTest::newRow("decimal comma, two decimals") << "12,50" << "12.50" << "12.5";
    QTest::newRow("decimal point") << "3.5" << "3.50" << "3.5";
    QTest::newRow("two decimals") << "12.50" << "12.50" << "12.5";
    QTest::newRow("blanks around") << " 15 " << "15.00" << "15";
}

void tst_articulos::refusedPrice_data()
{
    QTest::addColumn<QString>("typed");
    // For example, "abc" gives `No se entiende "abc": "a" no es una cifra.` followed by the
    // general rule.
    QTest::addColumn<QString>("why");  // what was not understood; empty: nothing typed
    QTest::newRow("thousands and decimals") << "1.234,50" << "lleva más de una coma o punto";
    QTest::newRow("two commas") << "3,7,5" << "lleva más de una coma o punto";
    QTest::newRow("no number") << "abc" << "\"a\" no es una cifra";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters after the number") << "7.25 pesos" << "\"p\" no es una cifra";
    QTest::newRow("blanks inside") << " 1 5" << "lleva un espacio en medio";
    QTest::newRow("C hexadecimal") << "0x1A" << "\"x\" no es una cifra";
    QTest::newRow("Basic hexadecimal") << "&H1A" << "\"&\" no es una cifra";
    QTest::newRow("exponent") << "1e3" << "\"e\" no es una cifra";
    QTest::newRow("sign after the digits") << "5-" << "el signo va solo al principio";
}

// A price that is not one number is refused with a message before any statement, saying what
// was not understood: nothing is stored and the boxes keep what was typed.
void tst_articulos::refusedPrice()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);

    open();
    type(box("codigo"), QStringLiteral("779"));
    type(box("descripcion"), QStringLiteral("Galletitas"));
    type(box("precio"), typed);
    press("Command2");

    // Exactly one box is shown, the refusal itself, with no second box about a failed statement.
    QCOMPARE(boxes_->calls().size(), 1);
    const QString rule = QStringLiteral("El precio debe ser un solo número, con coma o punto para los centavos (por "
                                        "ejemplo 3,75 o 3.75).");
    // The typed text is trimmed before it is quoted: " 1 5" is quoted as "1 5". Empty input gets
    // only the rule, with no "No se entiende" part.
    QCOMPARE(boxes_->calls().at(0).text,
             why.isEmpty() ? rule : u"No se entiende \""_s + typed.trimmed() + u"\": "_s + why + u". "_s + rule);
    QCOMPARE(stored(), QList<QStringList>());
    // The price box keeps the text untrimmed, blanks included.
    QCOMPARE(entryFields(), (QStringList{u"779"_s, u"Galletitas"_s, typed}));
}

void tst_articulos::insertPrice()
{
    QFETCH(QString, typed);
    QFETCH(QString, storedPrice);
    QFETCH(QString, shown);

    open();
    type(box("codigo"), QStringLiteral("779"));
    type(box("descripcion"), QStringLiteral("Galletitas"));
    type(box("precio"), typed);
    press("Command2");

    // On an empty table the new article gets id 1.
    QCOMPARE(stored(), (QList<QStringList>{{u"1"_s, u"779"_s, u"Galletitas"_s, storedPrice}}));
    QCOMPARE(gridTexts(grid()), (QList<QStringList>{{u"1"_s, u"779"_s, u"Galletitas"_s, shown}}));
    // A successful save empties all three boxes and shows no message.
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_articulos::insertTexts_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nombre");

    // Quotes and backslashes must be stored literally; an empty bar code and a description that
    // repeats one already listed are both accepted.
    QTest::newRow("quotes") << "O'K-2" << "Galleta 'Doña' O'Hara";
    QTest::newRow("backslashes") << "AB\\2\\" << "Barra\\cereal \\";
    QTest::newRow("quote after backslash") << "\\'" << "Maní \\' salado";
    QTest::newRow("empty bar code") << "" << "Sin código";
    QTest::newRow("description already listed") << "7790002" << "Alfajor de maicena";
}

void tst_articulos::insertTexts()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nombre);

    // This article takes id 1, so the typed one must come back as id 2.
    db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Alfajor de maicena"), QStringLiteral("12.50"));
    open();
    type(box("codigo"), codigo);
    type(box("descripcion"), nombre);
    type(box("precio"), QStringLiteral("2"));
    press("Command2");

    QCOMPARE(stored().size(), 2);
    QCOMPARE(stored().last(), (QStringList{u"2"_s, codigo, nombre, u"2.00"_s}));

    // Found again by what was typed, in both fields.
    type(box("buscar1"), codigo);
    QVERIFY(columnTexts(grid(), 0).contains(QStringLiteral("2")));
    // Choosing a field does not refilter, so the description search takes effect only when the
    // retype changes buscar1.
    QVERIFY(chooseFromList(searchField(), QStringLiteral("Descripción")));
    retype(box("buscar1"), nombre);
    QVERIFY(columnTexts(grid(), 0).contains(QStringLiteral("2")));
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_articulos::update_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("storedPrice");

    // The second row changes the bar code as well, and writes the price with a comma.
    QTest::newRow("price only") << "7701" << "Alambre" << "4.75" << "4.75";
    QTest::newRow("bar code and price with comma") << "7702" << "Alambre" << "4,75" << "4.75";
    QTest::newRow("quotes and backslashes") << "77'\\" << "Alambre O'Neil \\ 2" << "5" << "5.00";
}

void tst_articulos::update()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nombre);
    QFETCH(QString, precio);
    QFETCH(QString, storedPrice);

    seedSearchable();
    open();
    QVERIFY(chooseFromList(searchField(), QStringLiteral("Código")));
    // Under Código, "7701" leaves the one seeded article with that bar code on row 0.
    type(box("buscar1"), QStringLiteral("7701"));
    // A double click loads the row for editing and keeps its id as the selection.
    doubleClickRow(grid(), 0);
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("2"));
    // retype, not type, because the boxes already hold the loaded values.
    retype(box("codigo"), codigo);
    retype(box("descripcion"), nombre);
    retype(box("precio"), precio);
    press("Command2");

    // Still nine rows, so the save updated id 2 rather than inserting a new article.
    QCOMPARE(stored().size(), 9);
    QCOMPARE(stored().at(1), (QStringList{u"2"_s, codigo, nombre, storedPrice}));
    QCOMPARE(entryFields(), QStringList(3));
    // The save also clears the selection, so the next save would insert.
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_articulos::emptyDescriptionChoosesCurrentRow()
{
    db_->addArticulo(QStringLiteral("100"), QStringLiteral("Agua"), QStringLiteral("20.00"));
    db_->addArticulo(QStringLiteral("200"), QStringLiteral("Muestra"), QStringLiteral("1.00"));
    db_->addArticulo(QStringLiteral("300"), QStringLiteral("Turrón"), QStringLiteral("3.00"));
    const QList<QStringList> before = stored();
    open();
    const QList<QStringList> listed = gridTexts(grid());
    // A single click on the description of row 1 (id 2, Muestra) selects that article but leaves
    // the boxes empty, so only what is typed next is in them.
    clickRow(grid(), 1, 1);
    type(box("codigo"), QStringLiteral("250"));
    type(box("precio"), QStringLiteral("9"));
    press("Command2");

    // With an empty description the save does nothing and shows no message: table, list, boxes and
    // selection all stay as they were.
    QCOMPARE(stored(), before);
    QCOMPARE(gridTexts(grid()), listed);
    QCOMPARE(entryFields(), texts({"250", "", "9"}));
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("2"));
    QVERIFY(boxes_->calls().isEmpty());

    // Once the description is filled, the same save updates the selected id 2, taking the typed
    // bar code and a price of "9" stored as "9.00".
    type(box("descripcion"), QStringLiteral("Muestra grande"));
    press("Command2");
    QCOMPARE(stored(), table({{"1", "100", "Agua", "20.00"}, {"2", "250", "Muestra grande", "9.00"},
                              {"3", "300", "Turrón", "3.00"}}));
}






// QTEST_MAIN builds the QApplication and runs every private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_articulos)
#include "tst_articulos.moc"
