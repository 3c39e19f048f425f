// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pago.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/operacion.h"
#include "store/salelinerecords.h"
#include "db/schema.h"
#include "db/sql.h"
#include "store/salesaver.h"
#include "shell/inicio.h"
#include "tests/support/faults.h"
#include "tests/support/lockwaits.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/othertill.h"
#include "tests/support/testdatabase.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

Money pesos(const char* text)
{
    return Money::fromText(QString::fromLatin1(text)).value();
}

} // namespace

// Several tills on one server, and answers that never arrive: every item is settled once, a
// sale is stored once, and nothing of either is lost. The other till is a second process
// running the program's own payment and sale; the order between the two is forced by the
// locks one of them holds, never by timing.
class tst_variascajas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void twoTillsPayOneCustomer_data();
    void twoTillsPayOneCustomer();
    void saleAndPaymentAtOnce_data();
    void saleAndPaymentAtOnce();
    void deadlockVictimIsStoredOnItsSecondTry_data();
    void deadlockVictimIsStoredOnItsSecondTry();
    void lostAnswerToCommitFindsTheSale();
    void lostAnswerToCommitFindsThePayment();
    void saleChangedAfterAnUncheckedSaveIsNamed();
    void connectionLostBeforeCommitStoresNothing();
    void paymentAgainstAnotherList();
    void fingerprintCoversTheAmountsShown();
    void olderDatabaseKeepsWorking();
    void startTellsOfTablesWithoutTransactions();

private:
    // A process of the other till; with --hold it is waited for until it holds its locks.
    std::unique_ptr<QProcess> startTill(const QStringList& arguments);
    static QString finish(QProcess& till);
    // One unit of one article per price, sold in this order; returns the lines' ids.
    QList<int> sell(const QStringList& prices, const QString& fecha = u"2026-03-01"_s);
    QStringList paymentDates();

    std::unique_ptr<TestDatabase> db;
    int cliente = 0;
    const QDate dia{2026, 3, 7};
    const QString pagado = u"2026-03-07"_s;
    const QString impago = u"0000-00-00"_s;
};

void tst_variascajas::init()
{
    db = std::make_unique<TestDatabase>();
    cliente = db->addCliente(u"Garcia Ana"_s);
}

void tst_variascajas::cleanup()
{
    Sql::FaultPoint::set({});
    db.reset();
}

std::unique_ptr<QProcess> tst_variascajas::startTill(const QStringList& arguments)
{
    return OtherTill::start(arguments);
}

QString tst_variascajas::finish(QProcess& till)
{
    return OtherTill::finish(till);
}

QList<int> tst_variascajas::sell(const QStringList& prices, const QString& fecha)
{
    QList<int> ids;
    for (const QString& price : prices) {
        const int articulo = db->addArticulo(u"c"_s + QString::number(ids.size() + 1) + price, u"Art "_s + price, price);
        ids << db->addLinea(cliente, articulo, fecha, u"1"_s);
    }
    return ids;
}

QStringList tst_variascajas::paymentDates()
{
    QStringList dates;
    for (const QStringList& row : db->rows(u"SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s))
        dates << row.first();
    return dates;
}

void tst_variascajas::twoTillsPayOneCustomer_data()
{
    QTest::addColumn<bool>("otherFirst");
    QTest::addColumn<QString>("ourChange");
    QTest::addColumn<QString>("theirs");

    // Both take 50 for items of 30, 40 and 10. The first settles 30 and hands back 20; the
    // second finds 40 and 10 left and settles both: 80 kept, every item settled once.
    QTest::newRow("the other till pays first") << true << u"0"_s << u"vuelto 20"_s;
    QTest::newRow("this till pays first") << false << u"20"_s << u"vuelto 0"_s;
}

void tst_variascajas::twoTillsPayOneCustomer()
{
    QFETCH(bool, otherFirst);
    QFETCH(QString, ourChange);
    QFETCH(QString, theirs);
    sell({u"30"_s, u"40"_s, u"10"_s});
    const QStringList payArgs{u"pay"_s, QString::number(cliente), u"50"_s, dia.toString(Qt::ISODate)};

    std::unique_ptr<QProcess> other;
    if (otherFirst) {
        // The other till has read and settled, and commits once this till waits for its locks.
        other = startTill(payArgs + QStringList{u"--hold"_s});
    }
    bool otherWaited = false;
    ScopedFault fault([&](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (otherFirst || other || stage != Sql::FaultPoint::Stage::AfterStatement
            || statement != SaleLineRecords::lockStatement())
            return;
        // This till holds the customer's items and has settled nothing yet: the other one
        // starts and must wait.
        other = startTill(payArgs);
        otherWaited = LockWaits::waitForWaiter(Module1::conexion().db(), [&] {
            return other->state() == QProcess::NotRunning;
        });
    });

    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("50"), dia).text(), ourChange);
    QCOMPARE(finish(*other), theirs);
    if (!otherFirst)
        QVERIFY(otherWaited);
    QCOMPARE(paymentDates(), QStringList({pagado, pagado, pagado}));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM operaciones"_s), u"2"_s);
}

void tst_variascajas::saleAndPaymentAtOnce_data()
{
    QTest::addColumn<bool>("saleFirst");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("dates");

    // Items of 30 and 40 are owed; 100 is paid while another till sells two items of 10.
    // Selling first: the payment waits for the sale and finds all four.
    QTest::newRow("sale first") << true << u"10"_s << QStringList{u"2026-03-07"_s, u"2026-03-07"_s, u"2026-03-07"_s,
                                                               u"2026-03-07"_s};
    // Paying first: the sale waits for the payment, and its items stay owed.
    QTest::newRow("payment first") << false << u"30"_s << QStringList{u"2026-03-07"_s, u"2026-03-07"_s,
                                                                   u"0000-00-00"_s, u"0000-00-00"_s};
}

void tst_variascajas::saleAndPaymentAtOnce()
{
    QFETCH(bool, saleFirst);
    QFETCH(QString, change);
    QFETCH(QStringList, dates);
    sell({u"30"_s, u"40"_s});
    const int diez = db->addArticulo(u"999"_s, u"Chicle"_s, u"10"_s);
    const QStringList saleArgs{u"sale"_s, QString::number(cliente), u"2026-03-07"_s, QString::number(diez) + u":1"_s,
                               QString::number(diez) + u":1"_s};

    std::unique_ptr<QProcess> other;
    if (saleFirst)
        other = startTill(saleArgs + QStringList{u"--hold"_s});
    bool otherWaited = false;
    ScopedFault fault([&](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (saleFirst || other || stage != Sql::FaultPoint::Stage::AfterStatement
            || statement != SaleLineRecords::lockStatement())
            return;
        other = startTill(saleArgs);
        otherWaited = LockWaits::waitForWaiter(Module1::conexion().db(), [&] {
            return other->state() == QProcess::NotRunning;
        });
    });

    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("100"), dia).text(), change);
    QCOMPARE(finish(*other), u"guardada"_s);
    if (!saleFirst)
        QVERIFY(otherWaited);
    QCOMPARE(paymentDates(), dates);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE id_articulo=? AND fecha='2026-03-07'"_s, {diez}),
             u"2"_s);
}

void tst_variascajas::deadlockVictimIsStoredOnItsSecondTry_data()
{
    QTest::addColumn<bool>("sale");
    QTest::newRow("payment") << false;
    QTest::newRow("sale") << true;
}

// Two tills that each wait for the other's locks: the server rolls back the one that changed
// less. That till's operation is tried again once the other has finished, and stored once,
// instead of reaching the operator as an error.
void tst_variascajas::deadlockVictimIsStoredOnItsSecondTry()
{
    QFETCH(bool, sale);
    sell({u"30"_s, u"40"_s});
    const int diez = db->addArticulo(u"999"_s, u"Chicle"_s, u"10"_s);
    const QStringList tillArgs = sale ? QStringList{u"sale"_s, QString::number(cliente), u"2026-03-07"_s,
                                                    QString::number(diez) + u":1"_s, QString::number(diez) + u":1"_s}
                                      : QStringList{u"pay"_s, QString::number(cliente), u"100"_s, dia.toString(Qt::ISODate)};

    QSqlDatabase other = db->otherConnection(u"heavier"_s);
    QSqlQuery query(other);
    QVERIFY(other.transaction());
    // More rows changed than the till will change: the server picks the till as the victim.
    for (int i = 0; i < 40; ++i) {
        QVERIFY(query.exec(u"INSERT INTO articulos (codigo, nombre, preciovta) VALUES ('x%1', 'Relleno', 1)"_s.arg(i)));
    }
    // No operation can write its key until this transaction ends.
    QVERIFY(query.exec(u"SELECT clave FROM operaciones FOR UPDATE"_s));

    std::unique_ptr<QProcess> till = startTill(tillArgs);
    QVERIFY(LockWaits::waitForWaiter(other, [&] { return till->state() == QProcess::NotRunning; }));
    // The till holds its customer's rows and waits to write its key; asking for those rows
    // closes the circle.
    QVERIFY(query.prepare(u"SELECT id FROM clientesxarticulos WHERE id_cliente=? FOR UPDATE"_s));
    query.addBindValue(cliente);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY(other.commit());

    QCOMPARE(finish(*till), sale ? u"guardada"_s : u"vuelto 30"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM operaciones"_s), u"1"_s);
    if (sale) {
        QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE id_articulo=?"_s, {diez}), u"2"_s);
        QCOMPARE(paymentDates(), QStringList({impago, impago, impago, impago}));
    } else {
        QCOMPARE(paymentDates(), QStringList({pagado, pagado}));
    }
}

void tst_variascajas::lostAnswerToCommitFindsTheSale()
{
    const int articulo = db->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    const QList<SaleLine> lines{{QString::number(articulo), u"1"_s}, {QString::number(articulo), u"3"_s}};
    const QString clave = Operacion::nuevaClave();
    {
        ScopedFault fault(Faults::loseCommitAnswer(*db));
        QCOMPARE(SaleSaver::save(QString::number(cliente), lines, dia, clave), SaleSaver::Guardada::TrasCorte);
    }
    QVERIFY(!Transaccion::enCurso());
    // Saving the same sale again stores nothing more.
    QCOMPARE(SaleSaver::save(QString::number(cliente), lines, dia, clave), SaleSaver::Guardada::TrasCorte);
    QCOMPARE(db->rows(u"SELECT CAST(cantidad AS CHAR) FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{u"1.000"_s}, {u"3.000"_s}}));
    // Another sale goes on as ever.
    QCOMPARE(SaleSaver::save(QString::number(cliente), lines, dia), SaleSaver::Guardada::Ahora);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s), u"4"_s);
}

void tst_variascajas::lostAnswerToCommitFindsThePayment()
{
    sell({u"30"_s, u"40"_s, u"10"_s});
    const QString clave = Operacion::nuevaClave();
    {
        ScopedFault fault(Faults::loseCommitAnswer(*db));
        const Pago::Resultado pago = Pago::registrar(QString::number(cliente), pesos("50"), dia, clave);
        QCOMPARE(pago.desenlace, Pago::Desenlace::PagadoTrasCorte);
        QCOMPARE(pago.vuelto.text(), u"20"_s);
    }
    QCOMPARE(paymentDates(), QStringList({pagado, impago, impago}));

    // The same payment pressed again settles nothing more and tells the same change.
    const Pago::Resultado otraVez = Pago::registrar(QString::number(cliente), pesos("50"), dia, clave);
    QCOMPARE(otraVez.desenlace, Pago::Desenlace::PagadoTrasCorte);
    QCOMPARE(otraVez.vuelto.text(), u"20"_s);
    QCOMPARE(paymentDates(), QStringList({pagado, impago, impago}));

    // Another amount under the same key is never taken for that payment: it is told apart, with
    // the earlier payment's change, and settles nothing.
    const Pago::Resultado otroMonto = Pago::registrar(QString::number(cliente), pesos("60"), dia, clave);
    QCOMPARE(otroMonto.desenlace, Pago::Desenlace::OtroPagoGuardado);
    QCOMPARE(otroMonto.vuelto.text(), u"20"_s);
    QCOMPARE(paymentDates(), QStringList({pagado, impago, impago}));
}

void tst_variascajas::saleChangedAfterAnUncheckedSaveIsNamed()
{
    const int articulo = db->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    const QList<SaleLine> asSent{{QString::number(articulo), u"1"_s}, {QString::number(articulo), u"3"_s}};
    const QString clave = Operacion::nuevaClave();
    // The first press was stored, though the till never learnt it.
    QCOMPARE(SaleSaver::save(QString::number(cliente), asSent, dia, clave), SaleSaver::Guardada::Ahora);

    // The operator changed the lines before pressing again: the same key stores nothing, and
    // says the stored sale is the earlier one, whichever way the lines changed.
    const QList<QList<SaleLine>> changes{
        {{QString::number(articulo), u"1"_s}},
        {{QString::number(articulo), u"1"_s}, {QString::number(articulo), u"2"_s}},
        {{QString::number(articulo), u"3"_s}, {QString::number(articulo), u"1"_s}},
        asSent + QList<SaleLine>{{QString::number(articulo), u"1"_s}},
    };
    for (const QList<SaleLine>& changed : changes)
        QCOMPARE(SaleSaver::save(QString::number(cliente), changed, dia, clave), SaleSaver::Guardada::AntesDeCambios);
    QCOMPARE(SaleSaver::save(QString::number(cliente), asSent, dia, clave), SaleSaver::Guardada::TrasCorte);
    QCOMPARE(db->rows(u"SELECT CAST(cantidad AS CHAR) FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{u"1.000"_s}, {u"3.000"_s}}));
}

void tst_variascajas::connectionLostBeforeCommitStoresNothing()
{
    sell({u"30"_s, u"40"_s});
    const int articulo = db->addArticulo(u"111"_s, u"Alfajor"_s, u"2.50"_s);
    const QList<SaleLine> lines{{QString::number(articulo), u"1"_s}};
    const QString claveVenta = Operacion::nuevaClave();
    const QString clavePago = Operacion::nuevaClave();

    for (const bool sale : {true, false}) {
        ScopedFault fault(Faults::dropBeforeCommit(*db));
        try {
            if (sale)
                SaleSaver::save(QString::number(cliente), lines, dia, claveVenta);
            else
                Pago::registrar(QString::number(cliente), pesos("100"), dia, clavePago);
            QFAIL("a lost connection was taken for success");
        } catch (const DbError& error) {
            QVERIFY2(error.connectionLost(), qPrintable(error.text()));
        }
        QVERIFY(!Transaccion::enCurso());
    }
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s), u"2"_s);
    QCOMPARE(paymentDates(), QStringList({impago, impago}));

    // Pressed again under the same keys, each is stored once.
    QCOMPARE(SaleSaver::save(QString::number(cliente), lines, dia, claveVenta), SaleSaver::Guardada::Ahora);
    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("100"), dia, clavePago).vuelto.text(), u"27.5"_s);
    QCOMPARE(paymentDates(), QStringList({pagado, pagado, pagado}));
}

void tst_variascajas::paymentAgainstAnotherList()
{
    const QList<int> ids = sell({u"30"_s, u"40"_s, u"10"_s});
    ItemsMostrados shown{{ids[0], ids[1], ids[2]}, {pesos("30"), pesos("40"), pesos("10")}};
    db->exec(u"UPDATE clientesxarticulos SET fechapago='2026-3-6' WHERE id=?"_s, {ids[0]});

    const Pago::Resultado pago = Pago::registrar(QString::number(cliente), pesos("50"), dia, Operacion::nuevaClave(), &shown);
    QCOMPARE(pago.desenlace, Pago::Desenlace::CuentaCambiada);
    QCOMPARE(paymentDates(), QStringList({u"2026-03-06"_s, impago, impago}));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM operaciones"_s), u"0"_s);

    // The same items, but one repriced on another till since they were listed: nothing is
    // settled at an amount the operator never saw.
    shown = {{ids[1], ids[2]}, {pesos("40"), pesos("10")}};
    db->exec(u"INSERT INTO preciosventa VALUES (?,45) ON DUPLICATE KEY UPDATE preciovta=45"_s, {ids[1]});
    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("50"), dia, Operacion::nuevaClave(), &shown).desenlace,
             Pago::Desenlace::CuentaCambiada);
    QCOMPARE(paymentDates(), QStringList({u"2026-03-06"_s, impago, impago}));

    shown = {{ids[1], ids[2]}, {pesos("45"), pesos("10")}};
    QCOMPARE(Pago::registrar(QString::number(cliente), pesos("55"), dia, Operacion::nuevaClave(), &shown).vuelto.text(), u"0"_s);
    QCOMPARE(paymentDates(), QStringList({u"2026-03-06"_s, pagado, pagado}));
}

void tst_variascajas::fingerprintCoversTheAmountsShown()
{
    const ItemsMostrados a{{1, 2}, {pesos("30"), pesos("40")}};
    const ItemsMostrados otherAmount{{1, 2}, {pesos("30"), pesos("41")}};
    const ItemsMostrados otherItems{{1, 3}, {pesos("30"), pesos("40")}};
    QCOMPARE(Pago::huella(pesos("70"), &a), Pago::huella(pesos("70"), &a));
    QVERIFY(Pago::huella(pesos("70"), &a) != Pago::huella(pesos("70"), &otherAmount));
    QVERIFY(Pago::huella(pesos("70"), &a) != Pago::huella(pesos("70"), &otherItems));
    QVERIFY(Pago::huella(pesos("70"), &a) != Pago::huella(pesos("71"), &a));
}

void tst_variascajas::olderDatabaseKeepsWorking()
{
    // The tables as a school's database of many years has them: MyISAM, latin1, DOUBLE
    // amounts, dates written without leading zeros, and no table of operation keys.
    db->exec(u"DROP TABLE clientesxarticulos, articulos, clientes, operaciones"_s);
    db->exec(u"CREATE TABLE clientes (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(60), "
             "telefono VARCHAR(30), saldo DOUBLE, credito DOUBLE, cargo VARCHAR(30)) ENGINE=MyISAM DEFAULT CHARSET=latin1"_s);
    db->exec(u"CREATE TABLE articulos (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, codigo VARCHAR(30), "
             "nombre VARCHAR(60), preciovta DOUBLE) ENGINE=MyISAM DEFAULT CHARSET=latin1"_s);
    db->exec(u"CREATE TABLE clientesxarticulos (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, id_cliente INT, "
             "id_articulo INT, fecha DATE, cantidad DOUBLE, fechapago DATE) ENGINE=MyISAM DEFAULT CHARSET=latin1"_s);
    db->exec(u"INSERT INTO clientes VALUES (NULL,'Muñoz Ñandú','',0.00,0.00,'Alumnos')"_s);
    const QString munoz = db->value(u"SELECT LAST_INSERT_ID()"_s);
    db->exec(u"INSERT INTO articulos VALUES (NULL,'1','Café',12.5), (NULL,'2','Té',0.1), (NULL,'3','Sándwich',30)"_s);
    db->exec(u"INSERT INTO clientesxarticulos VALUES (NULL,?,'3','2005-3-8','1','0000-00-00'), "
             "(NULL,?,'1','2005-3-9','2','0000-00-00'), (NULL,?,'2','2005-3-9','3','0000-00-00'), "
             "(NULL,?,'2','2005-3-1','1','2005-3-2')"_s,
             {munoz, munoz, munoz, munoz});

    // At start the key table is created, and the operator is told what the tables lack.
    const QString aviso = Schema::prepararBase(Module1::conexion().db());
    QVERIFY2(aviso.startsWith(u"Las tablas articulos, clientes, clientesxarticulos no admiten transacciones"_s),
             qPrintable(aviso));
    QVERIFY(aviso.contains(u"ENGINE=InnoDB"_s));
    QCOMPARE(db->value(u"SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME='operaciones'"_s),
             u"InnoDB"_s);
    QCOMPARE(Schema::prepararBase(Module1::conexion().db()), aviso);

    const SaleLineRecords::Lista lista = SaleLineRecords::lista(munoz);
    QCOMPARE(lista.ids.size(), 3);
    QCOMPARE(lista.debe, u"55.3"_s);

    // 30 + 25 fit in 55.3; and 0.3 more, exactly.
    QCOMPARE(Pago::registrar(munoz, pesos("55.3"), QDate(2005, 3, 10)).text(), u"0"_s);
    QCOMPARE(db->rows(u"SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{u"2005-03-10"_s}, {u"2005-03-10"_s}, {u"2005-03-10"_s}, {u"2005-03-02"_s}}));

    QCOMPARE(SaleSaver::save(munoz, {{u"1"_s, u"1"_s}, {u"2"_s, u"2"_s}}, QDate(2005, 3, 11)),
             SaleSaver::Guardada::Ahora);
    QCOMPARE(SaleLineRecords::lista(munoz).debe, u"12.7"_s);

    // Without locks, another till may settle an item between the read and the change: the
    // change then finds it paid, and the payment stops without settling it again.
    const QString primero = db->value(u"SELECT MIN(id) FROM clientesxarticulos WHERE fechapago='0000-00-00'"_s);
    ScopedFault fault([&](Sql::FaultPoint::Stage stage, const QString& statement) {
        if (stage == Sql::FaultPoint::Stage::AfterStatement && statement == SaleLineRecords::statement())
            db->exec(u"UPDATE clientesxarticulos SET fechapago='2005-3-11' WHERE id=?"_s, {primero});
    });
    QCOMPARE(Pago::registrar(munoz, pesos("100"), QDate(2005, 3, 12), Operacion::nuevaClave()).desenlace,
             Pago::Desenlace::CuentaCambiada);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago='2005-3-12'"_s), u"0"_s);
}

void tst_variascajas::startTellsOfTablesWithoutTransactions()
{
    MessageRecorder boxes;
    {
        // The usual database: nothing to tell.
        inicio menu;
        QVERIFY(menu.Form_Load());
        QVERIFY(boxes.calls().isEmpty());
    }

    // A database of an older install: one table still MyISAM, and no table of keys yet.
    db->exec(u"DROP TABLE operaciones"_s);
    db->exec(u"ALTER TABLE clientesxarticulos ENGINE=MyISAM"_s);
    inicio menu;
    QVERIFY(menu.Form_Load());
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(
                 u"La tabla clientesxarticulos no admite transacciones (MyISAM). Con varias cajas"_s),
             qPrintable(boxes.calls().first().text));
    QCOMPARE(boxes.calls().first().title, u"Tarquel"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                       "AND TABLE_NAME='operaciones'"_s),
             u"1"_s);
}

QTEST_MAIN(tst_variascajas)
#include "tst_variascajas.moc"
