#include "catalogue/clientes.h"

#include "catalogue/customerrecords.h"
#include "catalogue/editablecombo.h"
#include "data/module1.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const FormLayout screenLayout{9405, 7350, QPoint(1365, 1065), QStringLiteral(":/pictures/clientes.jpg"), false};

constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// One line of headings spaced to stand over the grid's columns.
QString headings()
{
    return blanks(2) + QStringLiteral("Código") + blanks(10) + QStringLiteral("Apellido y Nombre") + blanks(33)
           + QStringLiteral("Teléfono") + blanks(16) + QStringLiteral("Cargo");
}

const QStringList groups{QStringLiteral("Docentes"), QStringLiteral("No Docentes"), QStringLiteral("Celadores"),
                         QStringLiteral("Alumnos"), QStringLiteral("Administrativos"), QStringLiteral("Hijos de"),
                         QStringLiteral("Otros")};

// The id box is shown but cannot be edited or reached with Tab; its ground is the grey of a
// scroll bar.
void makeIdBox(QLineEdit* box)
{
    box->setEnabled(false);
    box->setReadOnly(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, QColor(200, 200, 200));
    box->setPalette(colours);
}

} // namespace

clientes::clientes(QWidget* parent)
    : Form(screenLayout, parent)
{
    buildControls();
    connectHandlers();
    Form_Load();
}

void clientes::buildControls()
{
    const QFont caption = Fonts::verdana(9.75);
    const QFont small = Fonts::verdana(8.25);
    const QFont button = Fonts::tahoma(9.75);

    Label7_ = addLabel(QStringLiteral("Label7"), QStringLiteral("Buscar por:"), 1200, 840, 1560, 315, caption, centred);
    Combo1_ = add<QComboBox>(QStringLiteral("Combo1"), 1200, 1080, 1455, 315);
    Combo1_->setFont(small);
    EditableCombo::prepare(Combo1_, CustomerRecords::searchFields().captions(), QStringLiteral("Código"));
    Label9_ = addLabel(QStringLiteral("Label9"), QStringLiteral("Ingrese"), 3240, 840, 840, 315, caption, centred);
    Label8_ = addLabel(QStringLiteral("Label8"), QStringLiteral("Código"), 4080, 840, 1200, 315, caption);
    buscar1_ = add<QLineEdit>(QStringLiteral("buscar1"), 3240, 1080, 2175, 285);
    buscar1_->setFont(caption);
    Label1_ = addLabel(QStringLiteral("Label1"), headings(), 360, 1680, 8175, 255, small);

    Grid1_ = new FlexGrid(4, this);
    place(Grid1_, QStringLiteral("Grid1"), 360, 1920, 7575, 3855);
    Grid1_->setFont(Fonts::tahoma(9.75));

    Label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("Código"), 360, 6120, 1440, 315, caption, centred);
    codigo_ = add<QLineEdit>(QStringLiteral("codigo"), 360, 6360, 1455, 285);
    codigo_->setFont(caption);
    makeIdBox(codigo_);
    Label3_ = addLabel(QStringLiteral("Label3"), QStringLiteral("Apellido y Nombre"), 2040, 6120, 1920, 315, caption,
                       centred);
    apellido_ = add<QLineEdit>(QStringLiteral("apellido"), 2040, 6360, 1815, 285);
    apellido_->setFont(caption);
    Label4_ = addLabel(QStringLiteral("Label4"), QStringLiteral("Telefono"), 4080, 6120, 1785, 315, caption, centred);
    telefono_ = add<QLineEdit>(QStringLiteral("telefono"), 4080, 6360, 1815, 285);
    telefono_->setFont(caption);
    cargolabel_ = addLabel(QStringLiteral("cargolabel"), QStringLiteral("Cargos"), 6120, 6120, 1425, 315, caption,
                           centred);
    cargobox_ = add<QComboBox>(QStringLiteral("cargobox"), 6120, 6360, 1455, 315);
    cargobox_->setFont(small);
    EditableCombo::prepare(cargobox_, groups, QStringLiteral("Docentes"));

    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Guardar/Modificar"), 360, 6840, 1695, 375, button);
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Borrar Cliente"), 2280, 6840, 1695, 375, button);
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Borrar Campos"), 4200, 6840, 1695, 375, button);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 6840, 6840, 1695, 375, button);

    // The grid comes first, so it holds the focus when the screen opens; the group box comes
    // after the buttons.
    setTabOrderOf({Grid1_, buscar1_, Combo1_, codigo_, apellido_, telefono_, Command4_, Command3_, Command2_,
                   Command1_, cargobox_});
    Grid1_->setFocus();
}

void clientes::connectHandlers()
{
    connect(buscar1_, &QLineEdit::textChanged, this, &clientes::buscar1_Change);
    connect(Combo1_, &QComboBox::activated, this, &clientes::Combo1_Click);
    connect(Grid1_, &FlexGrid::Click, this, &clientes::Grid1_Click);
    connect(Command1_, &QPushButton::clicked, this, &clientes::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &clientes::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &clientes::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &clientes::Command4_Click);
}

void clientes::actualizar()
{
    ErrorReport::guard(
        [&] {
            // A search field that names no column runs no statement: the list stays.
            std::optional<TabRows> rows = CustomerRecords::list(Combo1_->currentText(), buscar1_->text());
            if (rows) {
                Grid1_->setRows(0);
                Grid1_->Clear();
                Grid1_->setRedraw(true);
                Grid1_->setColWidth(0, 1000);
                Grid1_->setColWidth(1, 3600);
                Grid1_->setColWidth(2, 1100);
                Grid1_->setColWidth(3, 2100);
                Grid1_->AddItems(std::move(*rows));
            }
            borracampos();
            Module1::id_seleccionado().clear();
        },
        this);
}

void clientes::borracampos()
{
    codigo_->clear();
    apellido_->clear();
    telefono_->clear();
}

void clientes::Form_Load()
{
    actualizar();
}

void clientes::buscar1_Change()
{
    actualizar();
}

void clientes::Combo1_Click()
{
    actualizar();
    Label8_->setText(Combo1_->currentText());
}

bool clientes::hasCurrentRow() const
{
    return Grid1_->Row() >= 0 && Grid1_->Row() < Grid1_->Rows();
}

void clientes::Grid1_Click()
{
    if (!hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    codigo_->setText(Grid1_->TextMatrix(row, 0));
    apellido_->setText(Grid1_->TextMatrix(row, 1));
    telefono_->setText(Grid1_->TextMatrix(row, 2));
    cargobox_->setEditText(Grid1_->TextMatrix(row, 3));
    Module1::id_seleccionado() = Grid1_->TextMatrix(row, 0);
}

void clientes::Command1_Click()
{
    unload();
}

void clientes::Command2_Click()
{
    if (apellido_->text().isEmpty())
        return;
    ErrorReport::guard(
        [&] {
            // The customer to change is the one whose id the codigo box shows; after "Borrar
            // Campos" that is none, and nothing changes.
            if (!Module1::id_seleccionado().isEmpty())
                CustomerRecords::change(codigo_->text(), apellido_->text(), telefono_->text(), cargobox_->currentText());
            else
                CustomerRecords::add(apellido_->text(), telefono_->text(), cargobox_->currentText());
            actualizar();
        },
        this);
}

void clientes::Command3_Click()
{
    if (!hasCurrentRow())
        return;
    Module1::id_seleccionado() = Grid1_->TextMatrix(Grid1_->Row(), 0);
    const bool confirmed = MsgBox::show(QStringLiteral("Desea borrar al Cliente?"), MsgBox::YesNo,
                                        QStringLiteral("Ayuda"), this) == MsgBox::Yes;
    ErrorReport::guard(
        [&] {
            if (confirmed)
                CustomerRecords::remove(Module1::id_seleccionado());
            actualizar();
        },
        this);
}

void clientes::Command4_Click()
{
    borracampos();
}
