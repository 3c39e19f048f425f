#include "accounts/saldos.h"

#include "accounts/calculodepago.h"
#include "accounts/cuentacliente.h"
#include "accounts/pago.h"
#include "data/module1.h"
#include "data/operacion.h"
#include "printing/paidtodaystatement.h"
#include "printing/unpaidstatement.h"
#include "sales/traecliente.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/numbertext.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QColor rojo(255, 0, 0);
const QColor verde(0, 192, 0);

QLineEdit* asAmountBox(QLineEdit* box, const QFont& font, const QColor& colour)
{
    box->setFont(font);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
    return box;
}

} // namespace

saldos::saldos(QWidget* parent)
    : Form(FormLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/saldos.jpg"), false}, parent)
{
    setObjectName(QStringLiteral("saldos"));
    // Shown maximised over a black ground; the picture stays unscaled at the top left.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(Qt::WindowMaximized);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    setPalette(ground);
    setAutoFillBackground(true);

    const QColor highlightText = palette().color(QPalette::HighlightedText);

    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Aca Trae el Nombre del Cliente"), 240, 360, 9135, 735,
                      Fonts::verdana(20.25, true), Qt::AlignLeft | Qt::AlignTop, highlightText);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Fecha"), 480, 1200, 705, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label4"), QStringLiteral("Detalle Artículo"), 1920, 1200, 1905, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label3"), QStringLiteral("Cant."), 8760, 1200, 660, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label5"), QStringLiteral("Px Un"), 9600, 1200, 705, 270, Fonts::verdana(12));
    addLabel(QStringLiteral("Label6"), QStringLiteral("Total"), 10560, 1200, 630, 270, Fonts::verdana(12));

    Grid1 = new FlexGrid(6, this);
    place(Grid1, QStringLiteral("Grid1"), 240, 1440, 11175, 5295);
    Grid1->setFont(Fonts::tahoma(11.25));
    Grid1->setBackColorSel(rojo);
    Grid1->setForeColorSel(Qt::white);

    addLabel(QStringLiteral("Label8"), QStringLiteral("Vuelto $"), 3645, 6960, 1380, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
    Favor = asAmountBox(add<QLineEdit>(QStringLiteral("Favor"), 5040, 6840, 1575, 585), Fonts::verdana(20.25, true),
                        verde);
    Favor->setText(QStringLiteral("0.00"));
    addLabel(QStringLiteral("Label7"), QStringLiteral("Total $"), 8490, 6960, 1140, 345, Fonts::verdana(14.25, true),
             Qt::AlignRight | Qt::AlignTop, highlightText);
    debe = asAmountBox(add<QLineEdit>(QStringLiteral("debe"), 9720, 6840, 1695, 570), Fonts::verdana(20.25, true), rojo);
    debe->setText(QStringLiteral("0.00"));
    debe->setReadOnly(true);

    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("Imprimir Total Articulos"), 240, 7800, 1695, 615, Fonts::tahoma(9.75));
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("Imprimir Pagados Hoy"), 2160, 7800, 1695, 615, Fonts::tahoma(9.75));
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Ingresar Monto a Pagar"), 5040, 7800, 1695, 615, Fonts::tahoma(9.75));
    ingresar = asAmountBox(add<QLineEdit>(QStringLiteral("ingresar"), 6840, 7800, 1095, 585), Fonts::verdana(18, true),
                           rojo);
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 9960, 8160, 1455, 495, Fonts::tahoma(9.75));

    // Carried values, never seen.
    totalpagado = add<QLineEdit>(QStringLiteral("totalpagado"), 120, 360, 615, 555);
    totalpagado->setFont(Fonts::verdana(9.75));
    totalpagado->setText(QStringLiteral("0"));
    totalpagado->hide();
    id2 = add<QLineEdit>(QStringLiteral("id2"), 11520, 480, 375, 285);
    id2->setFont(Fonts::verdana(9.75));
    id2->hide();

    setTabOrderOf({ingresar, Favor, id2, debe, Grid1, Command2, Command1, Command3, Command4, totalpagado});

    connect(Command1, &QPushButton::clicked, this, &saldos::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &saldos::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &saldos::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &saldos::Command4_Click);

    ingresar->setFocus();
    Form_Load();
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
    CuentaCliente::Lista items = CuentaCliente::lista(Module1::id_seleccionado());

    Grid1->setRows(0);
    Grid1->Clear();
    Grid1->setRedraw(true);
    Grid1->setColWidth(0, 1300);
    Grid1->setColWidth(1, 6800);
    Grid1->setColWidth(2, 900);
    Grid1->setColWidth(3, 950);
    Grid1->setColWidth(4, 950);
    Grid1->AddItems(std::move(items.filas));
    debe->setText(items.debe);
    mostrados_ = std::move(items.ids);
}

void saldos::Command1_Click()
{
    handOver(std::make_unique<traecliente>(parentWidget()));
}

void saldos::Command2_Click()
{
    const double leido = NumberText::leadingNumber(ingresar->text());
    if (!CalculoDePago::cabeEnMonto(leido)) {
        // An amount beyond what the payment arithmetic holds: reported, nothing paid.
        ErrorReport::show(6, QStringLiteral("Desbordamiento"), this);
        return;
    }
    const float monto = static_cast<float>(leido);
    if (clavePago_.isEmpty())
        clavePago_ = Operacion::nuevaClave();
    Pago::Resultado pago;
    const bool registrado = ErrorReport::guard(
        [&] { pago = Pago::registrar(Module1::id_seleccionado(), monto, QDate::currentDate(), clavePago_, &mostrados_); },
        this);
    if (!registrado) {
        // The list is read again, so that it never shows an item another till or a payment
        // whose answer was lost has settled. The failure was reported once already.
        try {
            recargar();
        } catch (const DbError&) {
        }
        return;
    }
    if (pago.desenlace == Pago::Desenlace::CuentaCambiada) {
        actualizar();
        MsgBox::show(QStringLiteral("La cuenta del cliente cambió mientras se ingresaba el pago (otra caja cobró o "
                                    "vendió). No se cobró nada: revise la lista y vuelva a ingresar el monto."),
                     MsgBox::OkOnly, {}, this);
        return;
    }
    clavePago_.clear();
    Favor->setText(NumberText::fromDouble(pago.vuelto));
    ingresar->clear();
    ingresar->setFocus();
    actualizar();
    if (pago.desenlace == Pago::Desenlace::PagadoTrasCorte)
        MsgBox::show(QStringLiteral("Se cortó la conexión con el servidor, pero el pago quedó registrado."),
                     MsgBox::OkOnly, {}, this);
}

void saldos::Command3_Click()
{
    // The unpaid items as the grid lists them, with the amount owed.
    const PrintResult printed = UnpaidStatement(*Grid1, Label1->text(), debe->text()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

void saldos::Command4_Click()
{
    ErrorReport::guard(
        [this] {
            PaidTodayStatement statement(Module1::id_seleccionado(), Label1->text());
            const PrintResult printed = statement.print();
            totalpagado->setText(statement.totalpagado());
            if (!printed)
                MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
        },
        this);
}
