// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"
#include "db/module1.h"
#include "tests/support/screenfixture.h"
#include "toolkit/flexgrid.h"

#include <QPushButton>
#include <QTest>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// A bar code belongs to one article: the article screen refuses a code another article has, as
// the sale looks codes up; and it lists the codes an older install left repeated, so that they
// can be mended.
class tst_codigos : public QObject, private ScreenFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void codeOfAnotherArticle_data();
    void codeOfAnotherArticle();
    void repeatedCodesAreListedUntilMended();
    void noRepeatedCodes();

private:
    QList<QStringList> stored()
    {
        return db_->rows(u"SELECT id, codigo, nombre, CAST(preciovta AS CHAR) FROM articulos ORDER BY id"_s);
    }
    QStringList entryFields() const { return {box("codigo")->text(), box("descripcion")->text(), box("precio")->text()}; }
    QPushButton* repeatedButton() const { return control<QPushButton>("Command6"); }
};

void tst_codigos::init()
{
    startFixture();
}

void tst_codigos::cleanup()
{
    stopFixture();
}

void tst_codigos::codeOfAnotherArticle_data()
{
    QTest::addColumn<int>("chosenRow");  // -1: a new article
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("refusal");

    // Listed by code: 100 Agua (id 1), 200 Muestra (id 2), ABC Turrón (id 3), and two without
    // a code, Bolsa (id 4) and Servilleta (id 5).
    const QString agua = u". Un código puede ser de un solo artículo: escriba otro, o modifique aquel artículo."_s;
    QTest::newRow("new, code of another") << -1 << "100" << u"El código de barras 100 ya es del artículo Agua"_s + agua;
    QTest::newRow("new, small letters") << -1 << "abc"
                                        << u"El código de barras abc ya es del artículo Turrón (código ABC)"_s + agua;
    QTest::newRow("new, blank at the end") << -1 << "100 "
                                           << u"El código de barras 100  ya es del artículo Agua (código 100)"_s + agua;
    QTest::newRow("new, code of its own") << -1 << "300" << "";
    QTest::newRow("new, no code") << -1 << "" << "";
    QTest::newRow("new, blanks for a code") << -1 << "  " << "";
    QTest::newRow("changed to the code of another") << 1 << "100"
                                                    << u"El código de barras 100 ya es del artículo Agua"_s + agua;
    QTest::newRow("changed to a free code") << 1 << "250" << "";
    QTest::newRow("changed, keeping its own code") << 1 << "200" << "";
    QTest::newRow("changed, its own code in capitals") << 2 << "abc" << "";
    QTest::newRow("changed to no code") << 1 << "" << "";
}

void tst_codigos::codeOfAnotherArticle()
{
    QFETCH(int, chosenRow);
    QFETCH(QString, codigo);
    QFETCH(QString, refusal);
    db_->addArticulo(u"100"_s, u"Agua"_s, u"20.00"_s);
    db_->addArticulo(u"200"_s, u"Muestra"_s, u"1.00"_s);
    db_->addArticulo(u"ABC"_s, u"Turrón"_s, u"3.00"_s);
    db_->addArticulo(QString(), u"Bolsa"_s, u"0.10"_s);
    db_->addArticulo(QString(), u"Servilleta"_s, u"0.05"_s);
    const QList<QStringList> before = stored();
    openScreen<articulos>();
    // The two without a code come first.
    if (chosenRow >= 0) {
        doubleClickRow(grid(), chosenRow + 2);
        retype(box("codigo"), codigo);
        retype(box("precio"), u"9"_s);
    } else {
        type(box("codigo"), codigo);
        type(box("descripcion"), u"Nuevo"_s);
        type(box("precio"), u"9"_s);
    }
    const QStringList typed = entryFields();
    press("Command2");

    if (!refusal.isEmpty()) {
        QCOMPARE(boxes_->calls().size(), 1);
        QCOMPARE(boxes_->calls().first().text, refusal);
        QCOMPARE(stored(), before);
        // What was typed stays, to be mended, and so does the article being changed.
        QCOMPARE(entryFields(), typed);
        QCOMPARE(QApplication::focusWidget(), box("codigo"));
        QCOMPARE(Module1::id_seleccionado(), chosenRow >= 0 ? QString::number(chosenRow + 1) : QString());
        return;
    }
    QVERIFY(boxes_->calls().isEmpty());
    const QList<QStringList> after = stored();
    const int changed = chosenRow >= 0 ? chosenRow : int(before.size());
    QCOMPARE(after.value(changed).value(1), codigo);
    QCOMPARE(after.value(changed).value(3), u"9.00"_s);
    QCOMPARE(after.size(), chosenRow >= 0 ? before.size() : before.size() + 1);
    QCOMPARE(entryFields(), QStringList(3));
}

// An older install may hold several articles under one code. The button lists just those, by
// code; the list stays so through saves, shorter as codes are mended, until none is left or a
// search is typed.
void tst_codigos::repeatedCodesAreListedUntilMended()
{
    // Stored as an older install left them, each code twice (case aside for 'ab').
    db_->addArticulo(u"300"_s, u"Chicle menta"_s, u"0.30"_s);
    db_->addArticulo(u"100"_s, u"Agua"_s, u"20.00"_s);
    db_->addArticulo(u"300"_s, u"Chicle fresa"_s, u"0.40"_s);
    db_->addArticulo(u"AB"_s, u"Galleta"_s, u"1.00"_s);
    db_->addArticulo(u"ab"_s, u"Galletita"_s, u"1.10"_s);
    db_->addArticulo(QString(), u"Bolsa"_s, u"0.10"_s);
    db_->addArticulo(QString(), u"Servilleta"_s, u"0.05"_s);
    openScreen<articulos>();
    QCOMPARE(grid()->Rows(), 7);
    QVERIFY(repeatedButton()->isCheckable());

    press("Command6");
    QVERIFY(repeatedButton()->isChecked());
    QCOMPARE(columnTexts(grid(), 2), texts({"Chicle menta", "Chicle fresa", "Galleta", "Galletita"}));
    QVERIFY(boxes_->calls().isEmpty());

    // One of the 300s gets a code of its own; the list still shows the repeated ones.
    doubleClickRow(grid(), 1);
    QCOMPARE(Module1::id_seleccionado(), u"3"_s);
    retype(box("codigo"), u"301"_s);
    press("Command2");
    QVERIFY(boxes_->calls().isEmpty());
    QCOMPARE(columnTexts(grid(), 2), texts({"Galleta", "Galletita"}));
    QVERIFY(repeatedButton()->isChecked());

    // A search shows the usual list again.
    type(box("buscar1"), u"3"_s);
    QVERIFY(!repeatedButton()->isChecked());
    QCOMPARE(columnTexts(grid(), 2), texts({"Chicle menta", "Chicle fresa"}));

    // The last pair mended: nothing repeated is left, and the usual list comes back.
    retype(box("buscar1"), QString());
    press("Command6");
    doubleClickRow(grid(), 1);
    retype(box("codigo"), u"AC"_s);
    press("Command2");
    QVERIFY(boxes_->calls().isEmpty());
    QVERIFY(!repeatedButton()->isChecked());
    QCOMPARE(grid()->Rows(), 7);
    QCOMPARE(db_->value(u"SELECT COUNT(*) FROM articulos WHERE codigo IN ('300', '301', 'AB', 'AC')"_s), u"4"_s);

    // Pressed again while the list shows only repeated codes, the button shows the usual one.
    db_->addArticulo(u"100"_s, u"Agua mineral"_s, u"25.00"_s);
    press("Command6");
    QCOMPARE(columnTexts(grid(), 2), texts({"Agua", "Agua mineral"}));
    press("Command6");
    QVERIFY(!repeatedButton()->isChecked());
    QCOMPARE(grid()->Rows(), 8);
}

void tst_codigos::noRepeatedCodes()
{
    db_->addArticulo(u"100"_s, u"Agua"_s, u"20.00"_s);
    db_->addArticulo(QString(), u"Bolsa"_s, u"0.10"_s);
    db_->addArticulo(QString(), u"Servilleta"_s, u"0.05"_s);
    openScreen<articulos>();
    const QList<QStringList> listed = gridTexts(grid());
    doubleClickRow(grid(), 2);

    press("Command6");

    QCOMPARE(boxes_->calls().size(), 1);
    QCOMPARE(boxes_->calls().first().text, u"No hay códigos de barras repetidos."_s);
    QVERIFY(!repeatedButton()->isChecked());
    QCOMPARE(gridTexts(grid()), listed);
    // The article chosen stays chosen.
    QCOMPARE(Module1::id_seleccionado(), u"1"_s);
}

QTEST_MAIN(tst_codigos)
#include "tst_codigos.moc"
