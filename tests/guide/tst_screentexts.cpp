// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/historial.h"
#include "accounts/saldos.h"
#include "catalogue/importdialog.h"
#include "core/money.h"
#include "db/operacion.h"
#include "exchange/articleimport.h"
#include "exchange/csvreader.h"
#include "exchange/customerimport.h"
#include "sales/ventas.h"
#include "store/deshacerpago.h"
#include "store/pago.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/reasonanswer.h"
#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"
#include "toolkit/flexgrid.h"
#include "toolkit/flexgriddelegate.h"
#include "toolkit/form.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

using namespace ScreenDriver;
using namespace Qt::StringLiterals;

// What the operator reads on the screens is whole and current: long names and reasons, the
// import preview's columns, the history's own title, and the change once its payment is undone.
class tst_screentexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void customerNameShowsWhole_data();
    void customerNameShowsWhole();
    void historyShowsWholeReasonsOnHover_data();
    void historyShowsWholeReasonsOnHover();
    void importPreviewColumnsFitTheirContents_data();
    void importPreviewColumnsFitTheirContents();
    void historyHasItsOwnTitle();
    void changeIsClearedWhenItsPaymentIsUndone();

private:
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<MessageRecorder> boxes_;
};

void tst_screentexts::init()
{
    boxes_ = std::make_unique<MessageRecorder>();
    db_ = std::make_unique<TestDatabase>();
    db_->setSetting(u"caja/nombre"_s, u"Mostrador"_s);
}

void tst_screentexts::cleanup()
{
    db_.reset();
    boxes_.reset();
}

void tst_screentexts::customerNameShowsWhole_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("name");
    const QStringList names{u"Paz, Ana"_s, u"Fernández de la Fuente Goicoechea, María"_s,
                            u"Fernández de la Fuente Goicoechea, María de los Ángeles Inmaculada"_s,
                            u"Wolfeschlegelsteinhausenbergerdorff Wolfeschlegelsteinhausenbergerdorff, Hubert Blaine"_s};
    for (const char* screen : {"ventas", "saldos", "historial"}) {
        for (qsizetype i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(u"%1, name %2"_s.arg(QLatin1String(screen)).arg(i + 1)))
                << QString::fromLatin1(screen) << names.at(i);
    }
}

// The customer's name over the sale, the account and the history: the given name at the end of
// a long compound name is in view, in a smaller font or on a second line, never cut; what even
// two lines cannot hold is whole on hover.
void tst_screentexts::customerNameShowsWhole()
{
    QFETCH(QString, screen);
    QFETCH(QString, name);
    const Customer customer{QString::number(db_->addCliente(name)), name};
    std::unique_ptr<Form> form;
    if (screen == u"ventas"_s)
        form = std::make_unique<ventas>(customer);
    else if (screen == u"saldos"_s)
        form = std::make_unique<saldos>(customer);
    else
        form = std::make_unique<historial>(customer);
    QVERIFY(showActive(*form));
    auto* label = control<QLabel>(form.get(), "Label1");
    QCOMPARE(label->text(), name);
    const QRect room = label->contentsRect();
    const QFontMetrics metrics(label->font());
    const QRect needed = label->wordWrap()
                             ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, name)
                             : QRect(0, 0, metrics.horizontalAdvance(name), metrics.height());
    const bool fits = needed.width() <= room.width() && needed.height() <= room.height();
    QVERIFY2(fits || label->toolTip() == name, qPrintable(name));
    // A short name keeps the screen's own size; a longer one is never larger.
    if (name == u"Paz, Ana"_s)
        QVERIFY(!label->wordWrap() && label->font().pointSizeF() >= 20);
    QVERIFY(label->font().pointSizeF() >= 20.25 * 0.6 - 0.01);
    if (!name.startsWith(u"Wolfe"_s))
        QVERIFY2(fits, qPrintable(name));
}

void tst_screentexts::historyShowsWholeReasonsOnHover_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << u"Error"_s << false;
    QTest::newRow("long") << u"Pago cobrado dos veces: la madre pagó por transferencia el mismo día"_s << true;
    QTest::newRow("longest") << QString(255, u'x') << true;
}

// An undone payment's reason in the history: a text too long for its column shows whole when
// the mouse rests on it; one that fits shows no tip.
void tst_screentexts::historyShowsWholeReasonsOnHover()
{
    QFETCH(QString, reason);
    QFETCH(bool, cut);
    const int ana = db_->addCliente(u"Garcia, Ana"_s);
    const int jugo = db_->addArticulo(u"1"_s, u"Jugo"_s, u"1.75"_s);
    db_->addLinea(ana, jugo, u"2026-03-02"_s, u"1"_s);
    Pago::registrar(QString::number(ana), Money::fromText(u"5"_s).value(), QDate(2026, 3, 3));
    const qint64 pago = db_->value(u"SELECT MAX(id) FROM diario WHERE tipo='pago'"_s).toLongLong();
    QCOMPARE(DeshacerPago::deshacer(pago, reason, QDate(2026, 3, 4), Operacion::nuevaClave()).desenlace,
             DeshacerPago::Desenlace::Deshecho);

    historial screen(Customer{QString::number(ana), u"Garcia, Ana"_s});
    QVERIFY(showActive(screen));
    settle();
    auto* grid = control<FlexGrid>(&screen, "Grid1");
    const QString whole = u"Pago del 03/03/2026 deshecho: "_s + reason;
    int row = -1;
    for (int r = 0; r < screen.enVista().size(); ++r) {
        if (screen.enVista()[r].detalle == whole)
            row = r;
    }
    QVERIFY2(row >= 0, qPrintable(columnTexts(grid, 1).join(u" | "_s)));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint at = cellCentre(grid, row, 1);
    QHelpEvent hover(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid->viewport(), &hover);
    if (cut) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
    // The rule the tip follows is the one the cell is drawn by.
    QCOMPARE(FlexGridDelegate::cutText(whole, grid->font(), grid->columnWidth(1)).isEmpty(), !cut);
}

void tst_screentexts::importPreviewColumnsFitTheirContents_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("customers");
    QTest::newRow("customers") << QByteArray("Apellido y Nombre;Teléfono;Curso\n"
                                             "Fernández de la Fuente, María de los Ángeles;(011) 4555-1234;3° A\n")
                               << true;
    QTest::newRow("articles") << QByteArray("Código;Descripción;Precio\n7790001000012;Alfajor triple de chocolate "
                                            "blanco;2,50\n")
                              << false;
}

// Each column of the import preview is as wide as its longest value (up to 60 letters), so the
// operator reads the file's values whole before importing them.
void tst_screentexts::importPreviewColumnsFitTheirContents()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, customers);
    const CsvContent content = CsvReader::read(file);
    CustomerImport customerJob;
    ArticleImport articleJob;
    ImportJob& job = customers ? static_cast<ImportJob&>(customerJob) : static_cast<ImportJob&>(articleJob);
    ImportDialog dialog(job, content, u"archivo.csv"_s,
                        customers ? ImportDialog::Choice::GroupForAll : ImportDialog::Choice::UpdatePresent,
                        {u"Alumnos"_s});
    QVERIFY(showActive(dialog));
    auto* view = control<QTableView>(&dialog, "vista");
    const QFontMetrics metrics(view->font());
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QString value = view->model()->index(r, c).data().toString();
            const int wanted = std::min(metrics.horizontalAdvance(value), 60 * metrics.averageCharWidth());
            QVERIFY2(view->columnWidth(c) >= wanted, qPrintable(value));
            // The tip shows any value whole.
            QCOMPARE(view->model()->index(r, c).data(Qt::ToolTipRole).toString(), value);
        }
    }
    // And the dialog is wide enough to show every column.
    QVERIFY(view->horizontalHeader()->length() <= view->viewport()->width());
}

// The history's picture names the history, not the account: the band at the top right, where
// each screen's picture carries its name, is the history's own picture's.
void tst_screentexts::historyHasItsOwnTitle()
{
    const int ana = db_->addCliente(u"Garcia, Ana"_s);
    historial history(Customer{QString::number(ana), u"Garcia, Ana"_s});
    QVERIFY(showActive(history));
    const QRect band(640, 10, 150, 45);
    const QImage shown = history.grab(band).toImage().convertToFormat(QImage::Format_RGB32);
    auto largestDifference = [&](const QString& picture) {
        const QImage expected = QImage(picture).copy(band).convertToFormat(QImage::Format_RGB32);
        int largest = 0;
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            }
        }
        return largest;
    };
    QVERIFY(largestDifference(u":/pictures/historial.jpg"_s) <= 8);
    QVERIFY(largestDifference(u":/pictures/saldos.jpg"_s) > 100);
}

// After "Deshacer Pago" in the history opened from the account, the account no longer shows the
// undone payment's change; the change stays when nothing was undone.
void tst_screentexts::changeIsClearedWhenItsPaymentIsUndone()
{
    ReasonAnswer reason(u"cobrado de más"_s);
    const int ana = db_->addCliente(u"Garcia, Ana"_s);
    const int jugo = db_->addArticulo(u"1"_s, u"Jugo"_s, u"1.75"_s);
    db_->addLinea(ana, jugo, u"2026-03-02"_s, u"1"_s);
    saldos account(Customer{QString::number(ana), u"Garcia, Ana"_s});
    QVERIFY(showActive(account));
    settle();
    auto* ingresar = control<QLineEdit>(&account, "ingresar");
    QTest::keyClicks(ingresar, u"20"_s);
    press(&account, "Command2");
    auto* change = control<QLineEdit>(&account, "Favor");
    QCOMPARE(change->text(), u"18.25"_s);

    // Looking at the history changes nothing.
    QTimer::singleShot(0, this, [&] {
        if (auto* history = qobject_cast<historial*>(account.historialAbierto()))
            press(history, "Command4");
    });
    press(&account, "Command6");
    QCOMPARE(change->text(), u"18.25"_s);

    QTimer::singleShot(0, this, [&] {
        auto* history = qobject_cast<historial*>(account.historialAbierto());
        if (!history)
            return;
        for (int row = 0; row < history->enVista().size(); ++row) {
            if (history->enVista()[row].clase == Movimiento::Clase::Pago)
                clickRow(control<FlexGrid>(history, "Grid1"), row);
        }
        press(history, "Command1");
        press(history, "Command4");
    });
    press(&account, "Command6");
    QStringList said;
    for (const MsgBoxCall& call : boxes_->calls())
        said << call.text;
    QVERIFY2(said.size() == 1 && said.first().startsWith(u"Pago deshecho."_s), qPrintable(said.join(u" | "_s)));
    QCOMPARE(change->text(), u"0.00"_s);
}

QTEST_MAIN(tst_screentexts)
#include "tst_screentexts.moc"
