// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"

#include "store/anulacion.h"
#include "store/calculodepago.h"
#include "accounts/historial.h"
#include "store/pago.h"
#include "db/clientquery.h"
#include "core/money.h"
#include "db/operacion.h"
#include "db/operacionespendientes.h"
#include "store/salelinerecords.h"
#include "printing/paidtodaystatement.h"
#include "printing/unpaidstatement.h"
#include "toolkit/amountbox.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/gridheadings.h"
#include "toolkit/fittedlabel.h"
#include "toolkit/fonts.h"
#include "toolkit/inputbox.h"
#include "toolkit/msgbox.h"
#include "toolkit/navigator.h"
#include "toolkit/typedtext.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Red marks the selected grid row, the amount owed and the amount typed.
const QColor rojo(255, 0, 0);
// Green shows the change.
const QColor verde(0, 192, 0);

// Sets the box's design font and paints its text in the given colour through its palette. It
// returns the same box, so it can wrap the add<> call.
AmountBox* asAmountBox(AmountBox* box, const QFont& font, const QColor& colour)
{
    box->setDesignFont(font);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
    return box;
}

} // namespace

// The early read started first is handed to firstItems_, the first listing uses it, and it is
// cleared afterwards. Every later listing queries the server.
saldos::saldos(const Customer& customer, QWidget* over)
    : Form(FormLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/saldos.jpg"), false}, over),
      customer_(customer)
{
    setObjectName(QStringLiteral("saldos"));
    // The account is asked for before the controls are made: the server gets its items ready
    // meanwhile, and making the controls touches no data.
    const std::unique_ptr<EarlyRead> early = SaleLineRecords::startLista(customer_.id);
    maximiseCentred();

    const QColor highlightText = palette().color(QPalette::HighlightedText);

    // Placeholder text; the customer's name replaces it once the controls are made.
    Label1_ = addLabel(QStringLiteral("Label1"), QStringLiteral("Aca Trae el Nombre del Cliente"), 240, 360, 9135, 735,
                      Fonts::verdana(20.25, true), Qt::AlignLeft | Qt::AlignTop, highlightText);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Fecha"), 480, 1200, 705, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label4"), QStringLiteral("Detalle Artículo"), 1920, 1200, 1905, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label3"), QStringLiteral("Cant."), 8760, 1200, 660, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label5"), QStringLiteral("Px Un"), 9600, 1200, 705, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label6"), QStringLiteral("Total"), 10560, 1200, 630, 270, Fonts::verdana(12));

    Grid1_ = new FlexGrid(6, this);
    place(Grid1_, QStringLiteral("Grid1"), 240, 1440, 11175, 5295);
    Grid1_->setFont(Fonts::tahoma(11.25));
    Grid1_->setBackColorSel(rojo);
    Grid1_->setForeColorSel(Qt::white);
    // The labels are gathered left to right as the grid's columns go (date, article, quantity,
    // unit price, total), not in the order of their names' numbers.
    QList<QWidget*> headingLabels;
    for (const char* name : {"Label2", "Label4", "Label3", "Label5", "Label6"})
        headingLabels << findChild<QLabel*>(QLatin1String(name));
    new GridHeadings(Grid1_, headingLabels);

    addLabel(QStringLiteral("Label8"), QStringLiteral("Vuelto $"), 3645, 6960, 1380, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
    // The change of the last payment, starting at 0.00.
    Favor_ = asAmountBox(add<AmountBox>(QStringLiteral("Favor"), 5040, 6840, 1575, 585), Fonts::verdana(20.25, true),
                        verde);
    Favor_->setText(QStringLiteral("0.00"));
    addLabel(QStringLiteral("Label7"), QStringLiteral("Total $"), 8490, 6960, 1140, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
    // Read-only: the amount owed is set only from a listing, never by the operator.
    debe_ = asAmountBox(add<AmountBox>(QStringLiteral("debe"), 9720, 6840, 1695, 570), Fonts::verdana(20.25, true), rojo);
    debe_->setText(QStringLiteral("0.00"));
    debe_->setReadOnly(true);

    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Imprimir Total Articulos"), 240, 7800, 1695, 615, Fonts::tahoma(9.75));
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Imprimir Pagados Hoy"), 2160, 7800, 1695, 615, Fonts::tahoma(9.75));
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Ingresar Monto a Pagar"), 5040, 7800, 1695, 615, Fonts::tahoma(9.75));
    ingresar_ = asAmountBox(add<AmountBox>(QStringLiteral("ingresar"), 6840, 7800, 1095, 585), Fonts::verdana(18, true),
                           rojo);
    TypedText::guard(ingresar_);
    TypedText::guard(Favor_);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 9960, 8160, 1455, 495, Fonts::tahoma(9.75));
    // Corrections and the history, in the free strip under the printing buttons.
    Command5_ = addButton(QStringLiteral("Command5"), QStringLiteral("Anular (F7)"), 240, 8520, 1695, 375, Fonts::tahoma(9.75));
    Command6_ = addButton(QStringLiteral("Command6"), QStringLiteral("Historial (F8)"), 2160, 8520, 1695, 375,
                          Fonts::tahoma(9.75));
    // Shift with a click or an arrow marks several items, for a sale stored under the wrong customer.
    Grid1_->setRangeSelection(true);
    // Added to the form, so F7 works wherever the focus is in the window. It calls the same slot
    // as the "Anular" button.
    auto* anular = new QAction(this);
    anular->setObjectName(QStringLiteral("anular"));
    anular->setShortcut(QKeySequence(Qt::Key_F7));
    addAction(anular);
    // F8 opens the history, as the "Historial" button does.
    auto* verHistorial = new QAction(this);
    verHistorial->setObjectName(QStringLiteral("verHistorial"));
    verHistorial->setShortcut(QKeySequence(Qt::Key_F8));
    addAction(verHistorial);

    // Carried values, never seen.
    totalpagado_ = add<QLineEdit>(QStringLiteral("totalpagado"), 120, 360, 615, 555);
    // Filled by "Imprimir Pagados Hoy" with the total paid today.
    totalpagado_->setFont(Fonts::verdana(9.75));
    totalpagado_->setText(QStringLiteral("0"));
    totalpagado_->hide();
    // Holds the customer's id.
    id2_ = add<QLineEdit>(QStringLiteral("id2"), 11520, 480, 375, 285);
    id2_->setFont(Fonts::verdana(9.75));
    id2_->hide();

    // The typed amount comes first, so the operator can pay without leaving the keyboard.
    setTabOrderOf({ingresar_, Favor_, id2_, debe_, Grid1_, Command2_, Command1_, Command3_, Command4_, totalpagado_,
                   Command5_, Command6_});

    connect(Command1_, &QPushButton::clicked, this, &saldos::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &saldos::Command2_Click);
    // Enter in the amount box pays, as the button does.
    connect(ingresar_, &QLineEdit::returnPressed, this, &saldos::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &saldos::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &saldos::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &saldos::Command5_Click);
    connect(Command6_, &QPushButton::clicked, this, &saldos::Command6_Click);
    connect(anular, &QAction::triggered, this, &saldos::Command5_Click);
    connect(verHistorial, &QAction::triggered, this, &saldos::Command6_Click);

    FittedLabel::setText(Label1_, customer_.nombre);
    id2_->setText(customer_.id);
    ingresar_->setFocus();
    // Only when take reports that the early read delivered are its items kept in firstItems_.
    // Otherwise the first listing queries the server as every later one does.
    if (SaleLineRecords::Lista items; early->take([&](ClientQuery& query) { items = SaleLineRecords::listaOf(query); }))
        firstItems_ = std::move(items);
    Form_Load();
    // Items read as the screen was made serve only its first listing.
    firstItems_.reset();
}


// Lists the account, using the early read if there is one.
void saldos::Form_Load()
{
    actualizar();
}

void saldos::actualizar()
{
    ErrorReport::guard([this] { recargar(); }, this);
}

// Can throw a DbError. Callers that have already reported a failure wrap it in try/catch so the
// operator sees one message. std::exchange empties firstItems_ as it is used, so a second call
// always reads from the server.
void saldos::recargar()
{
    // Read first: a failing query leaves the list as it was.
    SaleLineRecords::Lista items =
        firstItems_ ? *std::exchange(firstItems_, std::nullopt) : SaleLineRecords::lista(customer_.id);

    // Column widths for date, article, quantity, unit price and total.
    Grid1_->reload({1300, 6800, 900, 950, 950}, std::move(items.filas));
    debe_->setText(items.debe);
    // The shown ids and totals are replaced together with the grid rows. A payment sends them to
    // be checked against the server's unpaid items, and Anular maps rows to ids through them.
    mostrados_ = std::move(items.ids);
    totalesMostrados_ = std::move(items.totales);
}

// While the last payment's outcome is unknown, leaving asks first. "No" returns to the amount box
// and keeps the key for another try.
void saldos::Command1_Click()
{
    if (incierto_
        && MsgBox::show(QStringLiteral("No se pudo saber si el pago quedó registrado: puede que ya esté cobrado. Si "
                                       "vuelve, no lo ingrese de nuevo; el programa lo comprobará al iniciar otra "
                                       "vez y avisará qué encontró.\n\n¿Volver igual?"),
                        MsgBox::YesNo, QStringLiteral("Ayuda"), this)
               != MsgBox::Yes) {
        ingresar_->setFocus();
        return;
    }
    handOver(Navigator::customerPicker(over()));
}

void saldos::Command2_Click()
{
    // The typed text is read as money. An empty box reads as 0, as noted below.
    const TypedAmount leido = Money::fromTyped(ingresar_->text(), NumberText::Sign::Refused);
    if (leido.kind == TypedAmount::Kind::NotANumber) {
        MsgBox::show(NumberText::notUnderstood(ingresar_->text(), leido.why)
                         + QStringLiteral("El monto a pagar debe ser un solo número, con coma o punto para los "
                                          "centavos (por ejemplo 12,50 o 12.50). No se cobró nada."),
                     MsgBox::OkOnly, {}, this);
        ingresar_->setFocus();
        return;
    }
    // Two limits. The reader's own TooLarge, and anything a single-precision amount cannot hold:
    // 1e39 is over the float maximum of about 3.4e38, so it is refused before any key is made.
    if (leido.kind == TypedAmount::Kind::TooLarge || !CalculoDePago::cabeEnMonto(leido.value)) {
        // An amount beyond what a payment holds: reported, nothing paid.
        ErrorReport::show(6, QStringLiteral("Desbordamiento"), this);
        return;
    }
    // An empty amount is an amount of 0.
    const Money monto = leido.value;
    // The key lives across presses until an answer arrives. A press after a lost answer resends
    // the same key instead of starting a new payment.
    if (clavePago_.isEmpty())
        clavePago_ = Operacion::nuevaClave();
    Pago::Resultado pago;
    try {
        const ItemsMostrados shown{mostrados_, totalesMostrados_};
        // The ids and totals the grid shows go with the payment, so it can come back as
        // CuentaCambiada when the server's unpaid items differ from them.
        pago = Pago::registrar(customer_.id, monto, QDate::currentDate(), clavePago_, &shown);
    } catch (const ResultadoIncierto& error) {
        outcomeUnknown(error, monto);
        return;
    } catch (const DbError& error) {
        // While an earlier press is unknown, a server still out of reach leaves it unknown.
        if (incierto_ && error.serverUnreachable()) {
            outcomeUnknown(error, monto);
            return;
        }
        ErrorReport::show(error, this);
        // The key stays, so that pressing again never pays twice. The list is read again, so
        // that it never shows an item another till or a payment whose answer was lost has
        // settled. The failure was reported once already.
        try {
            recargar();
        } catch (const DbError&) {
        }
        return;
    }
    // An answer came. A pending note left by an earlier unknown outcome is removed, and the key is
    // cleared so the next press is a new payment.
    if (incierto_)
        OperacionesPendientes::quitar(clavePago_);
    incierto_ = false;
    clavePago_.clear();
    // The check against the shown items failed and nothing was paid. The list is read again before
    // the message, so the operator sees what changed.
    if (pago.desenlace == Pago::Desenlace::CuentaCambiada) {
        actualizar();
        MsgBox::show(QStringLiteral("La cuenta del cliente cambió mientras se ingresaba el pago (otra caja cobró, "
                                    "vendió o cambió un precio). No se cobró nada: revise la lista y vuelva a "
                                    "ingresar el monto."),
                     MsgBox::OkOnly, {}, this);
        return;
    }
    // Shown before the next case too, which reports the change of the earlier payment that its key
    // recorded.
    Favor_->setText(pago.vuelto.text());
    if (pago.desenlace == Pago::Desenlace::OtroPagoGuardado) {
        // The amount typed now stays in its box, to be taken as a payment of its own if it is due.
        actualizar();
        MsgBox::show(QStringLiteral("El pago anterior, cuya respuesta se perdió al cortarse la conexión con el "
                                    "servidor, quedó registrado tal como se ingresó entonces; su vuelto es $ ")
                         + pago.vuelto.text()
                         + QStringLiteral(". El monto ingresado ahora no se cobró: revise la cuenta del cliente y, "
                                          "si todavía corresponde, vuelva a ingresar el pago."),
                     MsgBox::OkOnly, {}, this);
        return;
    }
    // The amount is cleared only when this press itself paid.
    ingresar_->clear();
    ingresar_->setFocus();
    actualizar();
    if (pago.desenlace == Pago::Desenlace::PagadoTrasCorte)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor, pero el pago quedó registrado."),
                     MsgBox::OkOnly, {}, this);
}

// Notes the payment with its key, customer, amount and time in the pending operations, so it can
// be checked later. It also tells the operator to press again with the same amount, never another.
void saldos::outcomeUnknown(const DbError& error, Money monto)
{
    // The server is out of reach: the list is not read again now, and the amount stays typed.
    incierto_ = true;
    OperacionesPendientes::anotar({clavePago_, QStringLiteral("pago"), customer_.id, customer_.nombre,
                                   QStringLiteral("$ ") + monto.text(), QDateTime::currentDateTime()});
    MsgBox::show(QStringLiteral("Error %1\n\nNo se sabe si el pago quedó registrado: se perdió la conexión con el "
                                "servidor mientras se registraba. NO lo ingrese de nuevo con otro monto: cuando "
                                "vuelva la conexión, presione otra vez \"Ingresar Monto a Pagar\" con el mismo "
                                "monto. El pago sigue en pantalla con su clave y no se cobrará dos veces.")
                     .arg(error.number()),
                 MsgBox::Critical, QStringLiteral("Tarquel"), this);
    ingresar_->setFocus();
}

// Prints the grid's texts as shown, with the name and the owed amount from their boxes, without
// reading the server.
void saldos::Command3_Click()
{
    // The unpaid items as the grid lists them, with the amount owed.
    const PrintResult printed = UnpaidStatement(Grid1_->rowTexts(), Label1_->text(), debe_->text()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

// Reads today's payments under the guard. The hidden total is updated even when printing fails,
// and a failure to read is reported by the guard.
void saldos::Command4_Click()
{
    ErrorReport::guard(
        [this] {
            PaidTodayStatement statement(customer_.id, Label1_->text());
            const PrintResult printed = statement.print();
            totalpagado_->setText(statement.totalpagado());
            if (!printed)
                MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
        },
        this);
}

// Annuls the selected unpaid items, or part of one, with a reason. The list is read again
// afterwards whatever happens.
void saldos::Command5_Click()
{
    const int rows = Grid1_->Rows();
    // Rows and ids must line up one to one; otherwise a row could be annulled under another item's
    // id.
    if (rows == 0 || mostrados_.size() != rows) {
        MsgBox::show(QStringLiteral("No hay artículos impagos para anular."), MsgBox::OkOnly, {}, this);
        return;
    }
    // Row and RowSel come in either order when the selection runs upward, so min and max order
    // them and clamp keeps them inside the list. Row 5 with RowSel 2 covers rows 2 to 5, four
    // items.
    const int first = std::clamp(std::min(Grid1_->Row(), Grid1_->RowSel()), 0, rows - 1);
    const int last = std::clamp(std::max(Grid1_->Row(), Grid1_->RowSel()), 0, rows - 1);
    QList<qint64> items;
    Money total;
    for (int row = first; row <= last; ++row) {
        items.append(mostrados_[row].toLongLong());
        // Column 4 holds the total; text that does not read as money counts as 0.
        total += Money::fromText(Grid1_->TextMatrix(row, 4)).value_or(Money());
    }
    // One item of several units can lose part of them: 2 of the 3 muffins.
    std::optional<Money> parte;
    // Only a single item whose quantity is not exactly one whole can lose part of its units.
    if (items.size() == 1) {
        // Column 2 holds the quantity. If it cannot be read, no part is asked for and the whole
        // item is annulled.
        const std::optional<Money> tiene = Money::fromText(Grid1_->TextMatrix(first, 2));
        if (tiene && *tiene != Money::fromUnits(Money::unitsPerWhole)) {
            bool cancelled = false;
            parte = askPart(Grid1_->TextMatrix(first, 1).trimmed(), *tiene, cancelled);
            if (cancelled)
                return;
            // A part as large as the quantity is the whole item, so it goes through the plain
            // annulment.
            if (parte && *parte >= *tiene)
                parte.reset();
            if (parte)
                total = Anulacion::parteDe(total, *tiene, *parte);
        }
    }
    const QString pregunta =
        items.size() == 1
            ? QString(QStringLiteral("¿Anular ") + (parte ? parte->text() + QStringLiteral(" de ") : QString())
                      + Grid1_->TextMatrix(first, 1).trimmed() + QStringLiteral(" del ")
                      + Grid1_->TextMatrix(first, 0) + QStringLiteral(" ($ ") + total.text() + QStringLiteral(")?"))
            : QString(QStringLiteral("¿Anular estos ") + QString::number(items.size()) + QStringLiteral(" artículos ($ ")
                      + total.text() + QStringLiteral(")?"));
    constexpr int reasonLength = 255;
    const std::optional<QString> motivo = InputBox::ask(
        pregunta + QStringLiteral(" Salen de la cuenta y quedan en el historial.\nEscriba el motivo:"), reasonLength, this);
    if (!motivo)
        return;
    if (motivo->trimmed().isEmpty()) {
        MsgBox::show(QStringLiteral("Sin un motivo no se anula nada."), MsgBox::OkOnly, {}, this);
        return;
    }
    Anulacion::Resultado hecho;
    // Each annulment gets a fresh operation key; guard returns false when it threw and has already
    // shown the error.
    const bool done = ErrorReport::guard(
        [&] {
            hecho = parte ? Anulacion::anularParte(customer_.id, items.first(), *parte, motivo->trimmed(),
                                                   QDate::currentDate(), Operacion::nuevaClave())
                          : Anulacion::anular(customer_.id, items, motivo->trimmed(), QDate::currentDate(),
                                              Operacion::nuevaClave());
        },
        this);
    // Whatever came of it, the list shows the account as the server has it now.
    if (!done) {
        // A failure to read again is swallowed, because the annulment's failure was reported once
        // already.
        try {
            recargar();
        } catch (const DbError&) {
        }
        return;
    }
    actualizar();
    // Nothing was annulled; the list just read shows the current state.
    if (hecho.desenlace == Anulacion::Desenlace::NoImpago)
        MsgBox::show(QStringLiteral("Algún artículo elegido ya no está impago (otra caja lo cobró o lo anuló). "
                                    "No se anuló nada: revise la lista."),
                     MsgBox::OkOnly, {}, this);
    else if (hecho.desenlace == Anulacion::Desenlace::AnuladoTrasCorte)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor, pero la anulación quedó registrada."),
                     MsgBox::OkOnly, {}, this);
}

// Asks until the answer is usable or cancelled. Cancelling sets cancelled and returns nothing. An
// empty answer also returns nothing, but with cancelled left false, which means annulling all
// units.
std::optional<Money> saldos::askPart(const QString& articulo, Money tiene, bool& cancelled)
{
    const QString pregunta = QStringLiteral("¿Cuántos de ") + articulo + QStringLiteral(" anular? Hay ") + tiene.text()
                             + QStringLiteral("; sin escribir nada se anulan todos.");
    for (;;) {
        const std::optional<QString> typed = InputBox::ask(pregunta, 20, this);
        if (!typed) {
            cancelled = true;
            return std::nullopt;
        }
        const TypedAmount leido = Money::fromTyped(*typed, NumberText::Sign::Refused);
        if (leido.kind == TypedAmount::Kind::Empty)
            return std::nullopt;
        QString problema;
        if (leido.kind == TypedAmount::Kind::NotANumber)
            problema = NumberText::notUnderstood(*typed, leido.why);
        else if (leido.kind != TypedAmount::Kind::Number || leido.value > tiene)
            problema = QStringLiteral("Hay solo ") + tiene.text() + QStringLiteral(". ");
        else if (!(leido.value > Money()))
            problema = QStringLiteral("La cantidad debe ser mayor que 0. ");
        else if (leido.value.units() % (Money::unitsPerWhole / 1000) != 0)
            problema = QStringLiteral("La cantidad lleva a lo sumo tres decimales. ");
        if (problema.isEmpty())
            return leido.value;
        // The question is asked again after each refused answer.
        MsgBox::show(problema + QStringLiteral("No se anuló nada todavía: escriba cuántos anular."), MsgBox::OkOnly, {},
                     this);
    }
}

// The history runs modally while this screen waits. historial_ points at it only during exec,
// since the screen is a local that ends with this method.
void saldos::Command6_Click()
{
    historial screen(customer_, this);
    historial_ = &screen;
    screen.exec();
    historial_ = nullptr;
    // An undone payment puts items back on the account, and the change shown may be its own.
    if (screen.pagoDeshecho())
        Favor_->setText(QStringLiteral("0.00"));
    // Read again after every visit, as an undone payment puts its items back on the account.
    actualizar();
    ingresar_->setFocus();
}
