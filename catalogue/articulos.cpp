// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"

#include "data/articlerecords.h"
#include "data/module1.h"
#include "data/money.h"
#include "printing/pricelist.h"
#include "toolkit/editablecombo.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"
#include "toolkit/searchlist.h"
#include "toolkit/typedtext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const FormLayout screenLayout{9435, 7455, QPoint(1245, 1020), QStringLiteral(":/pictures/articulos.jpg"), false};

// The id column is hidden; the headings stand over the bar code, description and price.
SearchList::Description listDescription()
{
    return {
        ArticleRecords::listing(),
        QStringLiteral("Código"),
        SearchList::headings(
            {{2, QStringLiteral("Código")}, {10, QStringLiteral("Descripción")}, {45, QStringLiteral("Precio")}}),
        {0, 1000, 3600, 1100},
        SearchList::FieldTrigger::Typing,
        {{480, 360, 1560, 315},
         {480, 600, 1455, 315},
         {2520, 360, 840, 315},
         {3360, 360, 1200, 315},
         {2520, 600, 2175, 270},
         {360, 1080, 5895, 255},
         {480, 1320, 6375, 4095}},
    };
}

} // namespace

articulos::articulos(QWidget* over)
    : Form(screenLayout, over)
{
    // The window has no title bar; its caption only names it to the desktop.
    setWindowTitle(QStringLiteral("Form1"));
    buildControls();
    connectHandlers();
    Form_Load();
}

void articulos::buildControls()
{
    const QFont caption = Fonts::verdana(9.75);
    const QFont button = Fonts::tahoma(9.75);

    list_ = new SearchList(*this, listDescription());
    Grid1_ = list_->Grid1();

    Command5_ = addButton(QStringLiteral("Command5"), QStringLiteral("Imprimir Lista"), 7320, 4920, 1695, 375, button);
    Label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("Código de Barras"), 480, 5520, 2160, 315, caption);
    codigo_ = add<QLineEdit>(QStringLiteral("codigo"), 480, 5760, 2175, 285);
    codigo_->setFont(caption);
    TypedText::guard(codigo_, ArticleRecords::codigoLength);
    Label4_ = addLabel(QStringLiteral("Label4"), QStringLiteral("Precio"), 3120, 5520, 840, 315, caption);
    precio_ = add<QLineEdit>(QStringLiteral("precio"), 3120, 5760, 855, 285);
    precio_->setFont(caption);
    TypedText::guard(precio_);
    Label3_ = addLabel(QStringLiteral("Label3"), QStringLiteral("Detalle"), 480, 6120, 2160, 315, caption);
    descripcion_ = add<QLineEdit>(QStringLiteral("descripcion"), 480, 6360, 6255, 285);
    descripcion_->setFont(caption);
    TypedText::guard(descripcion_, ArticleRecords::nombreLength);

    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Guardar/Modificar"), 480, 6720, 1695, 375, button);
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Borrar Articulo"), 2640, 6720, 1695, 375, button);
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Borrar Campos"), 5040, 6720, 1695, 375, button);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 7440, 6720, 1695, 375, button);

    // The search field holds the focus when the screen opens; the entry fields come after the
    // buttons, backwards, and "Imprimir Lista" last.
    setTabOrderOf({list_->Combo1(), list_->buscar1(), Grid1_, Command1_, Command2_, Command3_, Command4_, precio_, descripcion_,
                   codigo_, Command5_});
    list_->Combo1()->setFocus();
}

void articulos::connectHandlers()
{
    connect(list_, &SearchList::prefixChanged, this, &articulos::buscar1_Change);
    // Only typing in the field box counts; choosing an item from its list takes effect at the
    // next refresh.
    connect(list_, &SearchList::fieldChanged, this, &articulos::Combo1_Change);
    connect(Grid1_, &FlexGrid::DblClick, this, &articulos::Grid1_DblClick);
    connect(Command1_, &QPushButton::clicked, this, &articulos::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &articulos::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &articulos::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &articulos::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &articulos::Command5_Click);
    connect(precio_, &QLineEdit::editingFinished, this, &articulos::showStoredPrice);
}

void articulos::actualizar()
{
    // A search field that names no column (a field name half typed) runs no statement: the
    // list stays, but the screen still returns to entering a new article.
    if (list_->actualizar() == SearchList::Outcome::Failed)
        return;
    borracampos();
    Module1::id_seleccionado().clear();
}

void articulos::borracampos()
{
    codigo_->clear();
    descripcion_->clear();
    precio_->clear();
}

void articulos::Form_Load()
{
    actualizar();
}

void articulos::buscar1_Change()
{
    actualizar();
}

void articulos::Combo1_Change()
{
    actualizar();
    list_->showField();
}

void articulos::Grid1_DblClick()
{
    if (!list_->hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    // The values as stored, so that saving them again changes nothing.
    TypedText::show(codigo_, Grid1_->TextMatrix(row, 1));
    TypedText::show(descripcion_, Grid1_->TextMatrix(row, 2));
    TypedText::show(precio_, Grid1_->TextMatrix(row, 3));
    Module1::id_seleccionado() = Grid1_->TextMatrix(row, 0);
}

void articulos::Command1_Click()
{
    unload();
}

void articulos::Command2_Click()
{
    // Without a description the button only chooses the article under the current row; the
    // next save with a description changes it.
    if (descripcion_->text().isEmpty()) {
        if (list_->hasCurrentRow())
            Module1::id_seleccionado() = Grid1_->TextMatrix(Grid1_->Row(), 0);
        return;
    }
    if (!ArticleRecords::isOneNumber(precio_->text())) {
        MsgBox::show(QStringLiteral("El precio debe ser un solo número, con coma o punto para los centavos (por "
                                    "ejemplo 3,75 o 3.75)."),
                     MsgBox::OkOnly, {}, this);
        precio_->setFocus();
        return;
    }
    const std::optional<QString> stored = ArticleRecords::storedPrice(precio_->text());
    if (!stored) {
        MsgBox::show(QStringLiteral("El precio debe estar entre -999999999999.99 y 999999999999.99."), MsgBox::OkOnly,
                     {}, this);
        precio_->setFocus();
        return;
    }
    const QString& price = *stored;
    ErrorReport::guard(
        [&] {
            if (!Module1::id_seleccionado().isEmpty())
                ArticleRecords::change(Module1::id_seleccionado(), codigo_->text(), descripcion_->text(), price);
            else
                ArticleRecords::add(codigo_->text(), descripcion_->text(), price);
            actualizar();
        },
        this);
}

void articulos::showStoredPrice()
{
    // A price with more than two decimals is stored rounded to the cent: the box shows it so
    // as soon as it is left, before anything is saved.
    const QString typed = precio_->text();
    const std::optional<QString> stored = ArticleRecords::storedPrice(typed);
    if (stored && Money::fromText(*stored) != Money::fromTyped(typed).value)
        precio_->setText(*stored);
}

void articulos::Command3_Click()
{
    if (!list_->hasCurrentRow())
        return;
    Module1::id_seleccionado() = Grid1_->TextMatrix(Grid1_->Row(), 0);
    const bool confirmed = MsgBox::show(QStringLiteral("Desea borrar el Artículo?"), MsgBox::YesNo,
                                        QStringLiteral("Ayuda"), this) == MsgBox::Yes;
    ErrorReport::guard(
        [&] {
            if (confirmed)
                ArticleRecords::remove(Module1::id_seleccionado());
            actualizar();
        },
        this);
}

void articulos::Command4_Click()
{
    borracampos();
}

void articulos::Command5_Click()
{
    // What the grid lists at this moment, in its order: a search narrows the printed list too.
    const PrintResult printed = PriceList(Grid1_->rowTexts()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}
