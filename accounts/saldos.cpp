// SPDX-License-Identifier: GPL-3.0-or-later
#include "accounts/saldos.h"

#include "accounts/calculodepago.h"
#include "accounts/pago.h"
#include "data/clientquery.h"
#include "data/money.h"
#include "data/operacion.h"
#include "data/salelinerecords.h"
#include "printing/paidtodaystatement.h"
#include "printing/unpaidstatement.h"
#include "toolkit/amountbox.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/navigator.h"
#include "toolkit/typedtext.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor rojo(255, 0, 0);
const QColor verde(0, 192, 0);

AmountBox* asAmountBox(AmountBox* box, const QFont& font, const QColor& colour)
{
    box->setDesignFont(font);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
    return box;
}

} // namespace

saldos::saldos(const Customer& customer, QWidget* over)
    : Form(FormLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/saldos.jpg"), false}, over),
      customer_(customer)
{
    setObjectName(QStringLiteral("saldos"));
    // The account is asked for before the controls are made: the server gets its items ready
    // meanwhile, and making the controls touches no data.
    const std::unique_ptr<EarlyRead> early = SaleLineRecords::startLista(customer_.id);
    maximiseOverBlack();

    const QColor highlightText = palette().color(QPalette::HighlightedText);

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

    addLabel(QStringLiteral("Label8"), QStringLiteral("Vuelto $"), 3645, 6960, 1380, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
    Favor_ = asAmountBox(add<AmountBox>(QStringLiteral("Favor"), 5040, 6840, 1575, 585), Fonts::verdana(20.25, true),
                        verde);
    Favor_->setText(QStringLiteral("0.00"));
    addLabel(QStringLiteral("Label7"), QStringLiteral("Total $"), 8490, 6960, 1140, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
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

    // Carried values, never seen.
    totalpagado_ = add<QLineEdit>(QStringLiteral("totalpagado"), 120, 360, 615, 555);
    totalpagado_->setFont(Fonts::verdana(9.75));
    totalpagado_->setText(QStringLiteral("0"));
    totalpagado_->hide();
    id2_ = add<QLineEdit>(QStringLiteral("id2"), 11520, 480, 375, 285);
    id2_->setFont(Fonts::verdana(9.75));
    id2_->hide();

    setTabOrderOf({ingresar_, Favor_, id2_, debe_, Grid1_, Command2_, Command1_, Command3_, Command4_, totalpagado_});

    connect(Command1_, &QPushButton::clicked, this, &saldos::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &saldos::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &saldos::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &saldos::Command4_Click);

    Label1_->setText(customer_.nombre);
    id2_->setText(customer_.id);
    ingresar_->setFocus();
    if (SaleLineRecords::Lista items; early->take([&](ClientQuery& query) { items = SaleLineRecords::listaOf(query); }))
        firstItems_ = std::move(items);
    Form_Load();
    // Items read as the screen was made serve only its first listing.
    firstItems_.reset();
}


void saldos::Form_Load()
{
    actualizar();
}

void saldos::actualizar()
{
    ErrorReport::guard([this] { recargar(); }, this);
}

void saldos::recargar()
{
    // Read first: a failing query leaves the list as it was.
    SaleLineRecords::Lista items =
        firstItems_ ? *std::exchange(firstItems_, std::nullopt) : SaleLineRecords::lista(customer_.id);

    Grid1_->reload({1300, 6800, 900, 950, 950}, std::move(items.filas));
    debe_->setText(items.debe);
    mostrados_ = std::move(items.ids);
}

void saldos::Command1_Click()
{
    handOver(Navigator::customerPicker(over()));
}

void saldos::Command2_Click()
{
    const TypedAmount leido = Money::fromTyped(ingresar_->text());
    if (leido.kind == TypedAmount::Kind::NotANumber) {
        MsgBox::show(QStringLiteral("El monto a pagar debe ser un solo número, con coma o punto para los "
                                    "centavos (por ejemplo 12,50 o 12.50). No se cobró nada."),
                     MsgBox::OkOnly, {}, this);
        ingresar_->setFocus();
        return;
    }
    if (leido.kind == TypedAmount::Kind::TooLarge || !CalculoDePago::cabeEnMonto(leido.value)) {
        // An amount beyond what a payment holds: reported, nothing paid.
        ErrorReport::show(6, QStringLiteral("Desbordamiento"), this);
        return;
    }
    // An empty amount is an amount of 0.
    const Money monto = leido.value;
    if (clavePago_.isEmpty())
        clavePago_ = Operacion::nuevaClave();
    Pago::Resultado pago;
    const bool registrado = ErrorReport::guard(
        [&] { pago = Pago::registrar(customer_.id, monto, QDate::currentDate(), clavePago_, &mostrados_); }, this);
    if (!registrado) {
        // The outcome is unknown: the key stays, so that pressing again never pays twice. The
        // list is read again, so that it never shows an item another till or a payment whose
        // answer was lost has settled. The failure was reported once already.
        try {
            recargar();
        } catch (const DbError&) {
        }
        return;
    }
    clavePago_.clear();
    if (pago.desenlace == Pago::Desenlace::CuentaCambiada) {
        actualizar();
        MsgBox::show(QStringLiteral("La cuenta del cliente cambió mientras se ingresaba el pago (otra caja cobró o "
                                    "vendió). No se cobró nada: revise la lista y vuelva a ingresar el monto."),
                     MsgBox::OkOnly, {}, this);
        return;
    }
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
    ingresar_->clear();
    ingresar_->setFocus();
    actualizar();
    if (pago.desenlace == Pago::Desenlace::PagadoTrasCorte)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor, pero el pago quedó registrado."),
                     MsgBox::OkOnly, {}, this);
}

void saldos::Command3_Click()
{
    // The unpaid items as the grid lists them, with the amount owed.
    const PrintResult printed = UnpaidStatement(Grid1_->rowTexts(), Label1_->text(), debe_->text()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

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
