// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "db/module1.h"
#include "db/sql.h"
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

// What the customer and the article screens share, driven as an operator drives them: every
// case is a table whose rows both screens pass, against a fresh database each row.
class tst_listscreens : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row: starts the fixture and records which screen the row names, so
    // every helper below can branch on it.
    void init();
    // Runs after every data row and undoes startFixture, so no row sees another row's records or
    // message boxes.
    void cleanup();

    void window_data();
    void window();
    void controls_data();
    void controls();
    void keyboardOrder_data();
    void keyboardOrder();
    void search_data();
    void search();
    void choosingRowFillsFields_data();
    void choosingRowFillsFields();
    void clearingFieldsStartsANewRecord_data();
    void clearingFieldsStartsANewRecord();
    void remove_data();
    void remove();
    void emptyListDoesNothing_data();
    void emptyListDoesNothing();
    void failingStatementIsReported_data();
    void failingStatementIsReported();
    void openingAfterAFault_data();
    void openingAfterAFault();
    void backLeavesChoice_data();
    void backLeavesChoice();
    void searchBoxKeysMoveTheHighlightedRow_data();
    void searchBoxKeysMoveTheHighlightedRow();
    void saveAfterAFailedReadAddsARecord_data();
    void saveAfterAFailedReadAddsARecord();

private:
    // The screen a row names ("clientes" or "articulos"), opened and shown.
    void open();
    // Any screen name other than "clientes" is treated as the article screen.
    bool customers() const { return screenName_ == u"clientes"_s; }
    // The drop-down whose current entry chooses the field that the text typed into "buscar1"
    // filters on.
    QComboBox* searchField() const { return control<QComboBox>("Combo1"); }
    // The three entry boxes under the grid, left to right.
    QStringList entryFields() const;
    // The box a record's name is typed into.
    QLineEdit* nameBox() const { return box(customers() ? "apellido" : "descripcion"); }
    // The grid column that shows the name.
    int nameColumn() const { return customers() ? 1 : 2; }
    // The gesture that fills the entry fields from a row: a click on the customers, a double
    // click on the articles.
    void chooseRow(int row, int column = -1);
    // Same gesture as chooseRow, but aimed below the last row. The empty-list case uses it to
    // check that nothing gets filled.
    void chooseInEmptyArea();
    // Names stored in the screen's table, in the list's order when unfiltered.
    QStringList storedNames();
    // Records whose ids, bar codes, names and phones tell the search fields apart.
    void seedSearchable();
    // Three records named as given, in the list's order; returns the id of the second.
    int seedThree(const QStringList& names);

    // Set in init from the row's "screen" column; empty until then.
    QString screenName_;
};

namespace {

// Every case's table starts with the screen it opens.
void addScreenColumn()
{
    // Added first by every _data function, so each row's first streamed value is the screen name
    // that init fetches. A table without this column makes the QFETCH in init fail.
    QTest::addColumn<QString>("screen");
}

} // namespace

// QFETCH reads the current row of whichever test function is running, which works here only
// because every table has the "screen" column.
void tst_listscreens::init()
{
    startFixture();
    QFETCH(QString, screen);
    screenName_ = screen;
}

void tst_listscreens::cleanup()
{
    stopFixture();
}

// The screen type is a template argument, so the runtime name picks one of two instantiations of
// openScreen.
void tst_listscreens::open()
{
    if (customers())
        openScreen<clientes>();
    else
        openScreen<articulos>();
}

// The third value is the phone on customers and the price on articles. The order matches the
// expected lists in choosingRowFillsFields_data and the box list in
// clearingFieldsStartsANewRecord.
QStringList tst_listscreens::entryFields() const
{
    if (customers())
        return {box("codigo")->text(), box("apellido")->text(), box("telefono")->text()};
    return {box("codigo")->text(), box("descripcion")->text(), box("precio")->text()};
}

// The column is passed on unchanged to the fixture's click helpers; -1 is the default when a case
// does not care which cell.
void tst_listscreens::chooseRow(int row, int column)
{
    if (customers())
        clickRow(grid(), row, column);
    else
        doubleClickRow(grid(), row, column);
}

void tst_listscreens::chooseInEmptyArea()
{
    if (customers())
        clickEmptyArea(grid());
    else
        doubleClickEmptyArea(grid());
}

// Reads the table directly instead of the grid, so a case can compare what is stored with what is
// shown. Customers are ordered by id and articles by bar code, the two unfiltered list orders.
QStringList tst_listscreens::storedNames()
{
    QStringList names;
    const QString sql = customers() ? u"SELECT nombre FROM clientes ORDER BY id"_s
                                    : u"SELECT nombre FROM articulos ORDER BY codigo"_s;
    // Only the first column of each row is kept; every query here selects just "nombre".
    for (const QStringList& row : db_->rows(sql))
        names << row.first();
    return names;
}

void tst_listscreens::seedSearchable()
{
    if (customers())
        SearchableRows::seedCustomers(*db_);
    else
        SearchableRows::seedArticles(*db_);
}

// Articles get bar codes 100, 200 and 300 and price 1.00, so their bar code order equals the given
// order. For three names the id added at index 1 is returned; with fewer than two names the result
// stays 0.
int tst_listscreens::seedThree(const QStringList& names)
{
    int second = 0;
    for (int i = 0; i < names.size(); ++i) {
        const int id = customers() ? db_->addCliente(names[i])
                                   : db_->addArticulo(QString::number(100 * (i + 1)), names[i], u"1.00"_s);
        if (i == 1)
            second = id;
    }
    return second;
}

// The customer screen expects an empty title, the article screen "Form1"; sizes and positions
// differ by a few pixels.
void tst_listscreens::window_data()
{
    addScreenColumn();
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("title");

    QTest::newRow("clientes") << "clientes" << QSize(627, 490) << QPoint(91, 71) << QString();
    QTest::newRow("articulos") << "articulos" << QSize(629, 497) << QPoint(83, 68) << "Form1";
}

void tst_listscreens::window()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    QFETCH(QString, title);

    open();
    // Both screens must open without a window frame.
    QVERIFY(screen_->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(screen_->size(), size);
    QCOMPARE(screen_->pos(), position);
    QCOMPARE(screen_->windowTitle(), title);
}

// Each row names a control by object name and gives its expected text, its rectangle in twips, its
// font family and its point size.
void tst_listscreens::controls_data()
{
    addScreenColumn();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");

    // Rows are named "screen control", for example "clientes Label7", so a failing row points at
    // one widget.
    auto row = [](const char* screen, const char* name, const QString& text, QRect twips, const char* family,
                  double points) {
        QTest::addRow("%s %s", screen, name) << QString::fromLatin1(screen) << QString::fromLatin1(name) << text
                                             << twips << QString::fromLatin1(family) << points;
    };
    // The heading label is one string spaced into columns: 33 spaces between the name heading and
    // the phone, 16 before the group.
    const QString customerHeadings = u"  Código          Apellido y Nombre"_s + QString(33, QLatin1Char(' '))
                                     + u"Teléfono"_s + QString(16, QLatin1Char(' ')) + u"Cargo"_s;
    row("clientes", "Label7", u"Buscar por:"_s, {1200, 840, 1560, 315}, "Verdana", 9.75);
    row("clientes", "Combo1", u"Código"_s, {1200, 1080, 1455, 315}, "Verdana", 8.25);
    row("clientes", "Label9", u"Ingrese"_s, {3240, 840, 840, 315}, "Verdana", 9.75);
    row("clientes", "Label8", u"Código"_s, {4080, 840, 1200, 315}, "Verdana", 9.75);
    row("clientes", "buscar1", u""_s, {3240, 1080, 2175, 285}, "Verdana", 9.75);
    row("clientes", "Label1", customerHeadings, {360, 1680, 8175, 255}, "Verdana", 8.25);
    // The grid shows no text in controls(), since none of the cast branches there matches it, so
    // its expected text is empty.
    row("clientes", "Grid1", u""_s, {360, 1920, 7575, 3855}, "Tahoma", 9.75);
    row("clientes", "Label2", u"Código"_s, {360, 6120, 1440, 315}, "Verdana", 9.75);
    row("clientes", "codigo", u""_s, {360, 6360, 1455, 285}, "Verdana", 9.75);
    row("clientes", "Label3", u"Apellido y Nombre"_s, {2040, 6120, 1920, 315}, "Verdana", 9.75);
    row("clientes", "apellido", u""_s, {2040, 6360, 1815, 285}, "Verdana", 9.75);
    row("clientes", "Label4", u"Telefono"_s, {4080, 6120, 1785, 315}, "Verdana", 9.75);
    row("clientes", "telefono", u""_s, {4080, 6360, 1815, 285}, "Verdana", 9.75);
    row("clientes", "cargolabel", u"Cargos"_s, {6120, 6120, 1425, 315}, "Verdana", 9.75);
    row("clientes", "cargobox", u"Docentes"_s, {6120, 6360, 1455, 315}, "Verdana", 8.25);
    row("clientes", "Command2", u"Guardar/Modificar"_s, {360, 6840, 1695, 375}, "Tahoma", 9.75);
    row("clientes", "Command3", u"Borrar Cliente"_s, {2280, 6840, 1695, 375}, "Tahoma", 9.75);
    row("clientes", "Command4", u"Borrar Campos"_s, {4200, 6840, 1695, 375}, "Tahoma", 9.75);
    row("clientes", "Command1", u"Volver"_s, {6840, 6840, 1695, 375}, "Tahoma", 9.75);

    // Article headings use 45 spaces between the description and the price.
    const QString articleHeadings = u"  Código          Descripción"_s + QString(45, QLatin1Char(' ')) + u"Precio"_s;
    row("articulos", "Label7", u"Buscar por:"_s, {480, 360, 1560, 315}, "Verdana", 9.75);
    row("articulos", "Combo1", u"Código"_s, {480, 600, 1455, 315}, "Verdana", 8.25);
    row("articulos", "Label9", u"Ingrese"_s, {2520, 360, 840, 315}, "Verdana", 9.75);
    row("articulos", "Label8", u"Código"_s, {3360, 360, 1200, 315}, "Verdana", 9.75);
    row("articulos", "buscar1", u""_s, {2520, 600, 2175, 270}, "Verdana", 9.75);
    row("articulos", "Label1", articleHeadings, {360, 1080, 5895, 255}, "Verdana", 8.25);
    row("articulos", "Grid1", u""_s, {480, 1320, 6375, 4095}, "Tahoma", 9.75);
    row("articulos", "Command5", u"Imprimir Lista"_s, {7320, 4920, 1695, 375}, "Tahoma", 9.75);
    row("articulos", "Command6", u"Códigos Repetidos"_s, {7320, 4440, 1695, 375}, "Tahoma", 9.75);
    row("articulos", "Label2", u"Código de Barras"_s, {480, 5520, 2160, 315}, "Verdana", 9.75);
    row("articulos", "codigo", u""_s, {480, 5760, 2175, 285}, "Verdana", 9.75);
    row("articulos", "Label4", u"Precio"_s, {3120, 5520, 840, 315}, "Verdana", 9.75);
    row("articulos", "precio", u""_s, {3120, 5760, 855, 285}, "Verdana", 9.75);
    row("articulos", "Label3", u"Detalle"_s, {480, 6120, 2160, 315}, "Verdana", 9.75);
    row("articulos", "descripcion", u""_s, {480, 6360, 6255, 285}, "Verdana", 9.75);
    row("articulos", "Command2", u"Guardar/Modificar"_s, {480, 6720, 1695, 375}, "Tahoma", 9.75);
    row("articulos", "Command3", u"Borrar Articulo"_s, {2640, 6720, 1695, 375}, "Tahoma", 9.75);
    row("articulos", "Command4", u"Borrar Campos"_s, {5040, 6720, 1695, 375}, "Tahoma", 9.75);
    row("articulos", "Command1", u"Volver"_s, {7440, 6720, 1695, 375}, "Tahoma", 9.75);
}

// Geometry is compared after converting the twips rectangle with Twips::rect, so the table stays
// in twips units.
void tst_listscreens::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, twips);
    QFETCH(QString, family);
    QFETCH(double, points);

    open();
    // Looks the control up by object name among the screen's descendants; a missing or renamed
    // control fails the verify.
    auto* widget = screen_->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), Twips::rect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pointSizeF(), points);
    QString shown;
    // Text comes from a label, button or line edit, or from a combo box's current entry; any other
    // widget leaves it empty.
    if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        shown = button->text();
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        shown = line->text();
    else if (auto* comboBox = qobject_cast<QComboBox*>(widget))
        shown = comboBox->currentText();
    QCOMPARE(shown, text);
}

// "fields" is the number of entries in the search drop-down; "idEditable" says whether the code
// box takes typing.
void tst_listscreens::keyboardOrder_data()
{
    addScreenColumn();
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("idEditable");
    QTest::addColumn<QStringList>("order");

    // The customer screen opens on its grid and skips its id box; the article screen opens on
    // the search field, and reaches its entry fields after the buttons, backwards. The import and
    // export buttons come last on both. The customer's details follow its group, the article's
    // allergens its code.
    QTest::newRow("clientes") << "clientes" << 4 << false
                              << texts({"Grid1", "buscar1", "Combo1", "apellido", "telefono", "Command4", "Command3",
                                        "Command2", "Command1", "cargobox", "curso", "limite", "avisos", "alergenos",
                                        "importar", "exportar", "Grid1"});
    // The article screen's code box is a bar code the operator types, so it is enabled and
    // writable.
    QTest::newRow("articulos") << "articulos" << 2 << true
                               << texts({"Combo1", "buscar1", "Grid1", "Command1", "Command2", "Command3",
                                         "Command4", "precio", "descripcion", "codigo", "alergenos", "Command5",
                                         "Command6", "importar", "exportar", "Combo1"});
}

// Each expected order ends with its first widget again, so comparing the whole list also checks
// that tabbing wraps round.
void tst_listscreens::keyboardOrder()
{
    QFETCH(int, fields);
    QFETCH(bool, idEditable);
    QFETCH(QStringList, order);

    open();
    // The first name in the list is also the widget that must hold focus when the screen opens.
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    QCOMPARE(searchField()->count(), fields);
    // Enabled and read-only are checked as a pair: the customer id box is disabled and read-only,
    // the article code box the opposite.
    QCOMPARE(box("codigo")->isEnabled(), idEditable);
    QCOMPARE(box("codigo")->isReadOnly(), !idEditable);
    QCOMPARE(tabOrder(int(order.size())), order);
}

// Each row names a search field as shown in the drop-down, the text typed and the ids expected in
// grid column 0. For "id as text", prefix "1" matches ids by their text but lists them in numeric
// order: 1, 10, 15, 19, 100, 101, 1000.
void tst_listscreens::search_data()
{
    addScreenColumn();
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("ids");

    auto row = [](const char* name, const char* screen, const char* field, const char* prefix,
                  const QStringList& ids) {
        QTest::addRow("%s: %s", screen, name) << QString::fromLatin1(screen) << QString::fromUtf8(field)
                                              << QString::fromUtf8(prefix) << ids;
    };
    // Text order would put 100 before 15; the numeric order shows the list is sorted by value.
    row("id as text", "clientes", "Código", "1", texts({"1", "10", "15", "19", "100", "101", "1000"}));
    row("id, two digits", "clientes", "Código", "20", texts({"20", "200"}));
    row("every id", "clientes", "Código", "", texts({"1", "2", "10", "15", "19", "20", "100", "101", "200", "1000"}));
    row("name, sorted by name", "clientes", "Apellido", "gar", texts({"15", "1"}));
    // "%" and "_" work as wildcards, while quotes and backslashes in other rows must match as
    // typed.
    row("name, % wildcard", "clientes", "Apellido", "%ez", texts({"10", "19", "2", "20"}));
    row("name, _ wildcard", "clientes", "Apellido", "_a", texts({"15", "1", "20"}));
    row("name with quote", "clientes", "Apellido", "O'B", texts({"101"}));
    row("name with backslash", "clientes", "Apellido", "Ruiz\\D", texts({"1000"}));
    row("name, nothing found", "clientes", "Apellido", "xyz", QStringList{});
    row("phone, sorted by phone", "clientes", "Telefono", "42", texts({"100", "15", "2"}));
    row("phone, four digits", "clientes", "Telefono", "452", texts({"1", "19"}));
    row("phone with quote", "clientes", "Telefono", "5'", texts({"101"}));
    row("phone with backslash", "clientes", "Telefono", "4\\", texts({"1000"}));
    row("group, sorted by group", "clientes", "Cargo", "A", texts({"19", "2", "200"}));
    row("group with backslash", "clientes", "Cargo", "Pa\\", texts({"101"}));
    row("group with quote", "clientes", "Cargo", "Ex'", texts({"1000"}));

    // Article results come in bar code order whatever field is searched, as the description rows
    // show.
    row("bar code", "articulos", "Código", "77", texts({"2", "1", "4"}));
    row("bar code, longer", "articulos", "Código", "77900", texts({"1", "4"}));
    row("bar code with quote", "articulos", "Código", "O'", texts({"5"}));
    row("bar code with backslash", "articulos", "Código", "AB\\", texts({"6"}));
    row("bar code, _ wildcard", "articulos", "Código", "7_0", texts({"2"}));
    row("description, sorted by bar code", "articulos", "Descripción", "al", texts({"2", "1", "6", "9"}));
    row("description, % wildcard", "articulos", "Descripción", "C%e", texts({"3", "8"}));
    row("description with backslash", "articulos", "Descripción", "Alas\\", texts({"6"}));
    row("description with quote", "articulos", "Descripción", "Galleta O'", texts({"5"}));
    row("nothing found", "articulos", "Descripción", "zzz", QStringList{});
}

// Seeds the records of SearchableRows, picks the field, types the prefix and compares the ids left
// in column 0.
void tst_listscreens::search()
{
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    QFETCH(QStringList, ids);

    seedSearchable();
    open();
    // chooseFromList fails the case if the field's text is not an entry of the drop-down.
    QVERIFY(chooseFromList(searchField(), field));
    // Choosing from the list shows the field at once on the customer screen only.
    QCOMPARE(control<QLabel>("Label8")->text(), customers() ? field : u"Código"_s);
    type(box("buscar1"), prefix);

    QCOMPARE(columnTexts(grid(), 0), ids);
    // A search must not raise any message box.
    QVERIFY(boxes_->calls().isEmpty());
}

// Customer row 7 of the unfiltered list is id 101, since the order is 1, 2, 10, 15, 19, 20, 100,
// 101. Articles filtered on "Alas" leave id 6 in row 0.
void tst_listscreens::choosingRowFillsFields_data()
{
    addScreenColumn();
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("clientes") << "clientes" << "Código" << "" << 7 << texts({"101", "O'Brien, Sean", "5'5"}) << "101";
    QTest::newRow("articulos") << "articulos" << "Descripción" << "Alas" << 0
                               << texts({"AB\\1", "Alas\\Dobles", "7"}) << "6";
}

// On articles, a single click on row 3 is checked first: it moves the current row but leaves the
// fields three empty strings and no id chosen.
void tst_listscreens::choosingRowFillsFields()
{
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    QFETCH(int, row);
    QFETCH(QStringList, fields);
    QFETCH(QString, chosen);

    seedSearchable();
    open();
    // A single click on the articles only moves the current row.
    if (!customers()) {
        clickRow(grid(), 3, 2);
        QCOMPARE(grid()->Row(), 3);
        QCOMPARE(entryFields(), QStringList(3));
        QVERIFY(Module1::id_seleccionado().isEmpty());
    }
    QVERIFY(chooseFromList(searchField(), field));
    type(box("buscar1"), prefix);
    chooseRow(row, 2);

    QCOMPARE(entryFields(), fields);
    QCOMPARE(Module1::id_seleccionado(), chosen);
    // On customers, choosing also sets the group drop-down to the chosen record's group.
    if (customers())
        QCOMPARE(control<QComboBox>("cargobox")->currentText(), u"Pa\\dres"_s);
}

// The customer code is left empty because its box is read-only; the loop below skips empty
// entries.
void tst_listscreens::clearingFieldsStartsANewRecord_data()
{
    addScreenColumn();
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("added");

    // Typed after "Borrar Campos": the customer's name and phone; the article's code,
    // description and price. Stored as a record of its own, never over the one chosen before.
    QTest::newRow("clientes") << "clientes" << texts({"", "Nuevo, Cliente", "4455"}) << "Nuevo, Cliente";
    QTest::newRow("articulos") << "articulos" << texts({"400", "Jugo", "8"}) << "Jugo";
}

// Snapshots the whole table, chooses a record, clears with Command4, types a new one and saves
// with Command2. The chosen record must come out unchanged.
void tst_listscreens::clearingFieldsStartsANewRecord()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, added);

    const QStringList names = customers() ? texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"})
                                          : texts({"Agua", "Muestra", "Turrón"});
    seedThree(names);
    const QString table = customers() ? u"clientes"_s : u"articulos"_s;
    const QList<QStringList> before = db_->rows(u"SELECT * FROM "_s + table + u" ORDER BY id"_s);
    open();
    chooseRow(1);
    QVERIFY(!Module1::id_seleccionado().isEmpty());
    press("Command4");
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());

    const QStringList boxes = customers() ? texts({"codigo", "apellido", "telefono"})
                                          : texts({"codigo", "descripcion", "precio"});
    for (int i = 0; i < boxes.size(); ++i) {
        if (!typed[i].isEmpty())
            type(box(qPrintable(boxes[i])), typed[i]);
    }
    press("Command2");

    const QList<QStringList> after = db_->rows(u"SELECT * FROM "_s + table + u" ORDER BY id"_s);
    // The rows seeded before must come out identical; the only change allowed is one more row at
    // the end.
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.size(), before.size() + 1);
    // In a full row the name is column 1 on clientes and column 2 on articulos.
    QCOMPARE(after.last().at(customers() ? 1 : 2), added);
    QVERIFY(columnTexts(grid(), nameColumn()).contains(added));
    // After a save the entry fields are cleared again.
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(boxes_->calls().isEmpty());
}

// "answer" is the button the faked message box returns, stored as an int. The question names the
// second record, whose article bar code is 200 from seedThree.
void tst_listscreens::remove_data()
{
    addScreenColumn();
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("question");

    const QStringList customers = texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"});
    const QStringList articles = texts({"Agua", "Muestra", "Turrón"});
    QTest::newRow("clientes, yes") << "clientes" << int(MsgBox::Yes) << customers
                                   << texts({"Acosta, Ana", "Luna, Sol"}) << "¿Desea borrar al cliente Gómez, Luis?";
    QTest::newRow("clientes, no") << "clientes" << int(MsgBox::No) << customers << customers
                                  << "¿Desea borrar al cliente Gómez, Luis?";
    QTest::newRow("articulos, yes") << "articulos" << int(MsgBox::Yes) << articles << texts({"Agua", "Turrón"})
                                    << "¿Desea borrar el artículo Muestra (código 200)?";
    QTest::newRow("articulos, no") << "articulos" << int(MsgBox::No) << articles << articles
                                   << "¿Desea borrar el artículo Muestra (código 200)?";
}

// Seeds three records plus one line in clientesxarticulos. It then checks the question, the grid,
// the stored names and the line count for a Yes and a No answer.
void tst_listscreens::remove()
{
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(QStringList, remaining);
    QFETCH(QString, question);

    const int second = seedThree(names);
    // A paid item of the customer removed stays, as does an item of another article.
    if (customers()) {
        const int article = db_->addArticulo(u"77"_s, u"Alfajor"_s, u"1.50"_s);
        db_->addLinea(second, article, u"2026-03-02"_s, u"1"_s, u"2026-03-05"_s);
    } else {
        const int customer = db_->addCliente(u"Acosta, Ana"_s);
        db_->addLinea(customer, second - 1, u"2026-03-02"_s, u"1"_s);
    }
    open();
    // The fields show the first record; the arrow key moves the current row to the second
    // without filling them, and the current row is the one removed: the question names it.
    chooseRow(0);
    // The down arrow makes row 1 current while the fields still show row 0, so the removal has to
    // follow the current row, not the fields.
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(nameBox()->text(), names.first());
    boxes_->answerNext(answer);
    press("Command3");

    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text, question);
    // Enter answers No.
    QCOMPARE(boxes_->calls().first().style, int(MsgBox::YesNo | MsgBox::DefaultNo));
    QCOMPARE(boxes_->calls().first().title, u"Ayuda"_s);
    QCOMPARE(columnTexts(grid(), nameColumn()), remaining);
    // The table must match the grid, so a No keeps all three names and a Yes drops the second.
    QCOMPARE(storedNames(), remaining);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s), u"1"_s);
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_listscreens::emptyListDoesNothing_data()
{
    addScreenColumn();
    QTest::newRow("clientes") << "clientes";
    QTest::newRow("articulos") << "articulos";
}

// Nothing is seeded, so the list starts with zero rows. A chosen id of 7 and some typed text are
// set up to catch any change.
void tst_listscreens::emptyListDoesNothing()
{
    open();
    QCOMPARE(grid()->Rows(), 0);
    Module1::id_seleccionado() = u"7"_s;
    // Articles get text in the code box only, leaving their name empty for the save check below.
    QLineEdit* typed = customers() ? box("apellido") : box("codigo");
    typed->setText(u"Escrito"_s);
    const QStringList fields = entryFields();

    chooseInEmptyArea();
    QCOMPARE(entryFields(), fields);
    press("Command3");
    // Without a name the save button stores nothing either.
    if (!customers())
        press("Command2");

    // The empty-area gesture, delete and, on articles, save must all leave the id, the fields and
    // the table untouched, with no message box.
    QVERIFY(boxes_->calls().isEmpty());
    QCOMPARE(Module1::id_seleccionado(), u"7"_s);
    QCOMPARE(entryFields(), fields);
    QVERIFY(storedNames().isEmpty());
}

// "listed" is the grid's name column after recovery: customers in id order, articles in bar code
// order.
void tst_listscreens::failingStatementIsReported_data()
{
    addScreenColumn();
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("listed");

    // A new article without a bar code comes first in bar code order.
    QTest::newRow("clientes") << "clientes" << "clientes" << "Nuevo" << texts({"Acosta, Ana", "Nuevo"});
    QTest::newRow("articulos") << "articulos" << "articulos" << "Soda" << texts({"Soda", "Agua"});
}

// Renaming the table makes every statement on it fail with MySQL's missing-table error 1146. The
// case checks that a refresh and a save each report it once, and that both work again after the
// rename is undone.
void tst_listscreens::failingStatementIsReported()
{
    QFETCH(QString, table);
    QFETCH(QString, added);
    QFETCH(QStringList, listed);

    const QString first = customers() ? u"Acosta, Ana"_s : u"Agua"_s;
    if (customers())
        db_->addCliente(first);
    else
        db_->addArticulo(u"100"_s, first, u"20.00"_s);
    open();
    // The grid as it was before the fault; neither failure may change it.
    const QList<QStringList> before = gridTexts(grid());
    db_->exec(u"RENAME TABLE "_s + table + u" TO fuera"_s);

    // A refresh that fails is reported and leaves the list.
    type(box("buscar1"), u"A"_s);
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().title, u"Tarquel"_s);
    QCOMPARE(boxes_->calls().first().style, int(MsgBox::Critical));
    QVERIFY2(boxes_->calls().first().text.contains(u"1146"_s), qPrintable(boxes_->calls().first().text));
    QCOMPARE(gridTexts(grid()), before);

    // So is a save; what was typed stays.
    type(nameBox(), added);
    if (!customers())
        type(box("precio"), u"1"_s);
    press("Command2");
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(boxes_->calls().last().style, int(MsgBox::Critical));
    QVERIFY(boxes_->calls().last().text.contains(u"1146"_s));
    // A failed save keeps the typed name and leaves the screen open.
    QCOMPARE(nameBox()->text(), added);
    QCOMPARE(gridTexts(grid()), before);
    QVERIFY(screen_->isVisible());

    // The program goes on once the table is back.
    db_->exec(u"RENAME TABLE fuera TO "_s + table);
    // Clearing the search box refreshes the unfiltered list once the table is back.
    retype(box("buscar1"), QString());
    type(nameBox(), added);
    if (!customers())
        retype(box("precio"), u"1"_s);
    press("Command2");
    // The count stays 2: the recovered refresh and save raise no new box.
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(columnTexts(grid(), nameColumn()), listed);
    // Exactly one stored record with the name shows that the failed save stored none.
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM "_s + table + u" WHERE nombre = ?"_s, {added}), u"1"_s);
}

void tst_listscreens::openingAfterAFault_data()
{
    addScreenColumn();
    QTest::addColumn<bool>("tableGone");
    QTest::newRow("clientes: connection dropped") << "clientes" << false;
    QTest::newRow("articulos: connection dropped") << "articulos" << false;
    QTest::newRow("clientes: table gone") << "clientes" << true;
    QTest::newRow("articulos: table gone") << "articulos" << true;
}

// The first list is asked for while the screen is being made; when that fails the screen
// lists the usual way: a connection the server dropped is opened again and every row shown,
// a missing table is reported once.
void tst_listscreens::openingAfterAFault()
{
    QFETCH(bool, tableGone);
    const QStringList names = customers() ? texts({"Acosta, Ana", "Bravo, Luis"}) : texts({"Agua", "Soda"});
    for (const QString& name : names) {
        if (customers())
            db_->addCliente(name);
        else
            db_->addArticulo(name == names.first() ? u"100"_s : u"200"_s, name, u"20.00"_s);
    }
    const QString table = customers() ? u"clientes"_s : u"articulos"_s;
    if (tableGone) {
        db_->exec(u"RENAME TABLE "_s + table + u" TO fuera"_s);
    } else {
        // Reads the connection id through Sql::consulta, then kills that connection with MySQL's
        // KILL.
        QSqlQuery id = Sql::consulta(u"SELECT CONNECTION_ID()"_s);
        QVERIFY(id.next());
        db_->exec(u"KILL "_s + id.value(0).toString());
    }
    open();
    // With the table gone, one report and an empty grid are expected. The table is renamed back
    // before the early return so the row ends with the database whole.
    if (tableGone) {
        QCOMPARE(boxes_->calls().size(), 1);
        QVERIFY2(boxes_->calls().first().text.contains(u"1146"_s), qPrintable(boxes_->calls().first().text));
        QCOMPARE(grid()->Rows(), 0);
        db_->exec(u"RENAME TABLE fuera TO "_s + table);
        return;
    }
    QVERIFY(boxes_->calls().isEmpty());
    // After a dropped connection the screen must list every seeded name without any message box.
    QCOMPARE(columnTexts(grid(), nameColumn()), names);
}

void tst_listscreens::backLeavesChoice_data()
{
    addScreenColumn();
    QTest::newRow("clientes") << "clientes";
    QTest::newRow("articulos") << "articulos";
}

// Command1 must close the screen as accepted and keep the chosen id. That id is also what row 1,
// column 0 of the grid holds.
void tst_listscreens::backLeavesChoice()
{
    seedThree(customers() ? texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"}) : texts({"Agua", "Muestra", "Turrón"}));
    open();
    chooseRow(1);
    const QString chosen = Module1::id_seleccionado();
    QVERIFY(!chosen.isEmpty());
    press("Command1");

    QVERIFY(!screen_->isVisible());
    QCOMPARE(screen_->result(), int(QDialog::Accepted));
    QCOMPARE(Module1::id_seleccionado(), chosen);
    QCOMPARE(grid()->TextMatrix(1, 0), chosen);
    QVERIFY(!screen_->takeNext());
}

void tst_listscreens::searchBoxKeysMoveTheHighlightedRow_data()
{
    addScreenColumn();
    QTest::addColumn<QString>("box");
    QTest::newRow("clientes, buscar1") << "clientes" << "buscar1";
    QTest::newRow("articulos, buscar1") << "articulos" << "buscar1";
    QTest::newRow("clientes, Combo1") << "clientes" << "Combo1";
    QTest::newRow("articulos, Combo1") << "articulos" << "Combo1";
}

// The arrows and the page keys in a search box move the highlighted row, which the delete
// button then names; the search field stays as chosen.
void tst_listscreens::searchBoxKeysMoveTheHighlightedRow()
{
    QFETCH(QString, box);
    seedThree(customers() ? texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"}) : texts({"Agua", "Muestra", "Turrón"}));
    open();
    const QString field = searchField()->currentText();
    // "box" here is the local string and hides the member function, hence "this->box"; the cast
    // gives both branches of the conditional one pointer type.
    QWidget* typedInto = box == u"buscar1"_s ? static_cast<QWidget*>(this->box("buscar1")) : searchField();
    typedInto->setFocus();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);

    // With three rows the pairs give key and expected row: down from 0 to 1 and 2, down again
    // stays at 2, then up, home, end, page up, page down and up, ending on row 1.
    const QList<std::pair<Qt::Key, int>> steps{{Qt::Key_Down, 1}, {Qt::Key_Down, 2},    {Qt::Key_Down, 2},
                                               {Qt::Key_Up, 1},   {Qt::Key_Home, 0},    {Qt::Key_End, 2},
                                               {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 2}, {Qt::Key_Up, 1}};
    for (const auto& [key, row] : steps) {
        QTest::keyClick(focused, key);
        QCOMPARE(grid()->Row(), row);
        QCOMPARE(searchField()->currentText(), field);
    }
    // Ending on row 1 means the delete question must name the second seeded record.
    press("Command3");
    QCOMPARE(boxes_->calls().size(), 1);
    QVERIFY2(boxes_->calls().first().text.contains(customers() ? u"Gómez, Luis"_s : u"Muestra"_s),
             qPrintable(boxes_->calls().first().text));
}

void tst_listscreens::saveAfterAFailedReadAddsARecord_data()
{
    addScreenColumn();
    QTest::addColumn<bool>("atOpening");
    QTest::newRow("clientes: a key left by another screen") << "clientes" << true;
    QTest::newRow("articulos: a key left by another screen") << "articulos" << true;
    QTest::newRow("clientes: a row chosen, then a failed refresh") << "clientes" << false;
    QTest::newRow("articulos: a row chosen, then a failed refresh") << "articulos" << false;
}

// A list read that fails lets go of the chosen record all the same: what is saved next is a new
// record, and the record chosen before (here or on the picker) keeps its name.
void tst_listscreens::saveAfterAFailedReadAddsARecord()
{
    QFETCH(bool, atOpening);
    const QStringList names = customers() ? texts({"Acosta, Ana", "Gómez, Luis", "Luna, Sol"})
                                          : texts({"Agua", "Muestra", "Turrón"});
    const int second = seedThree(names);
    const QString table = customers() ? u"clientes"_s : u"articulos"_s;
    if (atOpening) {
        // The picker chose the second record's id before this screen opened.
        Module1::id_seleccionado() = QString::number(second);
        db_->exec(u"RENAME TABLE "_s + table + u" TO fuera"_s);
        open();
    } else {
        open();
        chooseRow(1);
        QCOMPARE(Module1::id_seleccionado(), QString::number(second));
        db_->exec(u"RENAME TABLE "_s + table + u" TO fuera"_s);
        type(box("buscar1"), u"x"_s);
    }
    // Either way exactly one failure is reported and the chosen id is cleared, so the next save
    // cannot overwrite a record.
    QCOMPARE(boxes_->calls().size(), 1);
    QVERIFY(Module1::id_seleccionado().isEmpty());
    db_->exec(u"RENAME TABLE fuera TO "_s + table);

    retype(nameBox(), u"Nuevo"_s);
    // Articles also need a code and price to be stored; 999 keeps the code apart from the seeded
    // ones.
    if (!customers()) {
        retype(box("codigo"), u"999"_s);
        retype(box("precio"), u"4"_s);
    }
    press("Command2");

    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM "_s + table + u" WHERE nombre = 'Nuevo'"_s), u"1"_s);
    QCOMPARE(db_->value(u"SELECT nombre FROM "_s + table + u" WHERE id = ?"_s, {second}), names.at(1));
    // Three seeded records plus one new, with the second record's name checked unchanged above.
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM "_s + table), u"4"_s);
}

// Builds the application object and runs every test function with each of its data rows.
QTEST_MAIN(tst_listscreens)
#include "tst_listscreens.moc"
