// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "store/customerdetails.h"
#include "tests/support/screenfixture.h"

#include <QListWidget>
#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// The details the school keeps beside a customer (class, notices, allergens, debt limit) and the
// allergens of an article, typed and checked on their screens, stored and shown back.
class tst_detalles : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newCustomerKeepsItsDetails();
    void changedDetailsReplaceTheOld_data();
    void changedDetailsReplaceTheOld();
    void refusedLimitStoresNothing_data();
    void refusedLimitStoresNothing();
    void deletedCustomerTakesItsDetails();
    void detailsByClassForOtherParts();
    void articleKeepsWhatItContains();

private:
    QListWidget* allergens() const { return control<QListWidget>("alergenos"); }
    // Checks or unchecks the allergen at a place of the list, with the space key, as an
    // operator does from the keyboard.
    void toggle(int index)
    {
        // The space key flips the check of the current item only, so the row is made current
        // before the key is sent; the focus goes to the list first, as an operator's would.
        QListWidget* list = allergens();
        list->setFocus();
        list->setCurrentRow(index);
        QTest::keyClick(list, Qt::Key_Space);
    }
    // Gives the texts of the checked items in the list's own order, not in the order they were
    // checked, so expected lists follow the list's order.
    QStringList checkedNames() const
    {
        QStringList names;
        for (int i = 0; i < allergens()->count(); ++i) {
            if (allergens()->item(i)->checkState() == Qt::Checked)
                names << allergens()->item(i)->text();
        }
        return names;
    }
    // Looks for the id in the grid's first column; it gives -1 if the id is not listed, and the
    // cast narrows Qt's size type to int.
    int rowOf(const QString& id) const { return int(columnTexts(grid(), 0).indexOf(id)); }
};

// QtTest runs init before, and cleanup after, every test function and every data row, so each one
// starts the fixture anew.
void tst_detalles::init()
{
    startFixture();
}

void tst_detalles::cleanup()
{
    stopFixture();
}

void tst_detalles::newCustomerKeepsItsDetails()
{
    openScreen<clientes>();
    // The list has 14 allergens, from Gluten first to Moluscos last; the items are then toggled by
    // their place in it.
    QCOMPARE(allergens()->count(), 14);
    QCOMPARE(allergens()->item(0)->text(), u"Gluten"_s);
    QCOMPARE(allergens()->item(13)->text(), u"Moluscos"_s);

    type(box("apellido"), u"Martín, Lucía"_s);
    type(box("curso"), u"3º B"_s);
    // A decimal comma is taken: 1500,5 is stored as 1500.50 and shown back as 1500.5, without the
    // trailing zero.
    type(box("limite"), u"1500,5"_s);
    type(box("avisos"), u"celíaca, no puede tomar lácteos"_s);
    // Items 0 and 6 are Gluten and Leche, as the read-back shows; they are stored as the
    // lower-case keys gluten,leche, joined by a comma.
    toggle(0);
    toggle(6);
    press("Command2");

    QVERIFY(boxes_->calls().isEmpty());
    // The new customer's id is known only from the database, so it is looked up by the name typed.
    const QString id = db_->value(u"SELECT id FROM clientes WHERE nombre='Martín, Lucía'"_s);
    QCOMPARE(db_->rows(u"SELECT curso,avisos,alergenos,CAST(limite AS CHAR) FROM clientesdetalles WHERE id_cliente=?"_s, {id}),
             (QList<QStringList>{{u"3º B"_s, u"celíaca, no puede tomar lácteos"_s, u"gluten,leche"_s, u"1500.50"_s}}));
    // The save clears the fields, details included.
    QVERIFY(box("curso")->text().isEmpty());
    QVERIFY(box("limite")->text().isEmpty());
    QVERIFY(checkedNames().isEmpty());

    // A single click on the customer's row fills the fields again, details included.
    clickRow(grid(), rowOf(id));
    QCOMPARE(box("curso")->text(), u"3º B"_s);
    QCOMPARE(box("limite")->text(), u"1500.5"_s);
    QCOMPARE(box("avisos")->text(), u"celíaca, no puede tomar lácteos"_s);
    QCOMPARE(checkedNames(), (QStringList{u"Gluten"_s, u"Leche"_s}));
}

void tst_detalles::changedDetailsReplaceTheOld_data()
{
    QTest::addColumn<QString>("limite");
    QTest::addColumn<bool>("clearEverything");
    QTest::addColumn<QList<QStringList>>("stored");

    // An empty limit is stored as NULL and reads back empty, while 0 is kept as a real limit of
    // 0.00.
    QTest::newRow("limit taken away") << QString() << false
                                      << QList<QStringList>{{u"1º A"_s, u"diabética"_s, u"huevos"_s, QString()}};
    QTest::newRow("limit of nothing") << u"0"_s << false
                                      << QList<QStringList>{{u"1º A"_s, u"diabética"_s, u"huevos"_s, u"0.00"_s}};
    // With class, notices, allergens and limit all empty, no details row is left for the customer.
    QTest::newRow("everything cleared: no row") << QString() << true << QList<QStringList>{};
}

void tst_detalles::changedDetailsReplaceTheOld()
{
    QFETCH(QString, limite);
    QFETCH(bool, clearEverything);
    QFETCH(QList<QStringList>, stored);
    const int id = db_->addCliente(u"Paz, Luis"_s, u"4550002"_s, u"Alumnos"_s);
    const int other = db_->addCliente(u"Sosa, Marta"_s);
    // The columns are id_cliente, curso, avisos, alergenos and limite; the second customer's row
    // checks that the save touches only the customer being changed.
    db_->exec(u"INSERT INTO clientesdetalles VALUES (?,'1º A','diabética','gluten,huevos',20),(?,'2º B','','leche',5)"_s,
              {id, other});
    openScreen<clientes>();
    clickRow(grid(), rowOf(QString::number(id)));
    QCOMPARE(checkedNames(), (QStringList{u"Gluten"_s, u"Huevos"_s}));
    // The stored limit 20 is shown as 20, not 20.00.
    QCOMPARE(box("limite")->text(), u"20"_s);

    // Unchecking item 0, Gluten, leaves only huevos of the two stored.
    toggle(0);
    retype(box("limite"), limite);
    if (clearEverything) {
        // Item 2 is the remaining Huevos, so after this every detail is empty.
        toggle(2);
        retype(box("curso"), QString());
        retype(box("avisos"), QString());
    }
    press("Command2");

    QVERIFY(boxes_->calls().isEmpty());
    QCOMPARE(db_->rows(u"SELECT curso,avisos,alergenos,CAST(limite AS CHAR) FROM clientesdetalles WHERE id_cliente=?"_s, {id}), stored);
    // Changing the details leaves the customer's own record, its name included, as it was.
    QCOMPARE(db_->value(u"SELECT nombre FROM clientes WHERE id=?"_s, {id}), u"Paz, Luis"_s);
    // The other customer's details stay as they were.
    QCOMPARE(db_->rows(u"SELECT curso,alergenos,CAST(limite AS CHAR) FROM clientesdetalles WHERE id_cliente=?"_s, {other}),
             (QList<QStringList>{{u"2º B"_s, u"leche"_s, u"5.00"_s}}));
}

// Each of these is refused: letters, a negative amount, a point for thousands beside a decimal
// comma, and more than one comma.
void tst_detalles::refusedLimitStoresNothing_data()
{
    QTest::addColumn<QString>("limite");
    QTest::newRow("letters") << u"mucho"_s;
    QTest::newRow("below nothing") << u"-5"_s;
    QTest::newRow("thousands and a comma") << u"1.234,50"_s;
    QTest::newRow("two commas") << u"3,7,5"_s;
}

void tst_detalles::refusedLimitStoresNothing()
{
    QFETCH(QString, limite);
    openScreen<clientes>();
    type(box("apellido"), u"Martín, Lucía"_s);
    type(box("limite"), limite);
    press("Command2");

    // Exactly one message, and it must name the limit; neither table gets a row, as the refusal
    // comes before anything is written.
    QCOMPARE(boxes_->calls().size(), 1);
    QVERIFY(boxes_->calls().first().text.contains(u"límite"_s));
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM clientes"_s), u"0"_s);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM clientesdetalles"_s), u"0"_s);
    // What was typed stays, to be mended.
    QCOMPARE(box("apellido")->text(), u"Martín, Lucía"_s);
    QCOMPARE(box("limite")->text(), limite);
}

void tst_detalles::deletedCustomerTakesItsDetails()
{
    const int id = db_->addCliente(u"Paz, Luis"_s);
    const int kept = db_->addCliente(u"Sosa, Marta"_s);
    db_->exec(u"INSERT INTO clientesdetalles VALUES (?,'1º A','','',NULL),(?,'1º A','','',NULL)"_s, {id, kept});
    openScreen<clientes>();
    clickRow(grid(), rowOf(QString::number(id)));
    // The answer is queued before the press, for the confirmation the delete asks for.
    boxes_->answerNext(MsgBox::Yes);
    press("Command3");
    QCOMPARE(db_->rows(u"SELECT id_cliente FROM clientesdetalles"_s), (QList<QStringList>{{QString::number(kept)}}));
}

void tst_detalles::detailsByClassForOtherParts()
{
    const int a = db_->addCliente(u"Paz, Luis"_s);
    const int b = db_->addCliente(u"Sosa, Marta"_s);
    const int c = db_->addCliente(u"Ríos, Ana"_s);
    // c is written before a, yet idsInCurso gives a first: the ids come by id, not by the order
    // they were written.
    CustomerDetailsRecords::write(QString::number(c), {u"2º B"_s, {}, 0, std::nullopt});
    CustomerDetailsRecords::write(QString::number(a), {u"2º B"_s, {}, 0, std::nullopt});
    CustomerDetailsRecords::write(QString::number(b), {u"1º A"_s, u"celíaco"_s, Alergenos::bit(0), Money::fromText(u"12.5")});
    QCOMPARE(CustomerDetailsRecords::idsInCurso(u"2º B"_s), (QStringList{QString::number(a), QString::number(c)}));
    // Each class is listed once, in order, though two customers share 2º B.
    QCOMPARE(CustomerDetailsRecords::cursos(), (QStringList{u"1º A"_s, u"2º B"_s}));
    const DetallesCliente read = CustomerDetailsRecords::read(QString::number(b));
    QCOMPARE(read, (DetallesCliente{u"1º A"_s, u"celíaco"_s, Alergenos::bit(0), Money::fromText(u"12.5")}));
    // Empty details leave no row behind.
    CustomerDetailsRecords::write(QString::number(a), {});
    // Writing default details for a removes its row, so only c stays in 2º B and reading a gives
    // empty details.
    QCOMPARE(CustomerDetailsRecords::idsInCurso(u"2º B"_s), QStringList{QString::number(c)});
    QVERIFY(CustomerDetailsRecords::read(QString::number(a)).empty());
}

void tst_detalles::articleKeepsWhatItContains()
{
    const int kept = db_->addArticulo(u"900"_s, u"Galletitas"_s, u"1.20"_s);
    db_->exec(u"INSERT INTO articulosalergenos VALUES (?,'gluten')"_s, {kept});
    openScreen<articulos>();
    QCOMPARE(allergens()->count(), 14);
    type(box("codigo"), u"7790001"_s);
    // The price takes a decimal comma here as well.
    type(box("precio"), u"2,5"_s);
    type(box("descripcion"), u"Alfajor de maní"_s);
    // Items 4, 6 and 7 are Cacahuetes, Leche and Frutos de cáscara; they are kept as one
    // comma-joined field, in list order.
    toggle(4);
    toggle(6);
    toggle(7);
    press("Command2");

    QVERIFY(boxes_->calls().isEmpty());
    const QString id = db_->value(u"SELECT id FROM articulos WHERE codigo='7790001'"_s);
    QCOMPARE(db_->value(u"SELECT alergenos FROM articulosalergenos WHERE id_articulo=?"_s, {id}),
             u"cacahuetes,leche,frutoscascara"_s);
    QVERIFY(checkedNames().isEmpty());

    // A double click loads the article for changing, with its allergens checked.
    doubleClickRow(grid(), rowOf(id));
    QCOMPARE(checkedNames(), (QStringList{u"Cacahuetes"_s, u"Leche"_s, u"Frutos de cáscara"_s}));
    // Unchecking all of them leaves no row; the other article keeps its own.
    toggle(4);
    toggle(6);
    toggle(7);
    // With all three unchecked, the article's row goes, while the first article keeps its gluten.
    press("Command2");
    QCOMPARE(db_->rows(u"SELECT id_articulo,alergenos FROM articulosalergenos"_s),
             (QList<QStringList>{{QString::number(kept), u"gluten"_s}}));

    // Deleting the article takes what it contained with it.
    doubleClickRow(grid(), rowOf(QString::number(kept)));
    QCOMPARE(checkedNames(), QStringList{u"Gluten"_s});
    // A single click selects the row that the delete acts on, after the double click has shown its
    // allergens.
    clickRow(grid(), rowOf(QString::number(kept)));
    boxes_->answerNext(MsgBox::Yes);
    press("Command3");
    // Nothing is left in articulosalergenos: the deleted article's gluten row went with it.
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM articulosalergenos"_s), u"0"_s);
}

QTEST_MAIN(tst_detalles)
#include "tst_detalles.moc"
