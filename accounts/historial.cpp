// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/historial.h"

#include "store/deshacerpago.h"
#include "exchange/spreadsheetfile.h"
#include "core/datetext.h"
#include "db/dberror.h"
#include "exchange/exportplace.h"
#include "db/operacion.h"
#include "printing/historylisting.h"
#include "toolkit/errorreport.h"
#include "toolkit/exportdialog.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fittedlabel.h"
#include "toolkit/fonts.h"
#include "toolkit/inputbox.h"
#include "toolkit/msgbox.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// Background of the grid's selected row; the text on it is set to white below.
const QColor rojo(255, 0, 0);
// Left edge of the grid. Each column heading starts 60 to the right of its column, so it sits
// inside it rather than on the border.
constexpr int gridLeft = 240;
// Top of the heading labels. They are 240 high, so they end at 1800, where the grid begins.
constexpr int headingTop = 1560;
// Most characters the reason for undoing a payment may take in the input box.
constexpr int reasonLength = 255;

// Gives a date box the screen's font, a day/month/year display and a calendar popup, and sets its
// day. It returns the same box, so it can wrap the add<> call in one expression.
QDateEdit* asDateBox(QDateEdit* box, const QDate& day)
{
    box->setFont(Fonts::verdana(9.75));
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    box->setDate(day);
    return box;
}

} // namespace

historial::historial(const Customer& customer, QWidget* over)
    : Form(FormLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/historial.jpg"), false}, over),
      customer_(customer), hoy_(QDate::currentDate())
{
    setObjectName(QStringLiteral("historial"));
    maximiseCentred();
    const QColor highlightText = palette().color(QPalette::HighlightedText);

    Label1_ = addLabel(QStringLiteral("Label1"), QString(), 240, 360, 9135, 735, Fonts::verdana(20.25, true),
                       Qt::AlignLeft | Qt::AlignTop, highlightText);
    FittedLabel::setText(Label1_, customer_.nombre);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Desde"), 240, 1125, 735, 270, Fonts::verdana(9.75));
    desde_ = asDateBox(add<QDateEdit>(QStringLiteral("desde"), 1000, 1080, 1695, 375), hoy_);
    addLabel(QStringLiteral("Label3"), QStringLiteral("Hasta"), 2940, 1125, 735, 270, Fonts::verdana(9.75));
    hasta_ = asDateBox(add<QDateEdit>(QStringLiteral("hasta"), 3700, 1080, 1695, 375), hoy_);

    // Heading i starts at gridLeft + 60 plus the widths of the columns before it. With widths 1300
    // and 6800, the first starts at 300 and the second at 1600, each 60 narrower than its column.
    int left = gridLeft + 60;
    int n = 0;
    // The loop indexes widths by the positions of the titles, so anchos() must hold at least as
    // many entries as encabezados().
    const QStringList titles = HistoryRecords::encabezados();
    const QList<int> widths = HistoryRecords::anchos();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // n counts from 1, giving LabelColumna1, LabelColumna2 and so on, in column order.
        addLabel(QStringLiteral("LabelColumna") + QString::number(++n), titles[i], left, headingTop, widths[i] - 60, 240,
                 Fonts::verdana(8.25));
        left += widths[i];
    }

    Grid1_ = new FlexGrid(6, this);
    place(Grid1_, QStringLiteral("Grid1"), gridLeft, 1800, 11175, 6135);
    Grid1_->setFont(Fonts::tahoma(11.25));
    Grid1_->setBackColorSel(rojo);
    Grid1_->setForeColorSel(Qt::white);

    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Deshacer Pago"), 240, 8160, 1695, 495,
                          Fonts::tahoma(9.75));
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Imprimir"), 2160, 8160, 1455, 495, Fonts::tahoma(9.75));
    // A plain button, so that the style underlines the E of its Alt+E.
    Command3_ = add<QPushButton>(QStringLiteral("Command3"), 3840, 8160, 1455, 495);
    Command3_->setText(QStringLiteral("&Exportar"));
    Command3_->setFont(Fonts::tahoma(9.75));
    Command3_->setAutoDefault(false);
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Volver"), 9960, 8160, 1455, 495, Fonts::tahoma(9.75));

    setTabOrderOf({Grid1_, desde_, hasta_, Command1_, Command2_, Command3_, Command4_});

    connect(Command1_, &QPushButton::clicked, this, &historial::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &historial::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &historial::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &historial::Command4_Click);

    actualizar();
    // The period opens on the whole history: from the first day it holds to today.
    if (!todos_.isEmpty() && todos_.constFirst().dia.isValid() && todos_.constFirst().dia < hoy_) {
        desde_->setDate(todos_.constFirst().dia);
        // Called by hand because dateChanged is connected only afterwards. Connecting first would
        // list the history once more for every setDate made while opening.
        mostrarPeriodo();
    }
    connect(desde_, &QDateEdit::dateChanged, this, &historial::mostrarPeriodo);
    connect(hasta_, &QDateEdit::dateChanged, this, &historial::mostrarPeriodo);
    Grid1_->setFocus();
}

// A failing read is reported by ErrorReport::guard against this screen; nothing is thrown on to
// the caller.
void historial::actualizar()
{
    ErrorReport::guard([this] { leer(); }, this);
}

void historial::leer()
{
    // Read first: a failing query leaves the list as it was.
    todos_ = HistoryRecords::historial(customer_.id);
    mostrarPeriodo();
}

// Narrows the full history to the chosen days. enVista_ is what the grid, printing, exporting and
// undoing all work from, so the grid's rows line up with its positions.
void historial::mostrarPeriodo()
{
    enVista_ = HistoryRecords::delPeriodo(todos_, desde_->date(), hasta_->date());
    Grid1_->reload(HistoryRecords::anchos(), HistoryRecords::filas(enVista_));
}

void historial::Command1_Click()
{
    // The grid's current row is taken as a position in enVista_. It may be negative or past the
    // end when nothing fitting is chosen, which the checks below catch.
    const int row = Grid1_->Row();
    if (enVista_.isEmpty() || row < 0 || row >= enVista_.size()
        || enVista_[row].clase != Movimiento::Clase::Pago) {
        MsgBox::show(QStringLiteral("Elija en la lista el pago a deshacer."), MsgBox::OkOnly, {}, this);
        return;
    }
    // A copy, not a reference: actualizar() below replaces enVista_, and the payment's fields are
    // still needed after it.
    const Movimiento pago = enVista_[row];
    // A payment without a journal entry (idPago 0, or made before the journal was kept) cannot be
    // traced back to its items.
    if (pago.anteriorAlRegistro || pago.idPago == 0) {
        MsgBox::show(QStringLiteral("Ese pago se hizo antes de que el programa llevara el registro de operaciones: "
                                    "no se puede deshacer."),
                     MsgBox::OkOnly, {}, this);
        return;
    }
    const std::optional<QString> motivo =
        InputBox::ask(QStringLiteral("¿Deshacer el pago del ") + DateText::shortDate(QVariant(pago.dia)) + QStringLiteral(" de $ ")
                          + pago.total + QStringLiteral("? Sus artículos vuelven a quedar impagos.\nEscriba el motivo:"),
                      reasonLength, this);
    // No answer (cancelled): nothing is done and nothing is said. A blank reason is refused with a
    // message.
    if (!motivo)
        return;
    if (motivo->trimmed().isEmpty()) {
        MsgBox::show(QStringLiteral("Sin un motivo no se deshace el pago."), MsgBox::OkOnly, {}, this);
        return;
    }
    DeshacerPago::Resultado hecho;
    // guard returns false when deshacer threw; the error has already been shown. Each attempt gets
    // a fresh operation key.
    const bool done = ErrorReport::guard(
        [&] { hecho = DeshacerPago::deshacer(pago.idPago, motivo->trimmed(), QDate::currentDate(), Operacion::nuevaClave()); },
        this);
    // The history is read again whatever the outcome, so the list shows the server's state even
    // after a failure.
    actualizar();
    if (!done)
        return;
    switch (hecho.desenlace) {
    case DeshacerPago::Desenlace::Deshecho:
    case DeshacerPago::Desenlace::DeshechoTrasCorte:
        // Set for both undone outcomes. The account screen reads it after this screen closes and
        // resets the change it shows.
        pagoDeshecho_ = true;
        // The message tells the operator to hand back the amount the payment took, which is
        // hecho.importe, not the change.
        MsgBox::show((hecho.desenlace == DeshacerPago::Desenlace::DeshechoTrasCorte
                          ? QStringLiteral("Se cortó la conexión con el servidor, pero el pago quedó deshecho. ")
                          : QStringLiteral("Pago deshecho. "))
                         + QStringLiteral("Ese pago cobró $ ") + hecho.importe.text() + QStringLiteral(" y dio $ ")
                         + hecho.vuelto.text() + QStringLiteral(" de vuelto: devuelva $ ") + hecho.importe.text()
                         + QStringLiteral(" al cliente."),
                     MsgBox::OkOnly, {}, this);
        break;
    case DeshacerPago::Desenlace::YaDeshecho:
        MsgBox::show(QStringLiteral("Ese pago ya fue deshecho (en esta u otra caja). No se hizo nada."), MsgBox::OkOnly, {},
                     this);
        break;
    case DeshacerPago::Desenlace::ItemsCambiados:
        MsgBox::show(QStringLiteral("Ese pago no se puede deshacer: alguno de sus artículos fue cobrado de nuevo o "
                                    "anulado después. No se hizo nada."),
                     MsgBox::OkOnly, {}, this);
        break;
    case DeshacerPago::Desenlace::NoEsPago:
        MsgBox::show(QStringLiteral("Ese pago ya no está en el registro de operaciones. No se hizo nada."), MsgBox::OkOnly, {},
                     this);
        break;
    }
}

void historial::Command2_Click()
{
    // Prints only the rows on view, headed with the customer's name and the chosen period.
    const PrintResult printed = HistoryListing(enVista_, customer_.nombre, desde_->date(), hasta_->date()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

QString historial::proposedExportPath() const
{
    // hoy_ is fixed when the screen opens, so the proposed name keeps that day even past midnight.
    return ExportPlace::proposedPath(QStringLiteral("historial-") + customer_.id, hoy_);
}

void historial::Command3_Click()
{
    // An empty path means the dialog was cancelled; nothing is written.
    const QString path = ExportDialog::ask(this, proposedExportPath());
    if (!path.isEmpty())
        exportTo(path);
}

bool historial::exportTo(const QString& path)
{
    // The sheet is built from the rows on view, the same ones the grid shows.
    const SheetTable table = HistoryRecords::sheet(enVista_);
    QString error;
    const bool written = SpreadsheetFile::write(path, table, &error);
    if (!written)
        MsgBox::show(QStringLiteral("No se pudo guardar el archivo ") + path + QStringLiteral(": ") + error, MsgBox::Critical,
                     {}, this);
    return written;
}

void historial::Command4_Click()
{
    // Closes the history; the account screen reads pagoDeshecho() once it returns.
    unload();
}
