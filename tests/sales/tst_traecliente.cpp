// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "db/module1.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// Drives the customer picker traecliente as an operator would and checks what it lists and which
// screen it opens. init builds a fresh TestDatabase with eight customers before every test and
// cleanup drops it, so each test starts from the same rows; tests that need more rows insert them
// before constructing the picker, whose list is already full when it is first shown. Each test
// shows the picker, reaches its widgets by object name through the ScreenDriver helpers, types,
// clicks or presses keys, then reads the grid, the labels and Module1::id_seleccionado. When a
// sale or an account opens, the picker hides and takeNext hands over the next Form, checked as
// ventas or saldos; a MessageRecorder, where one is made, must have caught no message box.
class tst_traecliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithEveryCustomerByName();
    void searchesByEachField_data();
    void searchesByEachField();
    void choosingAFieldFromTheListWaitsForTheNextKeystroke();
    void typedFieldChoosesTheColumnOnlyWhenItNamesOne();
    void opensASaleForTheChosenCustomer_data();
    void opensASaleForTheChosenCustomer();
    void opensTheAccountForTheChosenCustomer();
    void emptyListOpensNothing_data();
    void emptyListOpensNothing();
    void volverAlMenuUnloads();
    void typedKeysLeaveTheChosenRow_data();
    void typedKeysLeaveTheChosenRow();
    void theClassTellsPupilsOfOneNameApart_data();
    void theClassTellsPupilsOfOneNameApart();
    void keyboardPathsOpenTheHighlightedCustomer_data();
    void keyboardPathsOpenTheHighlightedCustomer();
    void pageDownKeepsTheHighlightedRowInView();
    void capitalAccentsShowWhole_data();
    void capitalAccentsShowWhole();
    void containsFindsAnyPartOfTheName_data();
    void containsFindsAnyPartOfTheName();

private:
    void addCustomers();

    // Owned here and replaced in init, so rows added by one test never reach the next.
    std::unique_ptr<TestDatabase> db_;
};

void tst_traecliente::init()
{
    db_ = std::make_unique<TestDatabase>();
    // Seeded before any screen exists, since every test builds its picker only after init has run.
    addCustomers();
}

void tst_traecliente::cleanup()
{
    // Destroys the database after each test; the screens are locals of the test functions and are
    // gone by now.
    db_.reset();
}

// Customers with chosen ids, so that a search by code shows how ids are matched as text.
void tst_traecliente::addCustomers()
{
    // Each row binds id, name and phone to the three placeholders in order; cargo is always
    // 'Docentes'. The ids make text and number order differ: as text 100 comes before 15, as
    // numbers after 21.
    const QList<QVariantList> customers{
        {1, u"Garcia, Ana"_s, u"4550001"_s},   {2, u"Lopez, Juan"_s, u"4210002"_s},
        {10, u"Gomez, Pedro"_s, u"4550010"_s}, {15, u"O'Brien, Kate"_s, u"155123"_s},
        {19, u"Diaz\\Ruiz, Eva"_s, u"3110019"_s}, {20, u"Garcilaso, Inca"_s, u"4210020"_s},
        {21, u"Ortiz, Luis"_s, u"2220021"_s},  {100, u"Alvarez, Rosa"_s, u"4550100"_s},
    };
    for (const QVariantList& customer : customers)
        db_->exec(u"INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (?,?,?,'Docentes')"_s, customer);
}

void tst_traecliente::opensWithEveryCustomerByName()
{
    // A selection left from before; the check below expects opening the picker to clear it.
    Module1::id_seleccionado() = u"7"_s;
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);

    // Sorted by name, so id 100 leads and the ids come out in no numeric order.
    QCOMPARE(columnTexts(grid, 0), QStringList({u"100"_s, u"19"_s, u"1"_s, u"20"_s, u"10"_s, u"2"_s, u"15"_s, u"21"_s}));
    // The fourth cell, the class, is empty for customers added without details.
    QCOMPARE(rowTexts(grid, 0), QStringList({u"100"_s, u"Alvarez, Rosa"_s, u"4550100"_s, QString()}));
    // The first row starts current, so F5 pressed at once opens it.
    QCOMPARE(grid->Row(), 0);
    QVERIFY(Module1::id_seleccionado().isEmpty());

    QCOMPARE(control<QComboBox>(&screen, u"Combo1"_s)->currentText(), u"Apellido"_s);
    QCOMPARE(control<QLabel>(&screen, u"Label8"_s)->text(), u"Apellido"_s);
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);
    QVERIFY(buscar1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), buscar1);
    // Seven Tab presses through six widgets come back to buscar1, so the cycle is closed.
    QCOMPARE(tabOrder(7), QStringList({u"buscar1"_s, u"Combo1"_s, u"Grid1"_s, u"Command2"_s, u"Command3"_s,
                                       u"Command1"_s, u"buscar1"_s}));

    // The headings are one fixed-width string whose spaces line them up over the columns; its
    // length is pinned at 77 so the spacing cannot drift unnoticed.
    const QString headings = u"  Código          Apellido y Nombre                       Teléfono      Curso"_s;
    QCOMPARE(headings.size(), 77);
    QCOMPARE(control<QLabel>(&screen, u"Label1"_s)->text(), headings);
    QCOMPARE(control<QPushButton>(&screen, u"Command2"_s)->text(), u"Nueva Venta (F5)"_s);
    QCOMPARE(control<QPushButton>(&screen, u"Command3"_s)->text(), u"Slados (F6)"_s);
    QCOMPARE(control<QPushButton>(&screen, u"Command1"_s)->text(), u"Volver al menu"_s);
    // F5 and F6 are shortcuts of these actions; the tests below press them on whichever widget
    // holds the focus.
    QCOMPARE(control<QAction>(&screen, u"nuevaventa"_s)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(control<QAction>(&screen, u"Saldos22"_s)->shortcut(), QKeySequence(Qt::Key_F6));
}

// Each row: the field chosen in Combo1, the text typed and the expected ids in grid order.
void tst_traecliente::searchesByEachField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("name prefix") << u"Apellido"_s << u"Gar"_s << QStringList({u"1"_s, u"20"_s});
    QTest::newRow("name no match") << u"Apellido"_s << u"Zz"_s << QStringList();
    QTest::newRow("name with apostrophe") << u"Apellido"_s << u"O'B"_s << QStringList({u"15"_s});
    QTest::newRow("name with backslash") << u"Apellido"_s << u"Diaz\\R"_s << QStringList({u"19"_s});
    QTest::newRow("backslash at the end") << u"Apellido"_s << u"Diaz\\"_s << QStringList({u"19"_s});
    // The percent sign is passed on as a wildcard: '%ez' finds 'ez' inside the names that hold it,
    // ids 100, 10 and 2 in name order.
    QTest::newRow("percent is a wildcard") << u"Apellido"_s << u"%ez"_s << QStringList({u"100"_s, u"10"_s, u"2"_s});
    // Phones 4550001, 4550010 and 4550100 start with 455 and come in phone order, ids 1, 10, 100.
    QTest::newRow("phone prefix, sorted by phone")
        << u"Telefono"_s << u"455"_s << QStringList({u"1"_s, u"10"_s, u"100"_s});
    // An empty prefix lists every customer in phone order.
    QTest::newRow("every phone") << u"Telefono"_s << QString()
                                 << QStringList({u"15"_s, u"21"_s, u"19"_s, u"2"_s, u"20"_s, u"1"_s, u"10"_s, u"100"_s});
    // Ids are matched as text, so '1' finds 1, 10, 15, 19 and 100, yet the rows stay in numeric
    // order.
    QTest::newRow("code 1 as text") << u"Código"_s << u"1"_s
                                    << QStringList({u"1"_s, u"10"_s, u"15"_s, u"19"_s, u"100"_s});
    QTest::newRow("code 2 as text") << u"Código"_s << u"2"_s << QStringList({u"2"_s, u"20"_s, u"21"_s});
    // With nothing typed the code field orders by number: 100 comes last, not right after 10.
    QTest::newRow("every code, by number")
        << u"Código"_s << QString()
        << QStringList({u"1"_s, u"2"_s, u"10"_s, u"15"_s, u"19"_s, u"20"_s, u"21"_s, u"100"_s});
}

void tst_traecliente::searchesByEachField()
{
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    QFETCH(QStringList, ids);
    MessageRecorder boxes;
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);

    // chooseFromList makes a choice from the list; as the next test shows, that alone does not
    // search.
    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), field));
    // A keystroke and its undoing search the chosen field for the empty prefix.
    QTest::keyClick(buscar1, Qt::Key_X);
    QTest::keyClick(buscar1, Qt::Key_Backspace);
    // keyClicks of an empty prefix types nothing, leaving the full list sorted by the chosen
    // field.
    QTest::keyClicks(buscar1, prefix);

    QCOMPARE(buscar1->text(), prefix);
    QCOMPARE(columnTexts(control<FlexGrid>(&screen, u"Grid1"_s), 0), ids);
    // No message box for any prefix, including a quote, a backslash, a trailing backslash or no
    // match.
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::choosingAFieldFromTheListWaitsForTheNextKeystroke()
{
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    auto* label8 = control<QLabel>(&screen, u"Label8"_s);
    // The list as opened, by name, to compare against after the field changes.
    const QStringList byName = columnTexts(grid, 0);

    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), u"Código"_s));
    // Choosing a field from the list leaves both the list and Label8 untouched until something is
    // typed.
    QCOMPARE(columnTexts(grid, 0), byName);
    QCOMPARE(label8->text(), u"Apellido"_s);

    QTest::keyClick(control<QLineEdit>(&screen, u"buscar1"_s), Qt::Key_1);
    // The keystroke searches the code field for '1', matching ids as text.
    QCOMPARE(columnTexts(grid, 0), QStringList({u"1"_s, u"10"_s, u"15"_s, u"19"_s, u"100"_s}));
    // Label8 keeps Apellido even though the search just used the code field.
    QCOMPARE(label8->text(), u"Apellido"_s);
}

void tst_traecliente::typedFieldChoosesTheColumnOnlyWhenItNamesOne()
{
    MessageRecorder boxes;
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    auto* combo = control<QComboBox>(&screen, u"Combo1"_s);
    auto* label8 = control<QLabel>(&screen, u"Label8"_s);
    // No name starts with 42, so the list empties; the 42 stays in buscar1 for the field changes
    // below.
    QTest::keyClicks(control<QLineEdit>(&screen, u"buscar1"_s), u"42"_s);
    QVERIFY(columnTexts(grid, 0).isEmpty());

    // Every keystroke in the box is a change; on the way to "Telefono" the text names no field.
    retype(combo->lineEdit(), u"Tele"_s);
    QVERIFY(columnTexts(grid, 0).isEmpty());
    QCOMPARE(label8->text(), u"Tele"_s);
    QTest::keyClicks(combo->lineEdit(), u"fono"_s);
    // Once the box reads Telefono, the held '42' is searched by phone: 4210002 and 4210020, ids 2
    // and 20.
    QCOMPARE(columnTexts(grid, 0), QStringList({u"2"_s, u"20"_s}));
    QCOMPARE(label8->text(), u"Telefono"_s);

    // A text that names no field keeps the list as it was.
    QTest::keyClicks(combo->lineEdit(), u"s"_s);
    QCOMPARE(columnTexts(grid, 0), QStringList({u"2"_s, u"20"_s}));
    // Label8 shows the box's text as typed, even when it names no field.
    QCOMPARE(label8->text(), u"Telefonos"_s);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Enter does not add the typed text as a new entry; the box keeps its four.
    QCOMPARE(combo->count(), 4);
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::opensASaleForTheChosenCustomer_data()
{
    // clickedRow -1 means no click; how names a key, the button, or otherwise the object name of a
    // QAction.
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");

    // Nothing typed: the first row, id 100, is current from the start.
    QTest::newRow("F5 at once: the first row") << QString() << -1 << u"F5"_s << u"100"_s << u"Alvarez, Rosa"_s;
    // 'G' lists ids 1, 20 and 10 by name; row 2 is id 10.
    QTest::newRow("prefix, click, F5") << u"G"_s << 2 << u"F5"_s << u"10"_s << u"Gomez, Pedro"_s;
    // Only one name starts with Garcil, so its row is current without a click.
    QTest::newRow("prefix, F5 without a click") << u"Garcil"_s << -1 << u"F5"_s << u"20"_s << u"Garcilaso, Inca"_s;
    QTest::newRow("F5 from the search field box") << u"Lo"_s << -1 << u"F5 in Combo1"_s << u"2"_s << u"Lopez, Juan"_s;
    // 'O' lists ids 15 and 21; row 1 is id 21.
    QTest::newRow("button") << u"O"_s << 1 << u"Command2"_s << u"21"_s << u"Ortiz, Luis"_s;
    QTest::newRow("menu item") << u"Di"_s << 0 << u"nuevaventa"_s << u"19"_s << u"Diaz\\Ruiz, Eva"_s;
}

void tst_traecliente::opensASaleForTheChosenCustomer()
{
    QFETCH(QString, prefix);
    QFETCH(int, clickedRow);
    QFETCH(QString, how);
    QFETCH(QString, id);
    QFETCH(QString, name);
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);

    QTest::keyClicks(control<QLineEdit>(&screen, u"buscar1"_s), prefix);
    // A click moves the current row and gives the grid the focus, so F5 below goes to the grid.
    if (clickedRow >= 0)
        clickRow(grid, clickedRow);
    if (how == u"F5"_s) {
        // Sent to whichever widget holds the focus: buscar1 without a click, the grid after one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    } else if (how == u"F5 in Combo1"_s) {
        auto* combo = control<QComboBox>(&screen, u"Combo1"_s);
        combo->setFocus();
        // The key goes to the combo's line edit, where typing in the box lands.
        QTest::keyClick(combo->lineEdit(), Qt::Key_F5);
    } else if (how == u"Command2"_s) {
        QTest::mouseClick(control<QPushButton>(&screen, u"Command2"_s), Qt::LeftButton);
    } else {
        // Any other value is the object name of a QAction, triggered directly.
        control<QAction>(&screen, how)->trigger();
    }

    // The picker hides, publishes the chosen id through Module1 and holds the sale for takeNext.
    QVERIFY(!screen.isVisible());
    QCOMPARE(Module1::id_seleccionado(), id);
    // takeNext passes ownership of the next form to the test; dynamic_cast checks that it is a
    // sale.
    std::unique_ptr<Form> next = screen.takeNext();
    auto* sale = dynamic_cast<ventas*>(next.get());
    QVERIFY(sale);
    QCOMPARE(control<QLineEdit>(sale, u"id"_s)->text(), id);
    QCOMPARE(control<QLabel>(sale, u"Label1"_s)->text(), name);
    // A new sale starts with no lines.
    QCOMPARE(control<FlexGrid>(sale, u"Grid1"_s)->Rows(), 0);
}

void tst_traecliente::opensTheAccountForTheChosenCustomer()
{
    // One article with a line under customer id 20 and one under id 1, so the account of 20 must
    // show only its own line.
    const int article = db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    db_->addLinea(20, article, u"2026-01-05"_s, u"2"_s);
    db_->addLinea(1, article, u"2026-01-05"_s, u"1"_s);
    traecliente screen;
    QVERIFY(showActive(screen));
    QTest::keyClicks(control<QLineEdit>(&screen, u"buscar1"_s), u"Gar"_s);
    // 'Gar' lists ids 1 and 20; row 1 is id 20.
    clickRow(control<FlexGrid>(&screen, u"Grid1"_s), 1);
    // The click left the focus on the grid, which receives F6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);

    QVERIFY(!screen.isVisible());
    QCOMPARE(Module1::id_seleccionado(), u"20"_s);
    std::unique_ptr<Form> next = screen.takeNext();
    auto* account = dynamic_cast<saldos*>(next.get());
    QVERIFY(account);
    QCOMPARE(control<QLineEdit>(account, u"id2"_s)->text(), u"20"_s);
    QCOMPARE(control<QLabel>(account, u"Label1"_s)->text(), u"Garcilaso, Inca"_s);
    // The account was built for the chosen customer while it loaded.
    QCOMPARE(control<FlexGrid>(account, u"Grid1"_s)->Rows(), 1);
}

void tst_traecliente::emptyListOpensNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F5") << u"F5"_s;
    QTest::newRow("F6") << u"F6"_s;
    QTest::newRow("Nueva Venta (F5)") << u"Command2"_s;
    QTest::newRow("Slados (F6)") << u"Command3"_s;
}

void tst_traecliente::emptyListOpensNothing()
{
    QFETCH(QString, how);
    MessageRecorder boxes;
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);
    // 'Zz' matches no name, so the grid is empty before any key or button.
    QTest::keyClicks(buscar1, u"Zz"_s);
    QCOMPARE(control<FlexGrid>(&screen, u"Grid1"_s)->Rows(), 0);

    if (how == u"F5"_s)
        QTest::keyClick(buscar1, Qt::Key_F5);
    else if (how == u"F6"_s)
        QTest::keyClick(buscar1, Qt::Key_F6);
    else
        QTest::mouseClick(control<QPushButton>(&screen, how), Qt::LeftButton);

    // Nothing opens: the picker stays, no form waits in takeNext, no id is published and no box
    // appears.
    QVERIFY(screen.isVisible());
    QVERIFY(!screen.takeNext());
    QVERIFY(Module1::id_seleccionado().isEmpty());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::volverAlMenuUnloads()
{
    traecliente screen;
    QVERIFY(showActive(screen));
    // Command1 closes the picker without choosing anyone: no next form and no id.
    QTest::mouseClick(control<QPushButton>(&screen, u"Command1"_s), Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    QVERIFY(!screen.takeNext());
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_traecliente::typedKeysLeaveTheChosenRow_data()
{
    QTest::addColumn<int>("column");  // the cell clicked on the chosen row
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("row");  // the current row after the keys
    // Each would find another customer by the first characters of the clicked column.
    QTest::newRow("letter of another name") << 1 << u"G"_s << 3;
    QTest::newRow("letters of another name") << 1 << u"Ort"_s << 3;
    // Column 0 holds ids; '1' would match id 1 or 10 by its first digit.
    QTest::newRow("digit of another code") << 0 << u"1"_s << 3;
    QTest::newRow("arrow keys still move it") << 1 << QString() << 4;
}

// With the list focused, typed characters never move the current row: F5 then opens a sale for
// the customer the operator chose. The arrow keys still move it.
void tst_traecliente::typedKeysLeaveTheChosenRow()
{
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(int, row);
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    // Row 3 by name is id 20; the click gives the grid the focus.
    clickRow(grid, 3, column);
    QCOMPARE(QApplication::focusWidget(), grid);
    const QStringList list = columnTexts(grid, 0);
    // An empty keys value stands for one Down arrow, which does move to row 4.
    if (keys.isEmpty())
        QTest::keyClick(grid, Qt::Key_Down);
    else
        type(grid, keys);
    // Lets queued events run, so a delayed row change would show up in the checks.
    settle();
    QCOMPARE(grid->Row(), row);
    // Exactly one row is selected, and it is the current row.
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().at(0).row(), row);
    // Typing on the grid neither filters nor reorders the list.
    QCOMPARE(columnTexts(grid, 0), list);
}

namespace {

// Pupils who share their surnames, listed in the order of their ids 301 to 320.
void addNamesakes(TestDatabase& db)
{
    // Two-digit numbers keep name order equal to id order: n = 7 gives 'Alumno 07' and id 307,
    // which sorts before 'Alumno 10'. Phones are empty and cargo is 'Alumnos'.
    for (int n = 1; n <= 20; ++n)
        db.exec(u"INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (?,?,'','Alumnos')"_s,
                {300 + n, u"Ibáñez Castro, Alumno %1"_s.arg(n, 2, 10, QLatin1Char('0'))});
}

// Keys by their names: Up, Down, PgUp, PgDown, Home, End, Tab, F5, F6, Enter.
int keyNamed(const QString& name)
{
    // Built once, on the first call.
    static const QHash<QString, int> keys{
        {u"Up"_s, Qt::Key_Up},     {u"Down"_s, Qt::Key_Down}, {u"PgUp"_s, Qt::Key_PageUp},
        {u"PgDown"_s, Qt::Key_PageDown}, {u"Home"_s, Qt::Key_Home}, {u"End"_s, Qt::Key_End},
        {u"Tab"_s, Qt::Key_Tab},   {u"F5"_s, Qt::Key_F5},     {u"F6"_s, Qt::Key_F6},
        {u"Enter"_s, Qt::Key_Return}};
    // An unknown name gives 0, which the caller rejects, so a misspelt key in the data fails its
    // row by name.
    return keys.value(name, 0);
}

} // namespace

void tst_traecliente::keyboardPathsOpenTheHighlightedCustomer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");  // pressed one after the other where the focus is
    QTest::addColumn<QString>("screen");  // "venta" or "saldos"
    QTest::addColumn<QString>("id");

    // 'ibáñez c' lists only the twenty namesakes, 301 first; two Downs reach 303.
    QTest::newRow("Down Down F5") << u"ibáñez c"_s << u"Down Down F5"_s << u"venta"_s << u"303"_s;
    QTest::newRow("Down Down Up F6") << u"ibáñez c"_s << u"Down Down Up F6"_s << u"saldos"_s << u"302"_s;
    QTest::newRow("Enter on the first row") << u"ibáñez c"_s << u"Enter"_s << u"venta"_s << u"301"_s;
    QTest::newRow("Down Enter") << u"ibáñez c"_s << u"Down Enter"_s << u"venta"_s << u"302"_s;
    QTest::newRow("End F5") << u"ibáñez c"_s << u"End F5"_s << u"venta"_s << u"320"_s;
    QTest::newRow("End Up Up F6") << u"ibáñez c"_s << u"End Up Up F6"_s << u"saldos"_s << u"318"_s;
    // Down on the last row leaves it there.
    QTest::newRow("Down at the end stays") << u"ibáñez c"_s << u"End Down Down F5"_s << u"venta"_s << u"320"_s;
    QTest::newRow("Up at the start stays") << u"ibáñez c"_s << u"Up Up F5"_s << u"venta"_s << u"301"_s;
    QTest::newRow("End Home Down F5") << u"ibáñez c"_s << u"End Home Down F5"_s << u"venta"_s << u"302"_s;
    // Twenty pages reach the last of twenty rows even if a page moved by just one row.
    QTest::newRow("pages down to the last row")
        << u"ibáñez"_s << u"PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown "
                          "PgDown PgDown PgDown PgDown PgDown PgDown PgDown PgDown F5"_s
        << u"venta"_s << u"320"_s;
    QTest::newRow("pages up to the first row")
        << u"ibáñez"_s << u"End PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp PgUp "
                          "PgUp PgUp PgUp PgUp F6"_s
        << u"saldos"_s << u"301"_s;
    // In the field box the keys move the list too, and leave the field.
    QTest::newRow("Tab Down F5") << u"ibáñez c"_s << u"Tab Down F5"_s << u"venta"_s << u"302"_s;
    QTest::newRow("Tab Down Down Up End F6") << u"ibáñez c"_s << u"Tab Down Down Up End F6"_s << u"saldos"_s
                                            << u"320"_s;
    // Nothing typed lists everyone by name, where row 1 is id 19.
    QTest::newRow("the whole list, Down F5") << QString() << u"Down F5"_s << u"venta"_s << u"19"_s;
    // On the list itself the keys and Enter act the same way.
    QTest::newRow("Tab Tab to the list, Down Enter") << u"ibáñez c"_s << u"Tab Tab Down Enter"_s << u"venta"_s
                                                     << u"302"_s;
    QTest::newRow("Tab Tab to the list, End F6") << u"ibáñez c"_s << u"Tab Tab End F6"_s << u"saldos"_s << u"320"_s;
}

// Only the keyboard: whatever the keys, the screen that opens is the highlighted customer's,
// and the search field stays the one chosen.
void tst_traecliente::keyboardPathsOpenTheHighlightedCustomer()
{
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, screen);
    QFETCH(QString, id);
    // Inserted before the picker is built, so the twenty namesakes are in its list.
    addNamesakes(*db_);
    MessageRecorder boxes;
    traecliente picker;
    QVERIFY(showActive(picker));
    auto* grid = control<FlexGrid>(&picker, u"Grid1"_s);
    auto* combo = control<QComboBox>(&picker, u"Combo1"_s);
    type(control<QLineEdit>(&picker, u"buscar1"_s), typed);

    QString highlighted;
    for (const QString& name : keys.split(u' ')) {
        // Fails the row, naming the key, if the data holds a name keyNamed does not know.
        QVERIFY2(keyNamed(name) != 0, qPrintable(name));
        // The id is read just before the opening key, since after it the picker is hidden.
        if (name == u"F5"_s || name == u"F6"_s || name == u"Enter"_s)
            highlighted = grid->TextMatrix(grid->Row(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keyNamed(name)));
        // Once a key has opened a screen the picker is hidden and its view is no longer checked.
        if (picker.isVisible()) {
            settle();
            // The highlighted row is in view.
            QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
        }
    }

    QCOMPARE(highlighted, id);
    // Keys pressed in Combo1 moved the list, not the chosen field.
    QCOMPARE(combo->currentText(), u"Apellido"_s);
    QVERIFY(!picker.isVisible());
    QCOMPARE(Module1::id_seleccionado(), id);
    std::unique_ptr<Form> next = picker.takeNext();
    if (screen == u"venta"_s) {
        auto* sale = dynamic_cast<ventas*>(next.get());
        QVERIFY(sale);
        QCOMPARE(control<QLineEdit>(sale, u"id"_s)->text(), id);
    } else {
        auto* account = dynamic_cast<saldos*>(next.get());
        QVERIFY(account);
        QCOMPARE(control<QLineEdit>(account, u"id2"_s)->text(), id);
    }
    QVERIFY(boxes.calls().isEmpty());
}

// A page down moves the highlight by more than a row, onto a row in view.
void tst_traecliente::pageDownKeepsTheHighlightedRowInView()
{
    addNamesakes(*db_);
    traecliente picker;
    QVERIFY(showActive(picker));
    auto* grid = control<FlexGrid>(&picker, u"Grid1"_s);
    auto* buscar1 = control<QLineEdit>(&picker, u"buscar1"_s);
    // Twenty namesakes give enough rows to page through.
    type(buscar1, u"ibáñez"_s);
    QTest::keyClick(buscar1, Qt::Key_PageDown);
    settle();
    const int afterOnePage = grid->Row();
    // A page moves more than one row; the row reached is printed if not.
    QVERIFY2(afterOnePage > 1, qPrintable(QString::number(afterOnePage)));
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
    QTest::keyClick(buscar1, Qt::Key_PageDown);
    settle();
    // A second page moves as far again, capped at the last row: a first page reaching row 8 would
    // put the second at 16.
    QCOMPARE(grid->Row(), std::min(2 * afterOnePage, grid->Rows() - 1));
    // The view has scrolled off the first row.
    QVERIFY(grid->TopRow() > 0);
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).center()));
    // The text typed stays as it was: Home and End moved the list, not the cursor.
    QTest::keyClick(buscar1, Qt::Key_Home);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(buscar1->text(), u"ibáñez"_s);
    // The cursor stays at the end of the six characters; Home went to the list.
    QCOMPARE(buscar1->cursorPosition(), buscar1->text().size());
}

namespace {

// The pixel rows of an image that hold white ink on the dark blue of a highlighted row.
int inkRows(const QImage& image)
{
    // Counts each pixel row once, at its first pixel whose red passes 96: the blue background has
    // red 0 and white ink 255.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qRed(image.pixel(x, y)) > 96) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

void tst_traecliente::capitalAccentsShowWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Á") << u"Álvaro Peña, Lucía"_s;
    QTest::newRow("Í") << u"Íñigo Ruiz, Pablo"_s;
    QTest::newRow("Ó and a descender") << u"Óscar Quiroga, Juan"_s;
}

// A highlighted name shows as tall as the grid's font draws it on its own: no accent over a
// capital is cut at the top of the row, no descender at its foot.
void tst_traecliente::capitalAccentsShowWhole()
{
    QFETCH(QString, name);
    db_->exec(u"INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (500,?,'','Alumnos')"_s, {name});
    traecliente picker;
    QVERIFY(showActive(picker));
    auto* grid = control<FlexGrid>(&picker, u"Grid1"_s);
    // The first six characters are enough to list only this customer.
    type(control<QLineEdit>(&picker, u"buscar1"_s), name.left(6));
    settle();
    QCOMPARE(columnTexts(grid, 0), QStringList({u"500"_s}));

    // The name cell, column 1 of the only row, grabbed as the grid draws it.
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    const QImage shown = grid->viewport()->grab(cell).toImage();
    // Three cells tall with the baseline at two cell heights, so accents above and descenders
    // below are drawn whole; its ink rows are what the row should show.
    QImage alone(cell.width(), cell.height() * 3, QImage::Format_RGB32);
    // The same dark blue as the highlight, so only ink passes the red test in inkRows.
    alone.fill(QColor(0, 0, 192));
    {
        QPainter painter(&alone);
        painter.setFont(grid->font());
        painter.setPen(Qt::white);
        painter.drawText(QPoint(2, cell.height() * 2), name);
    }
    // A reference with no ink would let the comparison pass trivially.
    QVERIFY(inkRows(alone) > 0);
    // Equal counts mean the row clips neither the top nor the foot of the text.
    QCOMPARE(inkRows(shown), inkRows(alone));
}

void tst_traecliente::containsFindsAnyPartOfTheName_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ids");
    const QStringList namesakes{u"301"_s, u"302"_s, u"303"_s, u"304"_s, u"305"_s, u"306"_s, u"307"_s,
                                u"308"_s, u"309"_s, u"310"_s, u"311"_s, u"312"_s, u"313"_s, u"314"_s,
                                u"315"_s, u"316"_s, u"317"_s, u"318"_s, u"319"_s, u"320"_s};

    // 'ibáñez' starts the namesakes and lies inside the name of 401, which sorts last by name.
    QTest::newRow("a second surname") << u"Contiene"_s << u"ibáñez"_s << namesakes + QStringList{u"401"_s};
    // Capitals and missing accents still match.
    QTest::newRow("without accents or capitals") << u"Contiene"_s << u"IBANEZ"_s << namesakes + QStringList{u"401"_s};
    QTest::newRow("a first name with accents") << u"Contiene"_s << u"iñigo"_s << QStringList{u"401"_s};
    QTest::newRow("a first name without them") << u"Contiene"_s << u"INIGO"_s << QStringList{u"401"_s};
    QTest::newRow("a capital accent typed plain") << u"Contiene"_s << u"alvarez pena"_s << QStringList{u"402"_s};
    // Only 'Alumno 20' holds 'lumno 2'.
    QTest::newRow("inside a word") << u"Contiene"_s << u"lumno 2"_s << QStringList{u"320"_s};
    // 402 sorts before 100: with accents aside both read alvarez, and the names differ first at a
    // space against a comma.
    QTest::newRow("at the start too") << u"Contiene"_s << u"alvarez"_s << QStringList{u"402"_s, u"100"_s};
    // Nothing typed lists everyone; the check compares the count instead of listing every id.
    QTest::newRow("nothing typed: everyone") << u"Contiene"_s << QString() << QStringList();
    // Apellido ignores accents too but matches only at the start, so 401 is left out.
    QTest::newRow("the start alone leaves the second surname") << u"Apellido"_s << u"ibanez"_s << namesakes;
    QTest::newRow("a first name is no start") << u"Apellido"_s << u"inigo"_s << QStringList();
}

// "Contiene" finds the typed text anywhere in the name, accents and capitals aside, sorted by
// name; "Apellido" keeps to the start.
void tst_traecliente::containsFindsAnyPartOfTheName()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, ids);
    addNamesakes(*db_);
    // Ids 401 and 402 carry accents on capitals and on inner words.
    db_->exec(u"INSERT INTO clientes (id, nombre, telefono, cargo) VALUES "
              "(401,'Pérez Ibáñez, Íñigo','','Alumnos'),(402,'Álvarez Peña, Lucía','','Alumnos')"_s);
    MessageRecorder boxes;
    traecliente picker;
    QVERIFY(showActive(picker));
    auto* grid = control<FlexGrid>(&picker, u"Grid1"_s);
    // Counted before a field is chosen, for the nothing-typed row.
    const int everyone = grid->Rows();
    QVERIFY(chooseFromList(control<QComboBox>(&picker, u"Combo1"_s), field));
    auto* buscar1 = control<QLineEdit>(&picker, u"buscar1"_s);
    // The same keystroke and undo as in searchesByEachField, so the search runs under the chosen
    // field.
    QTest::keyClick(buscar1, Qt::Key_X);
    QTest::keyClick(buscar1, Qt::Key_Backspace);
    type(buscar1, typed);

    if (ids.isEmpty() && typed.isEmpty())
        QCOMPARE(grid->Rows(), everyone);
    else
        QCOMPARE(columnTexts(grid, 0), ids);
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(tst_traecliente)
#include "tst_traecliente.moc"

void tst_traecliente::theClassTellsPupilsOfOneNameApart_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("by name") << u"Apellido"_s << u"Mart"_s;
    QTest::newRow("by code") << u"Código"_s << QString();
    QTest::newRow("by phone") << u"Telefono"_s << u"47"_s;
}

void tst_traecliente::theClassTellsPupilsOfOneNameApart()
{
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    // Two pupils of one name and one telephone (siblings' home), one with no details at all.
    const int first = db_->addCliente(u"Martín, Lucía"_s, u"4770001"_s, u"Alumnos"_s);
    const int second = db_->addCliente(u"Martín, Lucía"_s, u"4770001"_s, u"Alumnos"_s);
    const int third = db_->addCliente(u"Martín, Lucía"_s, u"4770001"_s, u"Alumnos"_s);
    // Details for the first two only, with different classes; the third has none.
    db_->exec(u"INSERT INTO clientesdetalles (id_cliente,curso,avisos,alergenos,limite) VALUES (?,'3º B','','',NULL),"
              "(?,'1º A','celíaca','gluten',20)"_s,
              {first, second});
    traecliente screen;
    QVERIFY(showActive(screen));
    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), field));
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);
    QTest::keyClick(buscar1, Qt::Key_X);
    QTest::keyClick(buscar1, Qt::Key_Backspace);
    // 'Mart', nothing and '47' each keep all three in the list.
    QTest::keyClicks(buscar1, prefix);

    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    QList<QStringList> lucias;
    // Keeps just the rows whose name cell matches, whatever else is listed.
    for (const QStringList& row : gridTexts(grid)) {
        if (row.at(1) == u"Martín, Lucía"_s)
            lucias << row;
    }
    // The three stay in id order, each with its own class; the third's class cell is empty.
    QCOMPARE(lucias, (QList<QStringList>{{QString::number(first), u"Martín, Lucía"_s, u"4770001"_s, u"3º B"_s},
                                         {QString::number(second), u"Martín, Lucía"_s, u"4770001"_s, u"1º A"_s},
                                         {QString::number(third), u"Martín, Lucía"_s, u"4770001"_s, QString()}}));
    // The class column is on view, beside the telephone.
    QVERIFY(grid->ColWidth(3) > 0);
}
