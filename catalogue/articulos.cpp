// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/articulos.h"

#include "catalogue/allergenchecks.h"
#include "catalogue/cataloguemessages.h"
#include "catalogue/pricequestion.h"
#include "catalogue/listexchange.h"
#include "exchange/articleimport.h"
#include "store/articleallergens.h"
#include "store/articlerecords.h"
#include "store/articlerules.h"
#include "exchange/exportplace.h"
#include "db/module1.h"
#include "core/money.h"
#include "printing/pricelist.h"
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
    Command6_ = addButton(QStringLiteral("Command6"), QStringLiteral("Códigos Repetidos"), 7320, 4440, 1695, 375,
                          button);
    Command6_->setCheckable(true);
    // The whole list in and out, in the screen's free space.
    importar_ = addButton(QStringLiteral("importar"), QStringLiteral("Importar..."), 7320, 3480, 1695, 375, button);
    exportar_ = addButton(QStringLiteral("exportar"), QStringLiteral("Exportar..."), 7320, 3960, 1695, 375, button);

    // The search field holds the focus when the screen opens; the entry fields come after the
    // buttons, backwards, then "Imprimir Lista" and "Códigos Repetidos".
    // What the article contains, beside the list.
    addLabel(QStringLiteral("alergenoslabel"), QStringLiteral("Alérgenos"), 7320, 1200, 1695, 255,
             Fonts::verdana(8.25));
    alergenos_ = AllergenChecks::add(*this, QStringLiteral("alergenos"), 7320, 1440, 1695, 1920);

    setTabOrderOf({list_->Combo1(), list_->buscar1(), Grid1_, Command1_, Command2_, Command3_, Command4_, precio_, descripcion_,
                   codigo_, alergenos_, Command5_, Command6_, importar_, exportar_});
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
    connect(importar_, &QPushButton::clicked, this, &articulos::importar_Click);
    connect(exportar_, &QPushButton::clicked, this, &articulos::exportar_Click);
    connect(Command5_, &QPushButton::clicked, this, &articulos::Command5_Click);
    connect(Command6_, &QPushButton::clicked, this, &articulos::Command6_Click);
    connect(precio_, &QLineEdit::editingFinished, this, &articulos::showStoredPrice);
}

void articulos::actualizar()
{
    // Whatever comes of the read, no article stays chosen: a save after it adds a new one. A
    // failed read keeps what was typed.
    choose({});
    if (repetidos_ && listRepeated()) {
        borracampos();
        return;
    }
    // A search field that names no column (a field name half typed) runs no statement: the
    // list stays, but the screen still returns to entering a new article.
    if (list_->actualizar() == SearchList::Outcome::Failed)
        return;
    borracampos();
}

void articulos::choose(const QString& id)
{
    elegido_ = id;
    Module1::id_seleccionado() = id;
}

void articulos::borracampos()
{
    codigo_->clear();
    descripcion_->clear();
    precio_->clear();
    AllergenChecks::show(alergenos_, 0);
}

void articulos::Form_Load()
{
    actualizar();
}

void articulos::buscar1_Change()
{
    repetidos_ = false;
    Command6_->setChecked(false);
    actualizar();
}

void articulos::Combo1_Change()
{
    repetidos_ = false;
    Command6_->setChecked(false);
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
    choose(Grid1_->TextMatrix(row, 0));
    ErrorReport::guard([&] { AllergenChecks::show(alergenos_, ArticleAllergenRecords::read(Grid1_->TextMatrix(row, 0))); },
                       this);
}

void articulos::Command1_Click()
{
    unload();
}

void articulos::Command2_Click()
{
    // Without a description the button only chooses the article under the current row; the
    // next save with a description changes it.
    if (!ArticleRules::hasDescription(descripcion_->text())) {
        if (list_->hasCurrentRow())
            choose(Grid1_->TextMatrix(Grid1_->Row(), 0));
        return;
    }
    const QString priceProblem = ArticleRules::priceRefusal(precio_->text());
    if (!priceProblem.isEmpty()) {
        MsgBox::show(priceProblem, MsgBox::OkOnly, {}, this);
        precio_->setFocus();
        return;
    }
    const std::optional<QString> stored = ArticleRecords::storedPrice(precio_->text());
    const QString& price = *stored;
    ErrorReport::guard(
        [&] {
            const PriceQuestion::Answer answer =
                PriceQuestion::ask(elegido_, descripcion_->text(), price, this);
            if (!answer.save) {
                precio_->setFocus();
                return;
            }
            // A code another article has would make one scan charge both: refused, and what was
            // typed stays to be mended.
            const std::optional<Article> taken = ArticleRecords::saveUnlessCodeTaken(
                elegido_, codigo_->text(), descripcion_->text(), price, answer.cobrarImpagosAlNuevo,
                AllergenChecks::checked(alergenos_));
            if (taken) {
                MsgBox::show(CatalogueMessages::codeTaken(codigo_->text(), *taken), MsgBox::OkOnly, {}, this);
                codigo_->setFocus();
                return;
            }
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
    if (stored && Money::fromText(*stored) != Money::fromTyped(typed, NumberText::Sign::Allowed).value)
        precio_->setText(*stored);
}

void articulos::Command3_Click()
{
    if (!list_->hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    const QString id = Grid1_->TextMatrix(row, 0);
    choose(id);
    const QString nombre = Grid1_->TextMatrix(row, 2);
    // The question names the article of the current row, whatever the entry fields show; Enter
    // answers No.
    const bool confirmed = MsgBox::show(CatalogueMessages::deleteArticle(Grid1_->TextMatrix(row, 1), nombre),
                                        MsgBox::YesNo | MsgBox::DefaultNo, QStringLiteral("Ayuda"), this)
                           == MsgBox::Yes;
    ErrorReport::guard(
        [&] {
            if (confirmed) {
                const Borrado borrado = ArticleRecords::removeUnlessSold(id);
                if (!borrado.hecho)
                    MsgBox::show(CatalogueMessages::articleSold(nombre, borrado), MsgBox::OkOnly, {}, this);
            }
            actualizar();
        },
        this);
}

void articulos::Command4_Click()
{
    // Empty fields are a new article: the one chosen before is let go, so that saving never
    // overwrites it.
    borracampos();
    choose({});
}

void articulos::Command5_Click()
{
    // What the grid lists at this moment, in its order: a search narrows the printed list too.
    const PrintResult printed = PriceList(Grid1_->rowTexts()).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

void articulos::Command6_Click()
{
    repetidos_ = Command6_->isChecked();
    if (!repetidos_) {
        actualizar();
        return;
    }
    bool shown = false;
    if (!ErrorReport::guard([&] { shown = listRepeated(); }, this)) {
        repetidos_ = false;
        Command6_->setChecked(false);
        return;
    }
    if (!shown) {
        MsgBox::show(CatalogueMessages::noRepeatedCodes(), MsgBox::OkOnly, {}, this);
        return;
    }
    borracampos();
    choose({});
}

bool articulos::listRepeated()
{
    TabRows rows = ArticleRecords::repeated();
    if (rows.size() == 0) {
        // All mended: the usual list again.
        repetidos_ = false;
        Command6_->setChecked(false);
        return false;
    }
    list_->showRows(std::move(rows));
    return true;
}

void articulos::importar_Click()
{
    const QString path = OpenFileDialog::ask(this, QStringLiteral("Importar articulos"));
    if (!path.isEmpty())
        importFrom(path);
}

bool articulos::importFrom(const QString& path)
{
    ArticleImport job;
    const bool imported = ListExchange::importFrom(this, job, path, ImportDialog::Choice::UpdatePresent, {});
    actualizar();
    return imported;
}

QString articulos::proposedExportPath()
{
    return ExportPlace::proposedPath(QStringLiteral("articulos"), QDate::currentDate());
}

void articulos::exportar_Click()
{
    const QString path = ExportDialog::ask(this, proposedExportPath());
    if (!path.isEmpty())
        exportTo(path);
}

bool articulos::exportTo(const QString& path)
{
    return ListExchange::exportTo(this, &ArticleRecords::sheet, path);
}
