// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/informes.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// The reports' list of the customers who owe more than their limit.
class tst_sobrelimite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTheCustomersPastTheirLimit();
};

void tst_sobrelimite::listsTheCustomersPastTheirLimit()
{
    TestDatabase db;
    MessageRecorder boxes;
    const int pan = db.addArticulo(u"100"_s, u"Pan"_s, u"2.50"_s);
    const int chicle = db.addArticulo(u"200"_s, u"Chicle"_s, u"0.30"_s);
    const int gone = db.addArticulo(u"300"_s, u"Borrado"_s, u"50.00"_s);
    struct Pupil {
        const char16_t* nombre;
        const char16_t* cargo;
        QVariant limite;
        int panes;     // unpaid
        int pagados;   // paid
    };
    const QList<Pupil> pupils{
        {u"Martín, Lucía", u"Alumnos", u"10"_s, 5, 0},     // owes 12.5: past by 2.5
        {u"Martín, Lucía", u"Alumnos", u"20"_s, 5, 0},     // the same name, within
        {u"Abad, Pedro", u"Hijos de", u"10"_s, 4, 3},      // owes exactly 10: within
        {u"Zapata, Inés", u"Alumnos", u"0"_s, 0, 2},       // owes only a chewing gum: past 0
        {u"Ríos, Ana", u"Alumnos", QVariant(), 40, 0},     // no limit, whatever she owes
        {u"Cano, Eva", u"Docentes", u"1"_s, 0, 4},         // owes nothing
    };
    QList<int> ids;
    for (const Pupil& pupil : pupils) {
        const int id = db.addCliente(QString::fromUtf16(pupil.nombre), u"4550000"_s, QString::fromUtf16(pupil.cargo));
        ids << id;
        db.exec(u"INSERT INTO clientesdetalles VALUES (?,'3º B','','',?)"_s, {id, pupil.limite});
        for (int i = 0; i < pupil.panes; ++i)
            db.addLinea(id, pan, u"2026-03-01"_s, u"1"_s);
        for (int i = 0; i < pupil.pagados; ++i)
            db.addLinea(id, pan, u"2026-03-01"_s, u"1"_s, u"2026-03-02"_s);
    }
    db.addLinea(ids.at(3), chicle, u"2026-03-01"_s, u"1"_s);
    // An item of an article deleted since is owed by no one: Abad stays within his limit.
    db.addLinea(ids.at(2), gone, u"2026-03-01"_s, u"1"_s);
    db.exec(u"DELETE FROM articulos WHERE id=?"_s, {gone});

    informes screen;
    QVERIFY(showActive(screen));
    auto* grid = control<FlexGrid>(&screen, u"Grid1"_s);
    press(&screen, u"Command6"_s);

    QCOMPARE(screen.lista(), informes::Lista::SobreLimite);
    QCOMPARE(control<QLabel>(&screen, u"Label1"_s)->text(), u"Sobre el límite de deuda"_s);
    // In the debtors' order: by group, then by name.
    QCOMPARE(gridTexts(grid),
             (QList<QStringList>{{u"Martín, Lucía"_s, u"3º B"_s, u"4550000"_s, u"10"_s, u"12.5"_s, u"2.5"_s},
                                 {u"Zapata, Inés"_s, u"3º B"_s, u"4550000"_s, u"0"_s, u"0.3"_s, u"0.3"_s}}));
    QCOMPARE(screen.sobreLimite().first().id, QString::number(ids.at(0)));
    QCOMPARE(control<QLineEdit>(&screen, u"total"_s)->text(), u"12.8"_s);
    QVERIFY(control<QLabel>(&screen, u"LabelLimite4"_s)->isVisible());
    QVERIFY(!control<QLabel>(&screen, u"LabelDeudores1"_s)->isVisible());
    QVERIFY(!control<QPushButton>(&screen, u"Command3"_s)->isEnabled());

    // Back to the debtors, everything as it was.
    press(&screen, u"Command1"_s);
    QCOMPARE(control<QLabel>(&screen, u"Label1"_s)->text(), u"Deudores"_s);
    QVERIFY(!control<QLabel>(&screen, u"LabelLimite4"_s)->isVisible());
    QVERIFY(control<QPushButton>(&screen, u"Command3"_s)->isEnabled());
    QVERIFY(boxes.calls().isEmpty());
}

QTEST_MAIN(tst_sobrelimite)
#include "tst_sobrelimite.moc"
