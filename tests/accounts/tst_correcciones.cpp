// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/anulacion.h"
#include "store/deshacerpago.h"
#include "accounts/historial.h"
#include "store/pago.h"
#include "accounts/saldos.h"
#include "db/operacion.h"
#include "core/settings.h"
#include "db/sql.h"
#include "tests/support/faults.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/othertill.h"
#include "tests/support/reasonanswer.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/inputbox.h"
#include "toolkit/flexgrid.h"

#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ScreenDriver;

// Mistakes put right on the real screens: unpaid items annulled with a reason and kept whole,
// payments undone with a reason, each once at most, with another till racing them and with the
// answer to COMMIT lost.
class tst_correcciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test starts on a new TestDatabase. The till name set here is what the journal rows
    // record in their caja column, checked later as "Mostrador". The one customer's id is kept in
    // cliente.
    void init();
    void cleanup();

    void annulChosenItems_data();
    void annulChosenItems();
    void annulWantsAReason_data();
    void annulWantsAReason();
    void annulRefusesAnItemPaidMeanwhile();
    void annulFromTheKeyboard();
    void annulPartOfAnItem_data();
    void annulPartOfAnItem();
    void undoPayment();
    void undoRefused_data();
    void undoRefused();
    void paymentBeforeTheJournalCannotBeUndone();
    void annulRacesAPaymentOfAnotherTill();
    void undoRacesAnUndoOfAnotherTill();
    void lostAnswerToCommitNeverDoublesACorrection();
    void historyOpensFromTheAccount();

private:
    // Opens the customer's account screen and waits until it is active and settled before the test
    // drives it. The caller owns the returned screen.
    std::unique_ptr<saldos> abrirCuenta();
    std::unique_ptr<historial> abrirHistorial();
    QList<int> vender(const QStringList& precios);
    // Column 4 of the account grid holds each line's total, one text per row.
    QStringList totales(const saldos& screen) { return columnTexts(control<FlexGrid>(&screen, "Grid1"), 4); }
    QString debe(const saldos& screen) { return control<QLineEdit>(&screen, "debe")->text(); }
    // Types the amount into the account screen and presses the pay button.
    void pagar(saldos& screen, const QString& monto);
    // The row of the history that shows the journal's payment.
    int filaDelPago(const historial& screen, qint64 idPago);
    // The newest payment is taken as the journal's 'pago' row with the highest id.
    qint64 ultimoPago();

    std::unique_ptr<TestDatabase> db;
    int cliente = 0;
    // The fechapago text that marks a line as unpaid.
    const QString impago = u"0000-00-00"_s;
    // ISO text of today's date, in the same form the journal's dia column reads back.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
};

void tst_correcciones::init()
{
    db = std::make_unique<TestDatabase>();
    db->setSetting(u"caja/nombre"_s, u"Mostrador"_s);
    cliente = db->addCliente(u"Garcia Ana"_s);
}

void tst_correcciones::cleanup()
{
    // The fault point is cleared before the database goes, so a fault left set by a test that
    // stopped midway does not reach the next test.
    Sql::FaultPoint::set({});
    db.reset();
}

std::unique_ptr<saldos> tst_correcciones::abrirCuenta()
{
    auto screen = std::make_unique<saldos>(Customer{QString::number(cliente), u"Garcia Ana"_s});
    // A helper that returns a value cannot use QVERIFY, which returns void. A screen that never
    // becomes active only warns, and the test then fails on its own checks.
    if (!showActive(*screen))
        qWarning("the account screen did not become active");
    settle();
    return screen;
}

std::unique_ptr<historial> tst_correcciones::abrirHistorial()
{
    auto screen = std::make_unique<historial>(Customer{QString::number(cliente), u"Garcia Ana"_s});
    if (!showActive(*screen))
        qWarning("the history did not become active");
    settle();
    return screen;
}

// Adds one article per price, code c0, c1 and so on, named "Art " plus the price. It then adds one
// unpaid line of quantity 1 dated 2026-03-01 for the customer. The line ids come back in the order
// of the prices, and the tests treat ids[i] as the line in row i of the account grid.
QList<int> tst_correcciones::vender(const QStringList& precios)
{
    QList<int> ids;
    for (const QString& precio : precios) {
        const int articulo = db->addArticulo(u"c"_s + QString::number(ids.size()), u"Art "_s + precio, precio);
        ids << db->addLinea(cliente, articulo, u"2026-03-01"_s, u"1"_s);
    }
    return ids;
}

void tst_correcciones::pagar(saldos& screen, const QString& monto)
{
    auto* ingresar = control<QLineEdit>(&screen, "ingresar");
    // Clearing first keeps text left from an earlier payment from running into the new amount.
    ingresar->clear();
    QTest::keyClicks(ingresar, monto);
    press(&screen, "Command2");
}

int tst_correcciones::filaDelPago(const historial& screen, qint64 idPago)
{
    // Searches the rows the history has on view for the one whose idPago matches. It returns -1
    // when none does, which callers check before clicking.
    for (int row = 0; row < screen.enVista().size(); ++row) {
        if (screen.enVista()[row].idPago == idPago)
            return row;
    }
    return -1;
}

qint64 tst_correcciones::ultimoPago()
{
    // MAX(id) over the rows whose tipo is 'pago'.
    return db->value(u"SELECT MAX(id) FROM diario WHERE tipo='pago'"_s).toLongLong();
}

// Four lines of 30, 40, 10 and 5 fill rows 0 to 3. Marking row 1 alone annuls 40 and leaves
// 30+10+5=45 owed. Rows 1 to 3 annul 40+10+5=55 and leave 30. Rows 2 up to 0 annul 30+40+10=80 and
// leave 5.
void tst_correcciones::annulChosenItems_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");  // marked with Shift and a click
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("owed");
    QTest::addColumn<QString>("annulled");

    QTest::newRow("one item") << 1 << 1 << QStringList{u"30"_s, u"10"_s, u"5"_s} << u"45"_s << u"40"_s;
    QTest::newRow("several, marked downwards") << 1 << 3 << QStringList{u"30"_s} << u"30"_s << u"55"_s;
    QTest::newRow("several, marked upwards") << 2 << 0 << QStringList{u"5"_s} << u"5"_s << u"80"_s;
}

void tst_correcciones::annulChosenItems()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, left);
    QFETCH(QString, owed);
    QFETCH(QString, annulled);

    // Message boxes are recorded instead of shown. The reason prompt is answered with a fixed
    // text, and each prompt it received is kept.
    MessageRecorder boxes;
    ReasonAnswer reason(u"vendido a otro cliente"_s);
    const QList<int> ids = vender({u"30"_s, u"40"_s, u"10"_s, u"5"_s});
    auto screen = abrirCuenta();
    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    clickRow(grid, first);
    // A Shift-click on the last row extends the mark from the first row clicked, in either
    // direction.
    if (last != first)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(grid, last, 0));
    press(screen.get(), "Command5");

    // No message may appear. On failure the first one's text is printed.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.calls().value(0).text));
    QCOMPARE(reason.prompts().size(), 1);
    QVERIFY2(reason.prompts().first().contains(u"($ "_s + annulled + u")?"_s), qPrintable(reason.prompts().first()));
    QCOMPARE(totales(*screen), left);
    QCOMPARE(debe(*screen), owed);

    // The lines are kept whole, with the journal's entry, its reason, till and account.
    const int count = std::abs(last - first) + 1;
    // count is the number of rows marked, inclusive: from 2 up to 0 it is 3. Those lines leave
    // clientesxarticulos, and 4-count stay.
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s).toInt(), 4 - count);
    // One journal row stands for the whole annulment, however many lines it took. usuario<>''
    // reads back as 1 when a user was recorded.
    const QList<QStringList> entry = db->rows(u"SELECT id,tipo,CAST(importe AS CHAR),motivo,caja,usuario<>'',dia FROM diario"_s);
    QCOMPARE(entry.size(), 1);
    QCOMPARE(entry[0][1], u"anulacion"_s);
    // CAST gives the column's fixed decimals, as the vuelto's "20.00" shows. The amount is
    // therefore read through Money before it is compared with the screen's text.
    QCOMPARE(Money::fromText(entry[0][2])->text(), annulled);
    QCOMPARE(entry[0][3], u"vendido a otro cliente"_s);
    QCOMPARE(entry[0][4], u"Mostrador"_s);
    QCOMPARE(entry[0][5], u"1"_s);
    QCOMPARE(entry[0][6], hoy);
    // Each annulled line keeps its own id, customer, date, quantity 1.000 and unpaid fechapago in
    // anulados, plus the id of the journal row it belongs to. Ordered by id, they match ids from
    // the lower marked row on.
    const QList<QStringList> kept = db->rows(
        u"SELECT id,id_cliente,CAST(fecha AS CHAR),CAST(cantidad AS CHAR),CAST(fechapago AS CHAR),id_diario FROM anulados ORDER BY id"_s);
    QCOMPARE(kept.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(kept[i][0].toInt(), ids[std::min(first, last) + i]);
        QCOMPARE(kept[i][1].toInt(), cliente);
        QCOMPARE(kept[i][2], u"2026-03-01"_s);
        QCOMPARE(kept[i][3], u"1.000"_s);
        QCOMPARE(kept[i][4], impago);
        QCOMPARE(kept[i][5], entry[0][0]);
    }
    // The journal row also lists one diarioitems row per annulled line.
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diarioitems WHERE id_diario=?"_s, {entry[0][0]}).toInt(), count);
}

// A cancelled question annuls nothing and shows no message. An answer of spaces only shows one
// message and also annuls nothing.
void tst_correcciones::annulWantsAReason_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("boxes");
    QTest::newRow("cancelled") << true << QString() << 0;
    QTest::newRow("blank") << false << u"   "_s << 1;
}

void tst_correcciones::annulWantsAReason()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, answer);
    QFETCH(int, boxes);
    MessageRecorder recorder;
    ReasonAnswer reason(cancelled ? std::nullopt : std::optional<QString>(answer));
    vender({u"30"_s, u"40"_s});
    auto screen = abrirCuenta();
    // No row is clicked, so the question is about the first item, Art 30. Its date is shown as
    // 01/03/2026.
    press(screen.get(), "Command5");
    QCOMPARE(reason.prompts().size(), 1);
    QVERIFY2(reason.prompts().first().startsWith(u"¿Anular Art 30 del 01/03/2026 ($ 30)?"_s),
             qPrintable(reason.prompts().first()));
    QCOMPARE(recorder.calls().size(), boxes);
    // After a refused reason, the grid, the annulled lines and the journal all stay as they were.
    QCOMPARE(totales(*screen), QStringList({u"30"_s, u"40"_s}));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM anulados"_s), u"0"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario"_s), u"0"_s);
}

void tst_correcciones::annulRefusesAnItemPaidMeanwhile()
{
    MessageRecorder boxes;
    ReasonAnswer reason(u"escaneado dos veces"_s);
    const QList<int> ids = vender({u"30"_s, u"40"_s});
    auto screen = abrirCuenta();
    // Another till settles the first item while the operator looks at the list.
    QCOMPARE(Pago::registrar(QString::number(cliente), Money::fromText(u"30").value(), QDate::currentDate()).text(), u"0"_s);
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), 0);
    press(screen.get(), "Command5");

    // The annulment is refused with one message. Both lines remain in clientesxarticulos, the paid
    // one included, and no annulment reaches the journal.
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(u"Algún artículo elegido ya no está impago"_s),
             qPrintable(boxes.calls().first().text));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM anulados"_s), u"0"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos"_s), u"2"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario WHERE tipo='anulacion'"_s), u"0"_s);
    // The list shows the account as it is now.
    QCOMPARE(totales(*screen), QStringList({u"40"_s}));
    Q_UNUSED(ids);
}

// Shift+Down from row 0 marks rows 0 and 1, and F7 starts the same annulment as the button. It
// takes 30 and 40 and leaves 10.
void tst_correcciones::annulFromTheKeyboard()
{
    MessageRecorder boxes;
    ReasonAnswer reason(u"cliente equivocado"_s);
    vender({u"30"_s, u"40"_s, u"10"_s});
    auto screen = abrirCuenta();
    auto* grid = control<FlexGrid>(screen.get(), "Grid1");
    grid->setFocus();
    clickRow(grid, 0);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(screen.get(), Qt::Key_F7);
    QCOMPARE(reason.prompts().size(), 1);
    QCOMPARE(totales(*screen), QStringList({u"10"_s}));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM anulados"_s), u"2"_s);
}

void tst_correcciones::undoPayment()
{
    MessageRecorder boxes;
    vender({u"30"_s, u"40"_s, u"10"_s});
    {
        // 50 settles the 30 but not 30+40=70, so 20 comes back as change. The screen is closed at
        // the end of the block, before the history opens.
        auto cuenta = abrirCuenta();
        pagar(*cuenta, u"50"_s);
        QCOMPARE(control<QLineEdit>(cuenta.get(), "Favor")->text(), u"20"_s);
    }
    const qint64 pago = ultimoPago();
    // The journal keeps the change given with the payment.
    QCOMPARE(db->value(u"SELECT CAST(vuelto AS CHAR) FROM diario WHERE id=?"_s, {pago}), u"20.00"_s);

    ReasonAnswer reason(u"cobrado a la cuenta equivocada"_s);
    auto screen = abrirHistorial();
    const int row = filaDelPago(*screen, pago);
    QVERIFY(row >= 0);
    // Column 5 of the payment's row in the history shows that change.
    QCOMPARE(rowTexts(control<FlexGrid>(screen.get(), "Grid1"), row).value(5), u"Vuelto $ 20"_s);
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), row);
    press(screen.get(), "Command1");

    // The customer is told to get back the 30 the payment kept, not the 50 handed over, since the
    // 20 was already given back.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text,
             u"Pago deshecho. Ese pago cobró $ 30 y dio $ 20 de vuelto: devuelva $ 30 al cliente."_s);
    // Undoing puts every line the payment settled back to unpaid. Here that is the 30, along with
    // the 40 and 10 it never settled.
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago='0000-00-00'"_s), u"3"_s);
    // The reverso row points to the payment through id_origen. It repeats the payment's amount and
    // change and adds the reason and the till.
    const QList<QStringList> reverso =
        db->rows(u"SELECT id_origen,CAST(importe AS CHAR),CAST(vuelto AS CHAR),motivo,caja FROM diario WHERE tipo='reverso'"_s);
    QCOMPARE(reverso.size(), 1);
    QCOMPARE(reverso[0][0].toLongLong(), pago);
    QCOMPARE(Money::fromText(reverso[0][1])->text(), u"30"_s);
    QCOMPARE(reverso[0][2], u"20.00"_s);
    QCOMPARE(reverso[0][3], u"cobrado a la cuenta equivocada"_s);
    QCOMPARE(reverso[0][4], u"Mostrador"_s);
    // The history says so at once.
    const int after = filaDelPago(*screen, pago);
    QCOMPARE(rowTexts(control<FlexGrid>(screen.get(), "Grid1"), after).value(5),
             u"Vuelto $ 20, deshecho el "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s));

    // The account owes it all again.
    auto cuenta = abrirCuenta();
    // A newly opened account owes 30+40+10=80 again.
    QCOMPARE(debe(*cuenta), u"80"_s);
}

// Three things that can happen after the history was read and that make the undo impossible, each
// with the message the operator must get.
void tst_correcciones::undoRefused_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("undone already") << u"undo"_s << u"Ese pago ya fue deshecho (en esta u otra caja). No se hizo nada."_s;
    QTest::newRow("item settled again")
        << u"settle again"_s
        << u"Ese pago no se puede deshacer: alguno de sus artículos fue cobrado de nuevo o anulado después. No se hizo nada."_s;
    QTest::newRow("item annulled")
        << u"annul"_s
        << u"Ese pago no se puede deshacer: alguno de sus artículos fue cobrado de nuevo o anulado después. No se hizo nada."_s;
}

void tst_correcciones::undoRefused()
{
    QFETCH(QString, after);
    QFETCH(QString, message);
    MessageRecorder boxes;
    ReasonAnswer reason(u"error de caja"_s);
    const QList<int> ids = vender({u"30"_s, u"40"_s});
    // 30 on 2026-03-07 settles the first line, ids[0], and leaves the 40 owed.
    Pago::registrar(QString::number(cliente), Money::fromText(u"30").value(), QDate(2026, 3, 7));
    const qint64 pago = ultimoPago();
    auto screen = abrirHistorial();
    const int row = filaDelPago(*screen, pago);
    QVERIFY(row >= 0);

    // What happened since the history was read, here or at another till.
    if (after == u"undo"_s) {
        // The undo runs straight through DeshacerPago with a till name, a later day and a new key
        // from Operacion::nuevaClave. It must report Deshecho.
        QCOMPARE(DeshacerPago::deshacer(pago, u"otra caja"_s, QDate(2026, 3, 8), Operacion::nuevaClave()).desenlace,
                 DeshacerPago::Desenlace::Deshecho);
    } else {
        // Put back unpaid behind the program's back, then settled again or annulled.
        db->exec(u"UPDATE clientesxarticulos SET fechapago='0000-00-00' WHERE id=?"_s, {ids[0]});
        if (after == u"settle again"_s)
            Pago::registrar(QString::number(cliente), Money::fromText(u"30").value(), QDate(2026, 3, 8));
        else
            QCOMPARE(Anulacion::anular(QString::number(cliente), {ids[0]}, u"otra caja"_s, QDate(2026, 3, 8),
                                       Operacion::nuevaClave())
                         .desenlace,
                     Anulacion::Desenlace::Anulado);
    }
    // The journal count and every line's fechapago are taken before the press, so the checks after
    // it prove the refusal wrote and changed nothing.
    const QString before = db->value(u"SELECT COUNT(*) FROM diario"_s);
    const QList<QStringList> lines = db->rows(u"SELECT id,CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s);

    clickRow(control<FlexGrid>(screen.get(), "Grid1"), row);
    press(screen.get(), "Command1");
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, message);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario"_s), before);
    QCOMPARE(db->rows(u"SELECT id,CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s), lines);
}

// The line was sold on 2024-05-02 and paid on 2024-05-03, with no journal payment standing for it.
void tst_correcciones::paymentBeforeTheJournalCannotBeUndone()
{
    MessageRecorder boxes;
    ReasonAnswer reason(u"error"_s);
    const int articulo = db->addArticulo(u"1"_s, u"Café"_s, u"12.5"_s);
    db->addLinea(cliente, articulo, u"2024-05-02"_s, u"2"_s, u"2024-05-03"_s);
    auto screen = abrirHistorial();
    const QList<QStringList> rows = gridTexts(control<FlexGrid>(screen.get(), "Grid1"));
    // The history shows the line and, below it, a payment row of 1 item for 2 × 12.5 = 25, marked
    // as earlier than the journal.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1], QStringList({u"03/05/2024"_s, u"Pago: 1 artículo"_s, QString(), QString(), u"25"_s,
                                   u"Anterior al registro"_s}));
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), 1);
    press(screen.get(), "Command1");
    // The refusal comes before any reason is asked, and the line stays paid on its old date.
    QCOMPARE(reason.prompts().size(), 0);
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, u"Ese pago se hizo antes de que el programa llevara el registro de operaciones: "
                                         "no se puede deshacer."_s);
    QCOMPARE(db->value(u"SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos"_s), u"2024-05-03"_s);
}

// The other till holds the customer's items in a payment not yet committed: the annulment
// waits for it, then finds the item paid and annuls nothing.
void tst_correcciones::annulRacesAPaymentOfAnotherTill()
{
    // The other till's "vuelto 0" shows its payment of 30 went through with no change. The
    // annulment here found the item paid and took nothing.
    MessageRecorder boxes;
    ReasonAnswer reason(u"cliente equivocado"_s);
    vender({u"30"_s, u"40"_s});
    auto screen = abrirCuenta();
    auto till = OtherTill::start({u"pay"_s, QString::number(cliente), u"30"_s, hoy, u"--hold"_s});
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), 0);
    press(screen.get(), "Command5");
    QCOMPARE(OtherTill::finish(*till), u"vuelto 0"_s);

    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(u"Algún artículo elegido ya no está impago"_s),
             qPrintable(boxes.calls().first().text));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM anulados"_s), u"0"_s);
    // The first line is paid today by the other till, and the second is still unpaid.
    QCOMPARE(db->rows(u"SELECT CAST(fechapago AS CHAR) FROM clientesxarticulos ORDER BY id"_s),
             QList<QStringList>({{hoy}, {impago}}));
    QCOMPARE(totales(*screen), QStringList({u"40"_s}));
}

// Two tills undo the same payment at once: the second waits for the first and is refused.
void tst_correcciones::undoRacesAnUndoOfAnotherTill()
{
    // The payment of 70 settles both lines. The other till undoes it dated 2026-03-08 and holds,
    // and this screen's undo comes second.
    MessageRecorder boxes;
    ReasonAnswer reason(u"error de caja"_s);
    vender({u"30"_s, u"40"_s});
    Pago::registrar(QString::number(cliente), Money::fromText(u"70").value(), QDate(2026, 3, 7));
    const qint64 pago = ultimoPago();
    auto screen = abrirHistorial();
    auto till = OtherTill::start({u"undo"_s, QString::number(pago), u"2026-03-08"_s, u"--hold"_s});
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), filaDelPago(*screen, pago));
    press(screen.get(), "Command1");
    QCOMPARE(OtherTill::finish(*till), u"deshecho"_s);

    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, u"Ese pago ya fue deshecho (en esta u otra caja). No se hizo nada."_s);
    // Only one reverso exists, and both lines are unpaid once, not worse.
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario WHERE tipo='reverso'"_s), u"1"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago='0000-00-00'"_s), u"2"_s);
}

void tst_correcciones::lostAnswerToCommitNeverDoublesACorrection()
{
    MessageRecorder boxes;
    ReasonAnswer reason(u"escaneado dos veces"_s);
    vender({u"30"_s, u"40"_s, u"10"_s});
    // 30 settles the first line, so the account shows 40 and 10, and the payment is there to be
    // undone later.
    Pago::registrar(QString::number(cliente), Money::fromText(u"30").value(), QDate(2026, 3, 7));
    auto cuenta = abrirCuenta();
    QCOMPARE(totales(*cuenta), QStringList({u"40"_s, u"10"_s}));
    {
        // The fault lasts only for this block. The annulment of the 10 in row 1 is committed, but
        // its answer is lost. The screen must still say the annulment was recorded, and write it
        // only once.
        ScopedFault fault(Faults::loseCommitAnswer(*db));
        clickRow(control<FlexGrid>(cuenta.get(), "Grid1"), 1);
        press(cuenta.get(), "Command5");
    }
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, u"Se cortó la conexión con el servidor, pero la anulación quedó registrada."_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM anulados"_s), u"1"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario WHERE tipo='anulacion'"_s), u"1"_s);
    QCOMPARE(totales(*cuenta), QStringList({u"40"_s}));

    boxes.clear();
    const qint64 pago = ultimoPago();
    auto screen = abrirHistorial();
    {
        // The same lost answer during the undo. The message still gives the amount to return, and
        // one reverso is written.
        ScopedFault fault(Faults::loseCommitAnswer(*db));
        clickRow(control<FlexGrid>(screen.get(), "Grid1"), filaDelPago(*screen, pago));
        press(screen.get(), "Command1");
    }
    QCOMPARE(boxes.calls().size(), 1);
    QVERIFY2(boxes.calls().first().text.startsWith(u"Se cortó la conexión con el servidor, pero el pago quedó deshecho. "
                                                   "Ese pago cobró $ 30"_s),
             qPrintable(boxes.calls().first().text));
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario WHERE tipo='reverso'"_s), u"1"_s);

    // Pressed again, the same payment is refused, never undone twice.
    boxes.clear();
    // A second press on the same payment is refused as already undone, so the lost answer did not
    // leave a way to undo it twice.
    clickRow(control<FlexGrid>(screen.get(), "Grid1"), filaDelPago(*screen, pago));
    press(screen.get(), "Command1");
    QCOMPARE(boxes.calls().first().text, u"Ese pago ya fue deshecho (en esta u otra caja). No se hizo nada."_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM diario WHERE tipo='reverso'"_s), u"1"_s);
}

void tst_correcciones::historyOpensFromTheAccount()
{
    MessageRecorder boxes;
    ReasonAnswer reason(u"error de caja"_s);
    vender({u"30"_s, u"40"_s});
    Pago::registrar(QString::number(cliente), Money::fromText(u"30").value(), QDate(2026, 3, 7));
    auto cuenta = abrirCuenta();
    QCOMPARE(debe(*cuenta), u"40"_s);

    // F8 opens the history over the account; a payment undone there is owed again on return.
    QStringList seen;
    // The zero-delay timer runs once the event loop turns. That lets this lambda drive the history
    // that F8 opens: it reads the list, undoes the latest payment, then presses Command4. If no
    // history is open, it does nothing.
    QTimer::singleShot(0, this, [&] {
        auto* screen = qobject_cast<historial*>(cuenta->historialAbierto());
        if (!screen)
            return;
        if (!QTest::qWaitForWindowExposed(screen))
            qWarning("the history was not shown");
        seen = columnTexts(control<FlexGrid>(screen, "Grid1"), 1);
        clickRow(control<FlexGrid>(screen, "Grid1"), filaDelPago(*screen, ultimoPago()));
        press(screen, "Command1");
        press(screen, "Command4");
    });
    QTest::keyClick(cuenta.get(), Qt::Key_F8);
    // The history lists the two items, indented, then the payment row of one item.
    QCOMPARE(seen, QStringList({u"   Art 30"_s, u"   Art 40"_s, u"Pago: 1 artículo"_s}));
    // Once Command4 has been pressed, the account no longer has the history open. The 30 undone
    // there is owed again: 40+30=70.
    QVERIFY(!cuenta->historialAbierto());
    QCOMPARE(debe(*cuenta), u"70"_s);
}

// 3 muffins at 2.50, 2 annulled: 1 stays owed, and 2×2.50=5 is annulled. 1.5 kg at 3.33 with "0,7"
// typed (a comma accepted): 0.8 stays, and 0.7×3.33=2.331 is kept exact, not rounded to cents.
// 0.001 of 2 at 0.01 comes to 0.00001. A blank answer or the whole 3 takes all of it, 7.5. 5 is
// refused once, then 1. "1 1", "0x1" and "0" are each refused, three messages, before 1.
void tst_correcciones::annulPartOfAnItem_data()
{
    QTest::addColumn<QString>("cantidad");   // of the one item sold
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QStringList>("answers");  // to each question, in turn; the reason last
    QTest::addColumn<int>("refusals");         // messages before the reason is asked
    QTest::addColumn<QString>("left");         // the item's quantity still owed; empty: none
    QTest::addColumn<QString>("annulled");     // the quantity the annulment took
    QTest::addColumn<QString>("importe");      // what that part came to

    QTest::newRow("2 of the 3 muffins") << u"3"_s << u"2.50"_s << QStringList{u"2"_s, u"motivo"_s} << 0 << u"1"_s
                                        << u"2"_s << u"5"_s;
    QTest::newRow("0,7 of 1.5 kg, exact") << u"1.5"_s << u"3.33"_s << QStringList{u"0,7"_s, u"motivo"_s} << 0
                                          << u"0.8"_s << u"0.7"_s << u"2.331"_s;
    QTest::newRow("a thousandth of a kilo") << u"2"_s << u"0.01"_s << QStringList{u"0.001"_s, u"motivo"_s} << 0
                                            << u"1.999"_s << u"0.001"_s << u"0.00001"_s;
    QTest::newRow("nothing typed: all of it") << u"3"_s << u"2.50"_s << QStringList{QString(), u"motivo"_s} << 0
                                              << QString() << u"3"_s << u"7.5"_s;
    QTest::newRow("the whole quantity") << u"3"_s << u"2.50"_s << QStringList{u"3"_s, u"motivo"_s} << 0 << QString()
                                        << u"3"_s << u"7.5"_s;
    QTest::newRow("more than there is, then 1")
        << u"3"_s << u"2.50"_s << QStringList{u"5"_s, u"1"_s, u"motivo"_s} << 1 << u"2"_s << u"1"_s << u"2.5"_s;
    QTest::newRow("not understood, then 1")
        << u"3"_s << u"2.50"_s << QStringList{u"1 1"_s, u"0x1"_s, u"0"_s, u"1"_s, u"motivo"_s} << 3 << u"2"_s
        << u"1"_s << u"2.5"_s;
}

// Part of an item's quantity leaves the account as an annulled line of its own, with the
// quantity it took and its exact share; the item stays owed for the rest, and the two parts
// come to what the item came to.
void tst_correcciones::annulPartOfAnItem()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QStringList, answers);
    QFETCH(int, refusals);
    QFETCH(QString, left);
    QFETCH(QString, annulled);
    QFETCH(QString, importe);

    MessageRecorder boxes;
    QStringList prompts;
    // Every question is recorded and answered with the next answer in turn. Once the answers run
    // out it returns nullopt, as a cancelled box would.
    InputBox::setAnswerer([&](const QString& prompt) -> std::optional<QString> {
        prompts << prompt;
        return answers.isEmpty() ? std::nullopt : std::optional<QString>(answers.takeFirst());
    });
    const int articulo = db->addArticulo(u"777"_s, u"Muffin"_s, precio);
    const int item = db->addLinea(cliente, articulo, u"2026-03-01"_s, cantidad);
    // What the whole item came to, price × quantity, e.g. 2.50 × 3 = 7.5. The owed part plus the
    // annulled part must add up to it.
    const Money whole = Money::product(*Money::fromText(precio), *Money::fromText(cantidad));
    auto screen = abrirCuenta();
    press(screen.get(), "Command5");
    // The answerer is set back to empty so no later code gets these answers.
    InputBox::setAnswerer({});

    // Every answer was asked for, so the questions came in the expected number: the quantity
    // question, repeated once per refusal, then the reason.
    QVERIFY2(answers.isEmpty(), qPrintable(answers.join(u'|')));
    // The first question gives the quantity there is, and the last, the reason, carries what the
    // annulled part came to.
    QVERIFY2(prompts.first().startsWith(u"¿Cuántos de Muffin anular? Hay "_s + Money::fromText(cantidad)->text()),
             qPrintable(prompts.first()));
    QCOMPARE(boxes.calls().size(), refusals);
    QVERIFY2(prompts.last().contains(u"($ "_s + importe + u")?"_s), qPrintable(prompts.last()));

    // What stays owed.
    const QList<QStringList> owed = db->rows(u"SELECT id,CAST(cantidad AS CHAR) FROM clientesxarticulos"_s);
    // An empty left means the whole item went: no owed line and an empty grid. Otherwise the same
    // line stays with the rest. Its amount owed is price × rest, e.g. 2.50 × 1 = 2.5, and 2.5 + 5
    // = 7.5.
    if (left.isEmpty()) {
        QVERIFY(owed.isEmpty());
        QCOMPARE(totales(*screen), QStringList());
    } else {
        QCOMPARE(owed.size(), 1);
        QCOMPARE(owed[0][0].toInt(), item);
        QCOMPARE(Money::fromText(owed[0][1])->text(), left);
        const Money rest = Money::product(*Money::fromText(precio), *Money::fromText(left));
        QCOMPARE(debe(*screen), rest.text());
        QCOMPARE((rest + *Money::fromText(importe)).text(), whole.text());
    }

    // The annulment took that quantity, and the journal says what it came to.
    const QList<QStringList> kept =
        db->rows(u"SELECT id,CAST(cantidad AS CHAR),id_articulo,CAST(fecha AS CHAR),id_diario FROM anulados"_s);
    // Exactly one annulled line holds the quantity taken, with the item's article and date of
    // sale.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(Money::fromText(kept[0][1])->text(), annulled);
    QCOMPARE(kept[0][2].toInt(), articulo);
    QCOMPARE(kept[0][3], u"2026-03-01"_s);
    // Only when the whole item went does the annulled line keep the item's own id.
    if (left.isEmpty())
        QCOMPARE(kept[0][0].toInt(), item);
    // The journal row's id is the one the annulled line points to, and its amount is the annulled
    // part's exact share.
    const QList<QStringList> entry =
        db->rows(u"SELECT id,tipo,CAST(importe AS CHAR),motivo FROM diario WHERE tipo='anulacion'"_s);
    QCOMPARE(entry.size(), 1);
    QCOMPARE(entry[0][0], kept[0][4]);
    QCOMPARE(Money::fromText(entry[0][2])->text(), importe);
    QCOMPARE(entry[0][3], u"motivo"_s);
    // The journal lists a single item, the annulled line's id, with that same amount.
    const QList<QStringList> items =
        db->rows(u"SELECT id_item,CAST(importe AS CHAR) FROM diarioitems WHERE id_diario=?"_s, {entry[0][0]});
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0][0], kept[0][0]);
    QCOMPARE(Money::fromText(items[0][1])->text(), importe);
}

QTEST_MAIN(tst_correcciones)
#include "tst_correcciones.moc"
