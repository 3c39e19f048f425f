// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/clientes.h"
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

// The customer screen driven as an operator drives it, against a fresh database each case.
// What it shares with the article screen is tested for both in tst_listscreens.
class tst_clientes : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    // The same per-case fixture as the article tests: each case and each data row starts from a
    // fresh database.
    void init();
    void cleanup();

    void groupBoxOffersTheGroups();
    void openingListsEveryoneByCode();
    void choosingFieldRefreshesAtOnce();
    void typingFieldNameWaitsForNextRefresh();
    void unknownSearchFieldLeavesList();
    void refreshClearsFields();
    void insert_data();
    void insert();
    void emptyNameSavesNothing();
    void update_data();
    void update();
    void groupBoxKeepsItsText();
    void deleteActsOnCurrentRow();

private:
    // The screen, opened and shown, with the controls the cases use.
    void open();
    // cargobox is left out because it keeps its text across saves and refreshes;
    // groupBoxKeepsItsText checks it on its own.
    QStringList entryFields() const
    {
        return {box("codigo")->text(), box("apellido")->text(), box("telefono")->text()};
    }
    // Customers with ids chosen so that searching the id as text shows.
    void seedSearchable();

};

void tst_clientes::init()
{
    startFixture();
}

void tst_clientes::cleanup()
{
    stopFixture();
}

void tst_clientes::open()
{
    openScreen<clientes>();
}

// The cases rely on row 1 by code being id 2, row 2 being Gómez, Luis of group Celadores, and ids
// 15 and 20 being first and last by surname.
void tst_clientes::seedSearchable()
{
    SearchableRows::seedCustomers(*db_);
}




void tst_clientes::groupBoxOffersTheGroups()
{
    open();
    // The order of the keys and the id box are checked with the article screen's
    // (tst_listscreens); the group box is the customer screen's own.
    QCOMPARE(combo("cargobox")->count(), 7);
    // Seven groups, with "Hijos de" at index 5; a fresh screen starts on "Docentes".
    QCOMPARE(combo("cargobox")->itemText(5), QStringLiteral("Hijos de"));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Docentes"));
}

void tst_clientes::openingListsEveryoneByCode()
{
    // The customer is renumbered to id 5, and the next one added is expected to get id 6.
    const int second = db_->addCliente(QStringLiteral("Benítez, Carla"), QStringLiteral("4400"), QStringLiteral("Alumnos"));
    db_->exec(QStringLiteral("UPDATE clientes SET id = 5 WHERE id = ?"), {second});
    db_->addCliente(QStringLiteral("Acosta, Raúl"), {}, QStringLiteral("Otros"));
    // Zárate gets id 2 directly, so ordering by code must put it first although it was added last.
    db_->exec(QStringLiteral("INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (2, 'Zárate', '', 'Docentes')"));
    open();

    QCOMPARE(gridTexts(grid()), (table({{"2", "Zárate", "", "Docentes"},
                                               {"5", "Benítez, Carla", "4400", "Alumnos"},
                                               {"6", "Acosta, Raúl", "", "Otros"}})));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));
    QCOMPARE(grid()->Row(), 0);
    for (int c = 0; c < 4; ++c)
        QVERIFY(!grid()->isColumnHidden(c));
    // Unlike the article screen, the id column stays visible; the name column is 3600 wide in
    // ColWidth's units.
    QCOMPARE(grid()->ColWidth(1), 3600);
    QVERIFY(boxes_->calls().isEmpty());
}



void tst_clientes::choosingFieldRefreshesAtOnce()
{
    seedSearchable();
    open();
    clickRow(grid(), 1);
    QCOMPARE(Module1::id_seleccionado(), QStringLiteral("2"));

    // Choosing from the list reorders at once, empties the boxes, drops the selection and sets
    // Label8, all without typing in buscar1.
    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));

    QCOMPARE(columnTexts(grid(), 0).first(), QStringLiteral("15"));  // Garcete
    QCOMPARE(columnTexts(grid(), 0).last(), QStringLiteral("20"));   // Zapata
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Apellido"));
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_clientes::typingFieldNameWaitsForNextRefresh()
{
    seedSearchable();
    open();
    const QStringList byCode = columnTexts(grid(), 0);

    QLineEdit* fieldText = combo("Combo1")->lineEdit();
    fieldText->setFocus();
    retype(fieldText, QStringLiteral("Apellido"));
    // Neither Return nor leaving the box with Tab makes the typed field name take effect.
    QTest::keyClick(fieldText, Qt::Key_Return);
    QTest::keyClick(fieldText, Qt::Key_Tab);

    QCOMPARE(columnTexts(grid(), 0), byCode);
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));

    // The next refresh does use the surname: "g" gives ids 15, 1 and 10, even though Label8 still
    // reads Código.
    type(box("buscar1"), QStringLiteral("g"));
    QCOMPARE(columnTexts(grid(), 0), (texts({"15", "1", "10"})));
    QCOMPARE(control<QLabel>("Label8")->text(), QStringLiteral("Código"));
}

void tst_clientes::unknownSearchFieldLeavesList()
{
    seedSearchable();
    open();
    clickRow(grid(), 2);
    const QList<QStringList> before = gridTexts(grid());

    // "Nombre" is not among the fields, so refreshes under it leave the grid as it was, without
    // the customer added next and without a message.
    retype(combo("Combo1")->lineEdit(), QStringLiteral("Nombre"));
    db_->addCliente(QStringLiteral("Nuevo, Nadie"));
    type(box("buscar1"), QStringLiteral("N"));

    QCOMPARE(gridTexts(grid()), before);
    QVERIFY(boxes_->calls().isEmpty());
    // The refresh still returns to entering a new customer.
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());

    // buscar1 still holds "N", so under Apellido only the new customer matches.
    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));
    QCOMPARE(columnTexts(grid(), 1), QStringList{QStringLiteral("Nuevo, Nadie")});
}


void tst_clientes::refreshClearsFields()
{
    seedSearchable();
    open();
    clickRow(grid(), 2);
    QCOMPARE(box("apellido")->text(), QStringLiteral("Gómez, Luis"));

    // Any refresh empties the boxes and the selection and makes row 0 current, but cargobox keeps
    // the group of the clicked row.
    type(box("buscar1"), QStringLiteral("1"));

    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Celadores"));
    QCOMPARE(grid()->Row(), 0);
}

void tst_clientes::insert_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("groupFromList");
    // groupFromList picks the group from the list rather than typing it, and namesakes is how many
    // rows a search for the name should find, counting "Anterior, Uno" already stored.
    QTest::addColumn<int>("namesakes");

    QTest::newRow("plain") << "Sosa, Pedro" << "4455" << "Alumnos" << true << 1;
    QTest::newRow("empty phone, default group") << "Vera, Lía" << "" << "Docentes" << false << 1;
    QTest::newRow("quotes") << "D'Angelo, 'Tito'" << "44'55" << "Hijos de" << true << 1;
    QTest::newRow("backslashes") << "Ruiz\\Diaz, Ema" << "4\\55\\" << "Otro\\s" << false << 1;
    QTest::newRow("quote and backslash") << "O\\'Hara" << "\\'" << "Ex'\\alumnos" << false << 1;
    // A group typed into the editable cargobox is stored as typed, even when the list does not
    // offer it.
    QTest::newRow("typed group not in list") << "Luna, Sol" << "1" << "Padres" << false << 1;
    QTest::newRow("name already listed") << "Anterior, Uno" << "1" << "Otros" << true << 2;
}

void tst_clientes::insert()
{
    QFETCH(QString, nombre);
    QFETCH(QString, telefono);
    QFETCH(QString, group);
    QFETCH(bool, groupFromList);
    QFETCH(int, namesakes);

    db_->addCliente(QStringLiteral("Anterior, Uno"), QStringLiteral("1"), QStringLiteral("Otros"));
    open();
    type(box("apellido"), nombre);
    type(box("telefono"), telefono);
    if (groupFromList) {
        QVERIFY(chooseFromList(combo("cargobox"), group));
    } else if (group != combo("cargobox")->currentText()) {
        retype(combo("cargobox")->lineEdit(), group);
    }
    press("Command2");

    // A new customer starts with saldo and credito at 0.00.
    QCOMPARE(db_->rows(QStringLiteral("SELECT nombre, telefono, CAST(saldo AS CHAR), CAST(credito AS CHAR), cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{texts({"Anterior, Uno", "1", "0.00", "0.00", "Otros"}),
                                 {nombre, telefono, u"0.00"_s, u"0.00"_s, group}}));
    QCOMPARE(grid()->Rows(), 2);
    QCOMPARE(entryFields(), QStringList(3));
    QCOMPARE(combo("cargobox")->currentText(), group);

    // Found again by what was typed.
    QVERIFY(chooseFromList(combo("Combo1"), QStringLiteral("Apellido")));
    type(box("buscar1"), nombre);
    // QStringList(namesakes, nombre) holds namesakes copies of the name, one per matching row.
    QCOMPARE(columnTexts(grid(), 1), QStringList(namesakes, nombre));
    QVERIFY(boxes_->calls().isEmpty());
}

// An empty name stores nothing and shows no message, and the phone box keeps what was typed.
void tst_clientes::emptyNameSavesNothing()
{
    db_->addCliente(QStringLiteral("Uno"));
    open();
    type(box("telefono"), QStringLiteral("4455"));
    press("Command2");

    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("1"));
    QCOMPARE(box("telefono")->text(), QStringLiteral("4455"));
    QVERIFY(boxes_->calls().isEmpty());
}

void tst_clientes::update_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("telefono");

    QTest::newRow("plain") << "Gómez, Luis Alberto" << "4999";
    QTest::newRow("quote and backslash") << "O'Gómez \\ Luis" << "4'9\\";
}

void tst_clientes::update()
{
    QFETCH(QString, nombre);
    QFETCH(QString, telefono);

    const int first = db_->addCliente(QStringLiteral("Acosta, Ana"), QStringLiteral("1"), QStringLiteral("Otros"));
    const int second = db_->addCliente(QStringLiteral("Gómez, Luis"), QStringLiteral("2"), QStringLiteral("Celadores"));
    open();
    // Clicking fills the boxes with row 1, so the retypes replace Gómez's values, while the group
    // stays Celadores.
    clickRow(grid(), 1);
    retype(box("apellido"), nombre);
    retype(box("telefono"), telefono);
    press("Command2");

    QCOMPARE(db_->rows(QStringLiteral("SELECT id, nombre, telefono, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{QString::number(first), u"Acosta, Ana"_s, u"1"_s, u"Otros"_s},
                                 {QString::number(second), nombre, telefono, u"Celadores"_s}}));
    QCOMPARE(grid()->TextMatrix(1, 1), nombre);
    QCOMPARE(entryFields(), QStringList(3));
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

void tst_clientes::groupBoxKeepsItsText()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"), QStringLiteral("1"), QStringLiteral("Hijos de"));
    open();
    clickRow(grid(), 0);
    // Neither Command4 nor the refresh that follows resets cargobox to the default, and the save
    // then stores the group that is shown.
    press("Command4");
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));
    type(box("buscar1"), QStringLiteral("A"));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));

    type(box("apellido"), QStringLiteral("Acosta, Bruno"));
    press("Command2");

    QCOMPARE(db_->value(QStringLiteral("SELECT cargo FROM clientes WHERE nombre = 'Acosta, Bruno'")),
             QStringLiteral("Hijos de"));
    QCOMPARE(combo("cargobox")->currentText(), QStringLiteral("Hijos de"));
}



void tst_clientes::deleteActsOnCurrentRow()
{
    db_->addCliente(QStringLiteral("Acosta, Ana"));
    db_->addCliente(QStringLiteral("Gómez, Luis"));
    db_->addCliente(QStringLiteral("Luna, Sol"));
    open();
    // The click fills the boxes with Acosta, Ana; the arrow keys then move the current row to
    // Luna, Sol, and Command3 deletes that row, not the one shown in the boxes.
    clickRow(grid(), 0);
    // The arrow key moves the current row without filling the fields.
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Down);
    QCOMPARE(box("apellido")->text(), QStringLiteral("Acosta, Ana"));
    press("Command3");

    QCOMPARE(columnTexts(grid(), 1), (texts({"Acosta, Ana", "Gómez, Luis"})));
}




// As in the article tests, QTEST_MAIN runs every private slot, and the moc include serves the
// Q_OBJECT class declared in this file.
QTEST_MAIN(tst_clientes)
#include "tst_clientes.moc"
