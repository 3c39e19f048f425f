// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/clientes.h"

#include "catalogue/allergenchecks.h"
#include "catalogue/cataloguemessages.h"
#include "catalogue/listexchange.h"
#include "exchange/customerimport.h"
#include "store/customerdetails.h"
#include "store/customerrecords.h"
#include "store/customerrules.h"
#include "exchange/exportplace.h"
#include "db/module1.h"
#include "toolkit/editablecombo.h"
#include "toolkit/errorreport.h"
#include "toolkit/exportdialog.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/openfiledialog.h"
#include "toolkit/searchlist.h"
#include "toolkit/typedtext.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The form's layout, passed to the Form base in the constructor before any control is built.
const FormLayout screenLayout{9405, 7350, QPoint(1365, 1065), QStringLiteral(":/pictures/clientes.jpg"), false};

constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

// The four headings match the four values each row from CustomerRecords::list carries (id, nombre,
// telefono, cargo, in that order), which is why Grid1_Click and Command3_Click read TextMatrix
// columns 0 to 3 as those values.
SearchList::Description listDescription()
{
    return {
        CustomerRecords::listing(),
        QStringLiteral("Código"),
        SearchList::headings({{2, QStringLiteral("Código")},
                              {10, QStringLiteral("Apellido y Nombre")},
                              {33, QStringLiteral("Teléfono")},
                              {16, QStringLiteral("Cargo")}}),
        {1000, 3600, 1100, 2100},
        SearchList::FieldTrigger::Choosing,
        {{1200, 840, 1560, 315},
         {1200, 1080, 1455, 315},
         {3240, 840, 840, 315},
         {4080, 840, 1200, 315},
         {3240, 1080, 2175, 285},
         {360, 1680, 8175, 255},
         {360, 1920, 7575, 3855}},
    };
}

// Offered in the group box, which starts on "Docentes", and passed to the import dialog, where one
// of them can be set for every imported customer.
const QStringList groups{QStringLiteral("Docentes"), QStringLiteral("No Docentes"), QStringLiteral("Celadores"),
                         QStringLiteral("Alumnos"), QStringLiteral("Administrativos"), QStringLiteral("Hijos de"),
                         QStringLiteral("Otros")};

// The id box is shown but cannot be edited or reached with Tab; its ground is the grey of a
// scroll bar, and the code on it is dark, to be read.
void makeIdBox(QLineEdit* box)
{
    box->setEnabled(false);
    box->setReadOnly(true);
    // Setting Base alone would not do: a disabled box draws its text in the disabled colour, so
    // that role is set to black too.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, QColor(200, 200, 200));
    colours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    box->setPalette(colours);
}

} // namespace

// Handlers are connected only once every control exists, and Form_Load runs last, so the first
// listing fills the grid with every signal already wired.
clientes::clientes(QWidget* over)
    : Form(screenLayout, over)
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

    list_ = new SearchList(*this, listDescription());
    // The grid belongs to the SearchList; it is kept here so that row clicks can be handled and
    // row cells read.
    Grid1_ = list_->Grid1();

    Label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("Código"), 360, 6120, 1440, 315, caption, centred);
    codigo_ = add<QLineEdit>(QStringLiteral("codigo"), 360, 6360, 1455, 285);
    codigo_->setFont(caption);
    // The id is only shown: it is filled from the grid and never typed, and the save goes by
    // elegido_ rather than by this box's text.
    makeIdBox(codigo_);
    Label3_ = addLabel(QStringLiteral("Label3"), QStringLiteral("Apellido y Nombre"), 2040, 6120, 1920, 315, caption,
                       centred);
    apellido_ = add<QLineEdit>(QStringLiteral("apellido"), 2040, 6360, 1815, 285);
    apellido_->setFont(caption);
    // Each typed box is given the length of the record column its value is saved to.
    TypedText::guard(apellido_, CustomerRecords::nombreLength);
    Label4_ = addLabel(QStringLiteral("Label4"), QStringLiteral("Telefono"), 4080, 6120, 1785, 315, caption, centred);
    telefono_ = add<QLineEdit>(QStringLiteral("telefono"), 4080, 6360, 1815, 285);
    telefono_->setFont(caption);
    TypedText::guard(telefono_, CustomerRecords::telefonoLength);
    cargolabel_ = addLabel(QStringLiteral("cargolabel"), QStringLiteral("Cargos"), 6120, 6120, 1425, 315, caption,
                           centred);
    cargobox_ = new EditableCombo(small, groups, QStringLiteral("Docentes"), this);
    place(cargobox_, QStringLiteral("cargobox"), 6120, 6360, 1455, 315);
    TypedText::guard(cargobox_, CustomerRecords::cargoLength);

    // Command2 saves, Command3 deletes, Command4 clears the fields and Command1 leaves the screen,
    // as connectHandlers wires them.
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Guardar/Modificar"), 360, 6840, 1695, 375, button);
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Borrar Cliente"), 2280, 6840, 1695, 375, button);
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Borrar Campos"), 4200, 6840, 1695, 375, button);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 6840, 6840, 1695, 375, button);
    // The whole list in and out, in the screen's free space.
    importar_ = addButton(QStringLiteral("importar"), QStringLiteral("Importar..."), 8040, 4920, 1215, 375, button);
    exportar_ = addButton(QStringLiteral("exportar"), QStringLiteral("Exportar..."), 8040, 5400, 1215, 375, button);

    // buildDetails must run before the tab order is set, because that order names curso_, limite_,
    // avisos_ and alergenos_, which it creates.
    buildDetails();

    // The grid comes first, so it holds the focus when the screen opens; the group box comes
    // after the buttons, the details after it.
    setTabOrderOf({Grid1_, list_->buscar1(), list_->Combo1(), codigo_, apellido_, telefono_, Command4_, Command3_, Command2_,
                   Command1_, cargobox_, curso_, limite_, avisos_, alergenos_, importar_, exportar_});
    Grid1_->setFocus();
}

void clientes::buildDetails()
{
    const QFont caption = Fonts::verdana(9.75);
    const QFont small = Fonts::verdana(8.25);
    // The class beside the group; the limit, the notices and the allergens beside the list.
    addLabel(QStringLiteral("cursolabel"), QStringLiteral("Curso"), 7680, 6120, 1500, 315, caption, centred);
    curso_ = add<QLineEdit>(QStringLiteral("curso"), 7680, 6360, 1455, 285);
    curso_->setFont(caption);
    TypedText::guard(curso_, CustomerDetailsRecords::cursoLength);
    addLabel(QStringLiteral("limitelabel"), QStringLiteral("Límite $"), 8040, 1920, 1260, 255, small);
    limite_ = add<QLineEdit>(QStringLiteral("limite"), 8040, 2160, 1260, 285);
    limite_->setFont(caption);
    limite_->setAlignment(Qt::AlignRight);
    limite_->setToolTip(QStringLiteral("Lo más que puede deber el cliente; vacío: sin límite"));
    // Unlike the other boxes, the limit has a fixed bound of 20 characters; whether the text is an
    // amount is decided at save time by readLimit.
    TypedText::guard(limite_, 20);
    addLabel(QStringLiteral("avisoslabel"), QStringLiteral("Avisos"), 8040, 2520, 1260, 255, small);
    avisos_ = add<QLineEdit>(QStringLiteral("avisos"), 8040, 2760, 1260, 285);
    avisos_->setFont(caption);
    avisos_->setToolTip(QStringLiteral("Lo que la caja debe ver al vender, como \"celíaco\""));
    TypedText::guard(avisos_, CustomerDetailsRecords::avisosLength);
    addLabel(QStringLiteral("alergenoslabel"), QStringLiteral("Alérgenos"), 8040, 3120, 1260, 255, small);
    // borracampos passes 0 to AllergenChecks::show when the fields are emptied, and the save reads
    // the state back through AllergenChecks::checked.
    alergenos_ = AllergenChecks::add(*this, QStringLiteral("alergenos"), 8040, 3360, 1260, 1440);
}

void clientes::connectHandlers()
{
    // Both a new prefix and a new search field lead to a fresh listing; only a field change also
    // calls showField.
    connect(list_, &SearchList::prefixChanged, this, &clientes::buscar1_Change);
    connect(list_, &SearchList::fieldChanged, this, &clientes::Combo1_Click);
    connect(Grid1_, &FlexGrid::Click, this, &clientes::Grid1_Click);
    connect(Command1_, &QPushButton::clicked, this, &clientes::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &clientes::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &clientes::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &clientes::Command4_Click);
    connect(importar_, &QPushButton::clicked, this, &clientes::importar_Click);
    connect(exportar_, &QPushButton::clicked, this, &clientes::exportar_Click);
}

void clientes::actualizar()
{
    // Whatever comes of the read, no customer stays chosen: a save after it adds a new one. A
    // failed read keeps what was typed, to be saved once the list can be read.
    const SearchList::Outcome outcome = list_->actualizar();
    // The choice is dropped even when the read fails, so a save after that adds a customer instead
    // of changing one whose row may no longer be shown.
    choose({});
    if (outcome != SearchList::Outcome::Failed)
        borracampos();
}

void clientes::choose(const QString& id)
{
    // Both are set in one place, so elegido_ and Module1::id_seleccionado hold the same id after
    // each call; an empty id clears both.
    elegido_ = id;
    Module1::id_seleccionado() = id;
}

void clientes::borracampos()
{
    // cargobox_ is not cleared, so the next customer entered keeps the last group shown.
    codigo_->clear();
    apellido_->clear();
    telefono_->clear();
    curso_->clear();
    limite_->clear();
    avisos_->clear();
    AllergenChecks::show(alergenos_, 0);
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
    // The list is read for the new field before showField is called.
    list_->showField();
}

void clientes::Grid1_Click()
{
    // With no current row, neither the fields nor the choice change.
    if (!list_->hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    // The values as stored, so that saving them again changes nothing.
    codigo_->setText(Grid1_->TextMatrix(row, 0));
    TypedText::show(apellido_, Grid1_->TextMatrix(row, 1));
    TypedText::show(telefono_, Grid1_->TextMatrix(row, 2));
    TypedText::show(cargobox_, Grid1_->TextMatrix(row, 3));
    // The details below are read by codigo_'s text, which was set from the same cell just above,
    // so the details and the choice name the same customer.
    choose(Grid1_->TextMatrix(row, 0));
    // If the details read fails, it is reported and the detail boxes keep their old text, while
    // the main fields and the choice already show the new row.
    ErrorReport::guard(
        [&] {
            const DetallesCliente detalles = CustomerDetailsRecords::read(codigo_->text());
            TypedText::show(curso_, detalles.curso);
            TypedText::show(avisos_, detalles.avisos);
            // limitText gives the box's text for the stored limit, which may be unset; a save
            // reads that text back through readLimit.
            limite_->setText(CustomerDetailsRecords::limitText(detalles.limite));
            AllergenChecks::show(alergenos_, detalles.alergenos);
        },
        this);
}

void clientes::Command1_Click()
{
    unload();
}

void clientes::Command2_Click()
{
    // When hasName refuses the name, nothing is saved and the fields stay as typed.
    if (!CustomerRules::hasName(apellido_->text()))
        return;
    // The limit starts unset and is filled only by readLimit; as the message below says, an empty
    // box is accepted as no limit, and "1500" or "1500,50" as amounts.
    DetallesCliente detalles{curso_->text(), avisos_->text(), AllergenChecks::checked(alergenos_), std::nullopt};
    if (!CustomerDetailsRecords::readLimit(limite_->text(), detalles.limite)) {
        MsgBox::show(QStringLiteral("El límite debe ser un importe de 0 o más, como 1500 o 1500,50, o quedar vacío "
                                    "para no tener límite."),
                     MsgBox::OkOnly, {}, this);
        limite_->setFocus();
        return;
    }
    ErrorReport::guard(
        [&] {
            // The customer to change is the one this screen chose, whose id the codigo box shows
            // (none: a new customer); a key another screen left is never taken for it. Its
            // details are stored with it.
            CustomerDetailsRecords::saveWithCustomer(elegido_, apellido_->text(), telefono_->text(),
                                                     cargobox_->currentText(), detalles);
            // Only after a save that succeeds: the list is read again and the choice dropped. If
            // the save throws, the fields keep what was typed.
            actualizar();
        },
        this);
}

void clientes::Command3_Click()
{
    if (!list_->hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    // The id comes from the grid's current row, not from elegido_ or codigo_; choose makes it the
    // chosen customer even if the fields show another one.
    const QString id = Grid1_->TextMatrix(row, 0);
    choose(id);
    const QString nombre = Grid1_->TextMatrix(row, 1);
    // The question names the customer of the current row, whatever the entry fields show; Enter
    // answers No.
    const bool confirmed = MsgBox::show(CatalogueMessages::deleteCustomer(id, nombre),
                                        MsgBox::YesNo | MsgBox::DefaultNo, QStringLiteral("Ayuda"), this)
                           == MsgBox::Yes;
    // The relisting runs whether or not the answer was Yes, so a No also clears the fields and
    // drops the choice.
    ErrorReport::guard(
        [&] {
            if (confirmed) {
                // When the customer owes, nothing is deleted: hecho is false and the Borrado
                // carries what customerOwes reports, namely how many items and what they come to.
                const Borrado borrado = CustomerRecords::removeUnlessOwing(id);
                if (!borrado.hecho)
                    MsgBox::show(CatalogueMessages::customerOwes(nombre, borrado), MsgBox::OkOnly, {}, this);
            }
            actualizar();
        },
        this);
}

void clientes::Command4_Click()
{
    // Empty fields are a new customer: the one chosen before is let go.
    borracampos();
    choose({});
}

void clientes::importar_Click()
{
    const QString path = OpenFileDialog::ask(this, QStringLiteral("Importar clientes"));
    // An empty path imports nothing.
    if (!path.isEmpty())
        importFrom(path);
}

bool clientes::importFrom(const QString& path)
{
    CustomerImport job;
    // GroupForAll makes the dialog offer the groups in place of the update choice. The list is
    // read again after the import whatever the import returned.
    const bool imported = ListExchange::importFrom(this, job, path, ImportDialog::Choice::GroupForAll, groups);
    actualizar();
    return imported;
}

QString clientes::proposedExportPath()
{
    // The proposed file is built from "clientes" and today's date.
    return ExportPlace::proposedPath(QStringLiteral("clientes"), QDate::currentDate());
}

void clientes::exportar_Click()
{
    const QString path = ExportDialog::ask(this, proposedExportPath());
    if (!path.isEmpty())
        exportTo(path);
}

bool clientes::exportTo(const QString& path)
{
    // CustomerRecords::sheet supplies the rows that are written; ListExchange reports any failure
    // to the operator.
    return ListExchange::exportTo(this, &CustomerRecords::sheet, path);
}
