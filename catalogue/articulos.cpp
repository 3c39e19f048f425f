#include "catalogue/articulos.h"

#include "catalogue/articlerecords.h"
#include "catalogue/editablecombo.h"
#include "data/module1.h"
#include "printing/pricelist.h"
#include "toolkit/errorreport.h"
#include "toolkit/flexgrid.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const FormLayout screenLayout{9435, 7455, QPoint(1245, 1020), QStringLiteral(":/pictures/articulos.jpg"), false};

constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// One line of headings spaced to stand over the visible columns (bar code, description, price).
QString headings()
{
    return blanks(2) + QStringLiteral("Código") + blanks(10) + QStringLiteral("Descripción") + blanks(45)
           + QStringLiteral("Precio");
}

} // namespace

articulos::articulos(QWidget* parent)
    : Form(screenLayout, parent)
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
    const QFont small = Fonts::verdana(8.25);
    const QFont button = Fonts::tahoma(9.75);

    Label7_ = addLabel(QStringLiteral("Label7"), QStringLiteral("Buscar por:"), 480, 360, 1560, 315, caption, centred);
    Combo1_ = add<QComboBox>(QStringLiteral("Combo1"), 480, 600, 1455, 315);
    Combo1_->setFont(small);
    EditableCombo::prepare(Combo1_, ArticleRecords::searchFields().captions(), QStringLiteral("Código"));
    Label9_ = addLabel(QStringLiteral("Label9"), QStringLiteral("Ingrese"), 2520, 360, 840, 315, caption, centred);
    Label8_ = addLabel(QStringLiteral("Label8"), QStringLiteral("Código"), 3360, 360, 1200, 315, caption);
    buscar1_ = add<QLineEdit>(QStringLiteral("buscar1"), 2520, 600, 2175, 270);
    buscar1_->setFont(caption);
    Label1_ = addLabel(QStringLiteral("Label1"), headings(), 360, 1080, 5895, 255, small);

    Grid1_ = new FlexGrid(4, this);
    place(Grid1_, QStringLiteral("Grid1"), 480, 1320, 6375, 4095);
    Grid1_->setFont(Fonts::tahoma(9.75));
    Grid1_->setColWidth(0, 0);

    Command5_ = addButton(QStringLiteral("Command5"), QStringLiteral("Imprimir Lista"), 7320, 4920, 1695, 375, button);
    Label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("Código de Barras"), 480, 5520, 2160, 315, caption);
    codigo_ = add<QLineEdit>(QStringLiteral("codigo"), 480, 5760, 2175, 285);
    codigo_->setFont(caption);
    Label4_ = addLabel(QStringLiteral("Label4"), QStringLiteral("Precio"), 3120, 5520, 840, 315, caption);
    precio_ = add<QLineEdit>(QStringLiteral("precio"), 3120, 5760, 855, 285);
    precio_->setFont(caption);
    Label3_ = addLabel(QStringLiteral("Label3"), QStringLiteral("Detalle"), 480, 6120, 2160, 315, caption);
    descripcion_ = add<QLineEdit>(QStringLiteral("descripcion"), 480, 6360, 6255, 285);
    descripcion_->setFont(caption);

    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Guardar/Modificar"), 480, 6720, 1695, 375, button);
    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Borrar Articulo"), 2640, 6720, 1695, 375, button);
    Command4_ = addButton(QStringLiteral("Command4"), QStringLiteral("Borrar Campos"), 5040, 6720, 1695, 375, button);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Volver"), 7440, 6720, 1695, 375, button);

    // The search field holds the focus when the screen opens; the entry fields come after the
    // buttons, backwards, and "Imprimir Lista" last.
    setTabOrderOf({Combo1_, buscar1_, Grid1_, Command1_, Command2_, Command3_, Command4_, precio_, descripcion_,
                   codigo_, Command5_});
    Combo1_->setFocus();
}

void articulos::connectHandlers()
{
    connect(buscar1_, &QLineEdit::textChanged, this, &articulos::buscar1_Change);
    // Only typing in the box counts; choosing an item from its list takes effect at the next
    // refresh.
    connect(Combo1_->lineEdit(), &QLineEdit::textEdited, this, &articulos::Combo1_Change);
    connect(Grid1_, &FlexGrid::DblClick, this, &articulos::Grid1_DblClick);
    connect(Command1_, &QPushButton::clicked, this, &articulos::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &articulos::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &articulos::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &articulos::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &articulos::Command5_Click);
}

void articulos::actualizar()
{
    ErrorReport::guard(
        [&] {
            // A search field that names no column (a field name half typed) runs no statement:
            // the list stays.
            std::optional<TabRows> rows = ArticleRecords::list(Combo1_->currentText(), buscar1_->text());
            if (rows) {
                Grid1_->setRows(0);
                Grid1_->Clear();
                Grid1_->setRedraw(true);
                Grid1_->setColWidth(0, 0);
                Grid1_->setColWidth(1, 1000);
                Grid1_->setColWidth(2, 3600);
                Grid1_->setColWidth(3, 1100);
                Grid1_->AddItems(std::move(*rows));
            }
            borracampos();
            Module1::id_seleccionado().clear();
        },
        this);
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
    Label8_->setText(Combo1_->currentText());
}

bool articulos::hasCurrentRow() const
{
    return Grid1_->Row() >= 0 && Grid1_->Row() < Grid1_->Rows();
}

void articulos::Grid1_DblClick()
{
    if (!hasCurrentRow())
        return;
    const int row = Grid1_->Row();
    codigo_->setText(Grid1_->TextMatrix(row, 1));
    descripcion_->setText(Grid1_->TextMatrix(row, 2));
    precio_->setText(Grid1_->TextMatrix(row, 3));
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
        if (hasCurrentRow())
            Module1::id_seleccionado() = Grid1_->TextMatrix(Grid1_->Row(), 0);
        return;
    }
    const QString price = ArticleRecords::priceText(precio_->text());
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

void articulos::Command3_Click()
{
    if (!hasCurrentRow())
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
    const PrintResult printed = PriceList(*Grid1_).print();
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}
