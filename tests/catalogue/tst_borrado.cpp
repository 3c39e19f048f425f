// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "catalogue/clientes.h"
#include "store/articlerecords.h"
#include "db/class1.h"
#include "store/customerrecords.h"
#include "db/module1.h"
#include "tests/support/faults.h"
#include "tests/support/lockwaits.h"
#include "tests/support/othertill.h"
#include "tests/support/screenfixture.h"
#include "toolkit/flexgrid.h"

#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// Deleting on the list screens never forgives a debt: a customer who owes, and an article that
// any sale line names, are refused with a message that says what stands in the way. The check
// and the delete are one transaction, which a sale on another till (a process of its own)
// either precedes, and is counted, or follows, and finds its customer or article gone.
class tst_borrado : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void customerWhoOwes_data();
    void customerWhoOwes();
    void articleThatWasSold_data();
    void articleThatWasSold();
    void saleOnAnotherTillRacesTheDelete_data();
    void saleOnAnotherTillRacesTheDelete();

private:
    // Opens the screen, makes the row whose name column shows `name` current and answers Yes.
    void deleteRow(bool customers, const QString& name);
    QString lastMessage() const { return boxes_->calls().isEmpty() ? QString() : boxes_->calls().last().text; }
    int count(const QString& table) { return db_->value(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    int perez_ = 0;
    int luna_ = 0;
    int alfajor_ = 0;
    int gaseosa_ = 0;
};

void tst_borrado::init()
{
    startFixture();
    perez_ = db_->addCliente(u"Pérez, Luis"_s);
    luna_ = db_->addCliente(u"Luna, Sol"_s);
    alfajor_ = db_->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    gaseosa_ = db_->addArticulo(u"222"_s, u"Gaseosa"_s, u"1.25"_s);
}

void tst_borrado::cleanup()
{
    Sql::FaultPoint::set({});
    stopFixture();
}

void tst_borrado::deleteRow(bool customers, const QString& name)
{
    if (customers)
        openScreen<clientes>();
    else
        openScreen<articulos>();
    const int nameColumn = customers ? 1 : 2;
    const int row = int(columnTexts(grid(), nameColumn).indexOf(name));
    QVERIFY(row >= 0);
    clickRow(grid(), row);
    boxes_->answerNext(MsgBox::Yes);
    press("Command3");
}

void tst_borrado::customerWhoOwes_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("refusal");

    // Each item: article (a, g or the id of an article deleted earlier: x), quantity, paid day.
    QTest::newRow("two items") << "a 1 -, g 2 -"
                               << "No se puede borrar al cliente Pérez, Luis: tiene 2 compras sin pagar, por $ 5. "
                                  "Se podrá borrar cuando haya pagado su cuenta.";
    QTest::newRow("one item, others paid") << "a 1 2026-03-02, g 0.5 -, a 3 2026-03-04"
                                           << "No se puede borrar al cliente Pérez, Luis: tiene 1 compra sin pagar, "
                                              "por $ 0.625. Se podrá borrar cuando haya pagado su cuenta.";
    // Not owed anywhere in the program, as on the account screen.
    QTest::newRow("only items of an article deleted earlier") << "x 1 -" << "";
    QTest::newRow("all paid") << "a 1 2026-03-02" << "";
    QTest::newRow("never bought") << "" << "";
}

// Refused while the customer owes; once the items are paid, deleted, and the paid lines stay for
// the takings of their days.
void tst_borrado::customerWhoOwes()
{
    QFETCH(QString, items);
    QFETCH(QString, refusal);
    for (const QString& item : items.split(u", "_s, Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u' ');
        const int article = parts[0] == u"a"_s ? alfajor_ : parts[0] == u"g"_s ? gaseosa_ : 999;
        db_->addLinea(perez_, article, u"2026-03-01"_s, parts[1], parts[2] == u"-"_s ? u"0000-00-00"_s : parts[2]);
    }
    const int lines = count(u"clientesxarticulos"_s);

    deleteRow(true, u"Pérez, Luis"_s);

    QCOMPARE(boxes_->calls().first().text, u"¿Desea borrar al cliente Pérez, Luis?"_s);
    if (refusal.isEmpty()) {
        QCOMPARE(boxes_->calls().size(), 1);
        QCOMPARE(columnTexts(grid(), 1), QStringList{u"Luna, Sol"_s});
        QCOMPARE(count(u"clientes"_s), 1);
        QCOMPARE(count(u"clientesxarticulos"_s), lines);
        return;
    }
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(lastMessage(), refusal);
    QCOMPARE(boxes_->calls().last().style, int(MsgBox::OkOnly));
    QCOMPARE(count(u"clientes"_s), 2);
    QCOMPARE(columnTexts(grid(), 1).size(), 2);
    QVERIFY(Module1::id_seleccionado().isEmpty());

    // Paid, the customer can go; the lines stay.
    db_->exec(u"UPDATE clientesxarticulos SET fechapago='2026-03-09' WHERE fechapago='0000-00-00'"_s);
    boxes_->clear();
    clickRow(grid(), 0);
    boxes_->answerNext(MsgBox::Yes);
    press("Command3");
    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(columnTexts(grid(), 1), QStringList{u"Luna, Sol"_s});
    QCOMPARE(count(u"clientesxarticulos"_s), lines);
}

void tst_borrado::articleThatWasSold_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("refusalOncePaid");

    // Each item: customer (p, l, or a customer deleted earlier: x), quantity, paid day.
    QTest::newRow("owed by two customers")
        << "p 1 -, l 2 -, p 1 -"
        << "No se puede borrar el artículo Alfajor: figura en 3 compras sin pagar de 2 clientes, por $ 10, que se "
           "perderían de sus cuentas."
        << "No se puede borrar el artículo Alfajor: figura en 3 ventas ya registradas, que se perderían de la caja "
           "de sus días.";
    QTest::newRow("owed once, paid once")
        << "p 1 2026-03-02, l 0.5 -"
        << "No se puede borrar el artículo Alfajor: figura en 1 compra sin pagar de 1 cliente, por $ 1.25, que se "
           "perderían de sus cuentas."
        << "No se puede borrar el artículo Alfajor: figura en 2 ventas ya registradas, que se perderían de la caja "
           "de sus días.";
    // Owed by no one the program lists, but counted in the sales of its day.
    QTest::newRow("unpaid by a customer deleted earlier")
        << "x 1 -"
        << "No se puede borrar el artículo Alfajor: figura en 1 venta ya registrada, que se perderían de la caja "
           "de sus días."
        << "No se puede borrar el artículo Alfajor: figura en 1 venta ya registrada, que se perderían de la caja "
           "de sus días.";
    QTest::newRow("never sold") << "" << "" << "";
}

// Refused while any sale line names the article: unpaid ones would be forgiven, paid ones would
// drop out of the takings of their days.
void tst_borrado::articleThatWasSold()
{
    QFETCH(QString, items);
    QFETCH(QString, refusal);
    QFETCH(QString, refusalOncePaid);
    for (const QString& item : items.split(u", "_s, Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u' ');
        const int customer = parts[0] == u"p"_s ? perez_ : parts[0] == u"l"_s ? luna_ : 999;
        db_->addLinea(customer, alfajor_, u"2026-03-01"_s, parts[1], parts[2] == u"-"_s ? u"0000-00-00"_s : parts[2]);
    }
    const int lines = count(u"clientesxarticulos"_s);

    deleteRow(false, u"Alfajor"_s);

    QCOMPARE(boxes_->calls().first().text, u"¿Desea borrar el artículo Alfajor (código 111)?"_s);
    if (refusal.isEmpty()) {
        QCOMPARE(boxes_->calls().size(), 1);
        QCOMPARE(columnTexts(grid(), 2), QStringList{u"Gaseosa"_s});
        return;
    }
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(lastMessage(), refusal);
    QCOMPARE(count(u"articulos"_s), 2);
    QCOMPARE(columnTexts(grid(), 2).size(), 2);

    db_->exec(u"UPDATE clientesxarticulos SET fechapago='2026-03-09' WHERE fechapago='0000-00-00'"_s);
    boxes_->clear();
    clickRow(grid(), 0);
    boxes_->answerNext(MsgBox::Yes);
    press("Command3");
    QCOMPARE(boxes_->calls().size(), 2);
    QCOMPARE(lastMessage(), refusalOncePaid);
    QCOMPARE(count(u"articulos"_s), 2);
    QCOMPARE(count(u"clientesxarticulos"_s), lines);
}

void tst_borrado::saleOnAnotherTillRacesTheDelete_data()
{
    QTest::addColumn<bool>("customers");
    QTest::addColumn<bool>("saleFirst");
    QTest::addColumn<QString>("refusal");

    const QString owes = u"No se puede borrar al cliente Pérez, Luis: tiene 1 compra sin pagar, por $ 5. Se podrá "
                         u"borrar cuando haya pagado su cuenta."_s;
    const QString sold = u"No se puede borrar el artículo Alfajor: figura en 1 compra sin pagar de 1 cliente, por "
                         u"$ 5, que se perderían de sus cuentas."_s;
    QTest::newRow("customer, sale first") << true << true << owes;
    QTest::newRow("customer, delete first") << true << false << QString();
    QTest::newRow("article, sale first") << false << true << sold;
    QTest::newRow("article, delete first") << false << false << QString();
}

// Another till sells two Alfajores to Pérez while this one deletes Pérez (or the Alfajor). The
// sale stored first is counted, and the delete refused; the delete done first makes the sale
// find its customer (or article) gone and store nothing. Never a sale left owed by no one.
void tst_borrado::saleOnAnotherTillRacesTheDelete()
{
    QFETCH(bool, customers);
    QFETCH(bool, saleFirst);
    QFETCH(QString, refusal);
    const QStringList saleArgs{u"sale"_s, QString::number(perez_), u"2026-03-07"_s, QString::number(alfajor_) + u":2"_s};

    std::unique_ptr<QProcess> other;
    // Stored up to its COMMIT, which waits until this till waits for its locks.
    if (saleFirst)
        other = OtherTill::start(saleArgs + QStringList{u"--hold"_s});
    bool otherWaited = false;
    const QString holdStatement = customers ? CustomerRecords::holdForDeleteStatement()
                                            : ArticleRecords::holdForDeleteStatement();
    ScopedFault fault([&](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (saleFirst || other || stage != Sql::FaultPoint::Stage::AfterStatement || statement != holdStatement)
            return;
        // This till holds the row and has checked nothing yet: the sale starts and must wait.
        other = OtherTill::start(saleArgs);
        otherWaited = LockWaits::waitForWaiter(Module1::conexion().db(),
                                               [&] { return other->state() == QProcess::NotRunning; });
    });

    deleteRow(customers, customers ? u"Pérez, Luis"_s : u"Alfajor"_s);

    QVERIFY(other);
    if (saleFirst) {
        QCOMPARE(OtherTill::finish(*other), u"guardada"_s);
        QCOMPARE(boxes_->calls().size(), 2);
        QCOMPARE(lastMessage(), refusal);
        QCOMPARE(count(customers ? u"clientes"_s : u"articulos"_s), 2);
        QCOMPARE(count(u"clientesxarticulos"_s), 1);
    } else {
        QCOMPARE(OtherTill::finish(*other), u"rechazada"_s);
        QVERIFY(otherWaited);
        QCOMPARE(boxes_->calls().size(), 1);
        QCOMPARE(count(customers ? u"clientes"_s : u"articulos"_s), 1);
        QCOMPARE(count(u"clientesxarticulos"_s), 0);
        QCOMPARE(count(u"operaciones"_s), 0);
    }
}

QTEST_MAIN(tst_borrado)
#include "tst_borrado.moc"
