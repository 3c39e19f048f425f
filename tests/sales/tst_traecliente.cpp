// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"
#include "db/module1.h"
#include "sales/traecliente.h"
#include "sales/ventas.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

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

private:
    void addCustomers();

    std::unique_ptr<TestDatabase> db_;
};

void tst_traecliente::init()
{
    db_ = std::make_unique<TestDatabase>();
    addCustomers();
}

void tst_traecliente::cleanup()
{
    db_.reset();
}

// Customers with chosen ids, so that a search by code shows how ids are matched as text.
void tst_traecliente::addCustomers()
{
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
    Module1::id_seleccionado() = u"7"_s;
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);

    QCOMPARE(columnTexts(grid, 0), QStringList({u"100"_s, u"19"_s, u"1"_s, u"20"_s, u"10"_s, u"2"_s, u"15"_s, u"21"_s}));
    QCOMPARE(rowTexts(grid, 0), QStringList({u"100"_s, u"Alvarez, Rosa"_s, u"4550100"_s, QString()}));
    QCOMPARE(grid->Row(), 0);
    QVERIFY(Module1::id_seleccionado().isEmpty());

    QCOMPARE(control<QComboBox>(&screen, u"Combo1"_s)->currentText(), u"Apellido"_s);
    QCOMPARE(control<QLabel>(&screen, u"Label8"_s)->text(), u"Apellido"_s);
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);
    QVERIFY(buscar1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), buscar1);
    QCOMPARE(tabOrder(7), QStringList({u"buscar1"_s, u"Combo1"_s, u"Grid1"_s, u"Command2"_s, u"Command3"_s,
                                       u"Command1"_s, u"buscar1"_s}));

    const QString headings = u"  Código          Apellido y Nombre                       Teléfono      Curso"_s;
    QCOMPARE(headings.size(), 77);
    QCOMPARE(control<QLabel>(&screen, u"Label1"_s)->text(), headings);
    QCOMPARE(control<QPushButton>(&screen, u"Command2"_s)->text(), u"Nueva Venta (F5)"_s);
    QCOMPARE(control<QPushButton>(&screen, u"Command3"_s)->text(), u"Slados (F6)"_s);
    QCOMPARE(control<QPushButton>(&screen, u"Command1"_s)->text(), u"Volver al menu"_s);
    QCOMPARE(control<QAction>(&screen, u"nuevaventa"_s)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(control<QAction>(&screen, u"Saldos22"_s)->shortcut(), QKeySequence(Qt::Key_F6));
}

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
    QTest::newRow("percent is a wildcard") << u"Apellido"_s << u"%ez"_s << QStringList({u"100"_s, u"10"_s, u"2"_s});
    QTest::newRow("phone prefix, sorted by phone")
        << u"Telefono"_s << u"455"_s << QStringList({u"1"_s, u"10"_s, u"100"_s});
    QTest::newRow("every phone") << u"Telefono"_s << QString()
                                 << QStringList({u"15"_s, u"21"_s, u"19"_s, u"2"_s, u"20"_s, u"1"_s, u"10"_s, u"100"_s});
    QTest::newRow("code 1 as text") << u"Código"_s << u"1"_s
                                    << QStringList({u"1"_s, u"10"_s, u"15"_s, u"19"_s, u"100"_s});
    QTest::newRow("code 2 as text") << u"Código"_s << u"2"_s << QStringList({u"2"_s, u"20"_s, u"21"_s});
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

    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), field));
    // A keystroke and its undoing search the chosen field for the empty prefix.
    QTest::keyClick(buscar1, Qt::Key_X);
    QTest::keyClick(buscar1, Qt::Key_Backspace);
    QTest::keyClicks(buscar1, prefix);

    QCOMPARE(buscar1->text(), prefix);
    QCOMPARE(columnTexts(control<FlexGrid>(&screen, u"Grid1"_s), 0), ids);
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::choosingAFieldFromTheListWaitsForTheNextKeystroke()
{
    traecliente screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    auto* label8 = control<QLabel>(&screen, u"Label8"_s);
    const QStringList byName = columnTexts(grid, 0);

    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), u"Código"_s));
    QCOMPARE(columnTexts(grid, 0), byName);
    QCOMPARE(label8->text(), u"Apellido"_s);

    QTest::keyClick(control<QLineEdit>(&screen, u"buscar1"_s), Qt::Key_1);
    QCOMPARE(columnTexts(grid, 0), QStringList({u"1"_s, u"10"_s, u"15"_s, u"19"_s, u"100"_s}));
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
    QTest::keyClicks(control<QLineEdit>(&screen, u"buscar1"_s), u"42"_s);
    QVERIFY(columnTexts(grid, 0).isEmpty());

    // Every keystroke in the box is a change; on the way to "Telefono" the text names no field.
    retype(combo->lineEdit(), u"Tele"_s);
    QVERIFY(columnTexts(grid, 0).isEmpty());
    QCOMPARE(label8->text(), u"Tele"_s);
    QTest::keyClicks(combo->lineEdit(), u"fono"_s);
    QCOMPARE(columnTexts(grid, 0), QStringList({u"2"_s, u"20"_s}));
    QCOMPARE(label8->text(), u"Telefono"_s);

    // A text that names no field keeps the list as it was.
    QTest::keyClicks(combo->lineEdit(), u"s"_s);
    QCOMPARE(columnTexts(grid, 0), QStringList({u"2"_s, u"20"_s}));
    QCOMPARE(label8->text(), u"Telefonos"_s);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->count(), 3);
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::opensASaleForTheChosenCustomer_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");

    QTest::newRow("F5 at once: the first row") << QString() << -1 << u"F5"_s << u"100"_s << u"Alvarez, Rosa"_s;
    QTest::newRow("prefix, click, F5") << u"G"_s << 2 << u"F5"_s << u"10"_s << u"Gomez, Pedro"_s;
    QTest::newRow("prefix, F5 without a click") << u"Garcil"_s << -1 << u"F5"_s << u"20"_s << u"Garcilaso, Inca"_s;
    QTest::newRow("F5 from the search field box") << u"Lo"_s << -1 << u"F5 in Combo1"_s << u"2"_s << u"Lopez, Juan"_s;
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
    if (clickedRow >= 0)
        clickRow(grid, clickedRow);
    if (how == u"F5"_s) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    } else if (how == u"F5 in Combo1"_s) {
        auto* combo = control<QComboBox>(&screen, u"Combo1"_s);
        combo->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_F5);
    } else if (how == u"Command2"_s) {
        QTest::mouseClick(control<QPushButton>(&screen, u"Command2"_s), Qt::LeftButton);
    } else {
        control<QAction>(&screen, how)->trigger();
    }

    QVERIFY(!screen.isVisible());
    QCOMPARE(Module1::id_seleccionado(), id);
    std::unique_ptr<Form> next = screen.takeNext();
    auto* sale = dynamic_cast<ventas*>(next.get());
    QVERIFY(sale);
    QCOMPARE(control<QLineEdit>(sale, u"id"_s)->text(), id);
    QCOMPARE(control<QLabel>(sale, u"Label1"_s)->text(), name);
    QCOMPARE(control<FlexGrid>(sale, u"Grid1"_s)->Rows(), 0);
}

void tst_traecliente::opensTheAccountForTheChosenCustomer()
{
    const int article = db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    db_->addLinea(20, article, u"2026-01-05"_s, u"2"_s);
    db_->addLinea(1, article, u"2026-01-05"_s, u"1"_s);
    traecliente screen;
    QVERIFY(showActive(screen));
    QTest::keyClicks(control<QLineEdit>(&screen, u"buscar1"_s), u"Gar"_s);
    clickRow(control<FlexGrid>(&screen, u"Grid1"_s), 1);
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
    QTest::keyClicks(buscar1, u"Zz"_s);
    QCOMPARE(control<FlexGrid>(&screen, u"Grid1"_s)->Rows(), 0);

    if (how == u"F5"_s)
        QTest::keyClick(buscar1, Qt::Key_F5);
    else if (how == u"F6"_s)
        QTest::keyClick(buscar1, Qt::Key_F6);
    else
        QTest::mouseClick(control<QPushButton>(&screen, how), Qt::LeftButton);

    QVERIFY(screen.isVisible());
    QVERIFY(!screen.takeNext());
    QVERIFY(Module1::id_seleccionado().isEmpty());
    QVERIFY(boxes.calls().isEmpty());
}

void tst_traecliente::volverAlMenuUnloads()
{
    traecliente screen;
    QVERIFY(showActive(screen));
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
    clickRow(grid, 3, column);
    QCOMPARE(QApplication::focusWidget(), grid);
    const QStringList list = columnTexts(grid, 0);
    if (keys.isEmpty())
        QTest::keyClick(grid, Qt::Key_Down);
    else
        type(grid, keys);
    settle();
    QCOMPARE(grid->Row(), row);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid->selectionModel()->selectedRows().at(0).row(), row);
    QCOMPARE(columnTexts(grid, 0), list);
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
    db_->exec(u"INSERT INTO clientesdetalles (id_cliente,curso,avisos,alergenos,limite) VALUES (?,'3º B','','',NULL),"
              "(?,'1º A','celíaca','gluten',20)"_s,
              {first, second});
    traecliente screen;
    QVERIFY(showActive(screen));
    QVERIFY(chooseFromList(control<QComboBox>(&screen, u"Combo1"_s), field));
    auto* buscar1 = control<QLineEdit>(&screen, u"buscar1"_s);
    QTest::keyClick(buscar1, Qt::Key_X);
    QTest::keyClick(buscar1, Qt::Key_Backspace);
    QTest::keyClicks(buscar1, prefix);

    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    QList<QStringList> lucias;
    for (const QStringList& row : gridTexts(grid)) {
        if (row.at(1) == u"Martín, Lucía"_s)
            lucias << row;
    }
    QCOMPARE(lucias, (QList<QStringList>{{QString::number(first), u"Martín, Lucía"_s, u"4770001"_s, u"3º B"_s},
                                         {QString::number(second), u"Martín, Lucía"_s, u"4770001"_s, u"1º A"_s},
                                         {QString::number(third), u"Martín, Lucía"_s, u"4770001"_s, QString()}}));
    // The class column is on view, beside the telephone.
    QVERIFY(grid->ColWidth(3) > 0);
}
