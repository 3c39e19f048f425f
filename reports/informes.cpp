// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/informes.h"

#include "core/datetext.h"
#include "core/moneysum.h"
#include "exchange/exportplace.h"
#include "exchange/spreadsheetfile.h"
#include "core/tabrows.h"
#include "printing/debtorslisting.h"
#include "printing/takingslisting.h"
#include "toolkit/errorreport.h"
#include "toolkit/exportdialog.h"
#include "toolkit/flexgrid.h"
#include "toolkit/gridheadings.h"
#include "toolkit/fonts.h"
#include "toolkit/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Red is used for the selected grid row's background and for the total's text.
const QColor rojo(255, 0, 0);

// Places and sizes on this form are in the units of its 12000 by 9000 FormLayout. gridLeft is
// shared by the grid and its heading labels so that both line up.
constexpr int gridLeft = 240;
constexpr int headingTop = 1560;

// A grid column holds its heading text and its width in form units. Each table below both sizes
// the grid's columns and places their heading labels.
struct Column {
    const char16_t* title;
    int width;
};

// There are six columns, as many as the grid is created with, so these widths fill it exactly.
constexpr Column deudoresColumns[] = {{u"Nombre", 3800}, {u"Grupo", 1900}, {u"Teléfono", 1700},
                                      {u"Art.", 700},    {u"Debe", 1400},  {u"Desde", 1300}};
// There are four columns; leerCaja adds two zero widths after them so the grid's fifth and sixth
// columns take no room.
constexpr Column cajaColumns[] = {{u"Cliente", 5000}, {u"Grupo", 2200}, {u"Art.", 900}, {u"Importe", 1600}};
// There are six columns like the debtors'; Excede holds what each customer owes beyond the limit.
constexpr Column limiteColumns[] = {{u"Nombre", 3800}, {u"Curso", 1900}, {u"Teléfono", 1700},
                                    {u"Límite", 1400}, {u"Debe", 1400}, {u"Excede", 1300}};

// Collects just the widths of a column table, in its order, in the form FlexGrid::reload takes.
template <size_t N>
QList<int> widths(const Column (&columns)[N])
{
    QList<int> result;
    for (const Column& column : columns)
        result << column.width;
    return result;
}

} // namespace

// Today's date is taken once here. hoy_ names the printed debtors listing and the export files
// however long the form stays open, and it is the first day shown for the takings.
informes::informes(QWidget* over)
    : Form(FormLayout{12000, 9000, QPoint(0, 0), QStringLiteral(":/pictures/informes.jpg"), false}, over),
      hoy_(QDate::currentDate())
{
    setObjectName(QStringLiteral("informes"));
    maximiseCentred();
    const QColor highlightText = palette().color(QPalette::HighlightedText);

    Label1_ = addLabel(QStringLiteral("Label1"), QStringLiteral("Deudores"), 240, 360, 7000, 735,
                       Fonts::verdana(20.25, true), Qt::AlignLeft | Qt::AlignTop, highlightText);
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("Deudores"), 240, 1080, 1455, 375, Fonts::tahoma(9.75));
    Command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("Caja del día"), 1800, 1080, 1455, 375,
                          Fonts::tahoma(9.75));

    Command6_ = addButton(QStringLiteral("Command6"), QStringLiteral("Sobre el límite"), 7320, 1080, 1695, 375,
                          Fonts::tahoma(9.75));

    Label2_ = addLabel(QStringLiteral("Label2"), QStringLiteral("Grupo"), 3600, 1125, 735, 270, Fonts::verdana(9.75));
    // Label2 with Combo1 and Label3 with fecha take the same place on the form. mostrar shows one
    // pair at a time: the group filter for the debtors, the day for the takings.
    Combo1_ = add<QComboBox>(QStringLiteral("Combo1"), 4380, 1080, 2655, 315);
    Combo1_->setFont(Fonts::verdana(8.25));
    Label3_ = addLabel(QStringLiteral("Label3"), QStringLiteral("Día"), 3600, 1125, 735, 270, Fonts::verdana(9.75));
    fecha_ = add<QDateEdit>(QStringLiteral("fecha"), 4380, 1080, 1695, 375);
    fecha_->setFont(Fonts::verdana(9.75));
    fecha_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha_->setCalendarPopup(true);
    // The date is set before dateChanged is connected further down, so setting it here reads
    // nothing.
    fecha_->setDate(hoy_);

    // One heading label over each column, as on the account screen.
    const auto headings = [this](const auto& columns, const QString& prefix) {
        QList<QLabel*> labels;
        // Each label starts 60 units inside its column and is 60 narrower. For example, the
        // debtors' Nombre label sits at 300, and Grupo sits at 240 + 60 + 3800 = 4100 with width
        // 1840.
        int left = gridLeft + 60;
        int n = 0;
        for (const Column& column : columns) {
            labels << addLabel(prefix + QString::number(++n), QString::fromUtf16(column.title), left, headingTop,
                               column.width - 60, 240, Fonts::verdana(8.25));
            left += column.width;
        }
        return labels;
    };
    encabezadoDeudores_ = headings(deudoresColumns, QStringLiteral("LabelDeudores"));
    encabezadoCaja_ = headings(cajaColumns, QStringLiteral("LabelCaja"));
    encabezadoLimite_ = headings(limiteColumns, QStringLiteral("LabelLimite"));

    // Six columns are the most any list needs; the takings list sets the widths of the last two to
    // zero.
    Grid1_ = new FlexGrid(6, this);
    place(Grid1_, QStringLiteral("Grid1"), gridLeft, 1800, 11175, 5055);
    Grid1_->setFont(Fonts::tahoma(11.25));
    Grid1_->setBackColorSel(rojo);
    Grid1_->setForeColorSel(Qt::white);
    QList<QWidget*> encabezados;
    // All three heading sets go to GridHeadings at once; mostrar decides which set is visible.
    for (QLabel* label : encabezadoDeudores_ + encabezadoCaja_ + encabezadoLimite_)
        encabezados << label;
    new GridHeadings(Grid1_, encabezados);

    Label9_ = addLabel(QStringLiteral("Label9"), QString(), 240, 7080, 6600, 345, Fonts::verdana(12), Qt::AlignLeft | Qt::AlignTop,
                       highlightText);
    // The lines annulled on the day, apart from the day's sales.
    Label10_ = addLabel(QStringLiteral("Label10"), QString(), 240, 7440, 6600, 345, Fonts::verdana(12),
                        Qt::AlignLeft | Qt::AlignTop, highlightText);
    Label7_ = addLabel(QStringLiteral("Label7"), QStringLiteral("Total $"), 6900, 7080, 2700, 345,
                       Fonts::verdana(14.25, true), Qt::AlignRight | Qt::AlignTop, highlightText);
    total_ = add<QLineEdit>(QStringLiteral("total"), 9720, 6960, 1695, 570);
    total_->setFont(Fonts::verdana(20.25, true));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette colours = total_->palette();
    colours.setColor(QPalette::Text, rojo);
    total_->setPalette(colours);
    total_->setReadOnly(true);
    total_->setText(QStringLiteral("0"));

    Command3_ = addButton(QStringLiteral("Command3"), QStringLiteral("Imprimir"), 240, 8160, 1455, 495, Fonts::tahoma(9.75));
    // A plain button, so that the style underlines the E of its Alt+E.
    Command4_ = add<QPushButton>(QStringLiteral("Command4"), 1920, 8160, 1455, 495);
    Command4_->setText(QStringLiteral("&Exportar"));
    Command4_->setFont(Fonts::tahoma(9.75));
    Command4_->setAutoDefault(false);
    Command5_ = addButton(QStringLiteral("Command5"), QStringLiteral("Volver"), 9960, 8160, 1455, 495, Fonts::tahoma(9.75));

    setTabOrderOf({Command1_, Command2_, Combo1_, fecha_, Command6_, Grid1_, Command3_, Command4_, Command5_, total_});

    connect(Command1_, &QPushButton::clicked, this, &informes::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &informes::Command2_Click);
    connect(Command3_, &QPushButton::clicked, this, &informes::Command3_Click);
    connect(Command4_, &QPushButton::clicked, this, &informes::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &informes::Command5_Click);
    connect(Command6_, &QPushButton::clicked, this, &informes::Command6_Click);

    // Form_Load fills the group filter and shows the debtors before the filter and day signals are
    // connected below.
    Form_Load();
    // Connected once the first list is on view: filling the filter chooses nothing.
    connect(Combo1_, &QComboBox::activated, this, [this] { ErrorReport::guard([this] { leerDeudores(); }, this); });
    // A new day reloads the takings; the date field is visible only while they are shown.
    connect(fecha_, &QDateEdit::dateChanged, this, [this] { ErrorReport::guard([this] { leerCaja(); }, this); });
    Command1_->setFocus();
}

void informes::Form_Load()
{
    // Groups are filled before the debtors are read, because leerDeudores takes the chosen group
    // from Combo1_.
    ErrorReport::guard([this] { llenarGrupos(); }, this);
    mostrar(Lista::Deudores);
}

void informes::llenarGrupos()
{
    const QStringList grupos = DebtorRecords::grupos();
    Combo1_->clear();
    // Entry 0 is the "all" choice and carries no data; each group carries its own name as data,
    // which grupoElegido returns.
    Combo1_->addItem(todosText());
    for (const QString& grupo : grupos)
        Combo1_->addItem(grupo, grupo);
    Combo1_->setCurrentIndex(0);
}

std::optional<QString> informes::grupoElegido() const
{
    // Index 0, the "all" entry, and -1, an empty combo, both mean no filter.
    if (Combo1_->currentIndex() <= 0)
        return std::nullopt;
    return Combo1_->currentData().toString();
}

void informes::mostrar(Lista lista)
{
    // lista_ chooses the data that Print and Export use; it is set before the read below, whatever
    // that read's outcome.
    lista_ = lista;
    const bool deudores = lista == Lista::Deudores;
    const bool caja = lista == Lista::Caja;
    const bool limite = lista == Lista::SobreLimite;
    // For example, Lista::Caja gives "Caja del día", and any list that is neither debtors nor
    // takings gets the over-limit title.
    Label1_->setText(deudores ? QStringLiteral("Deudores")
                              : caja ? QStringLiteral("Caja del día") : QStringLiteral("Sobre el límite de deuda"));
    Label2_->setVisible(deudores);
    Combo1_->setVisible(deudores);
    Label3_->setVisible(caja);
    fecha_->setVisible(caja);
    for (QLabel* label : std::as_const(encabezadoDeudores_))
        label->setVisible(deudores);
    for (QLabel* label : std::as_const(encabezadoCaja_))
        label->setVisible(caja);
    for (QLabel* label : std::as_const(encabezadoLimite_))
        label->setVisible(limite);
    Label7_->setText(caja ? QStringLiteral("Total cobrado $") : QStringLiteral("Total $"));
    Label9_->setVisible(caja);
    Label10_->setVisible(caja);
    // The list over the limit is read on screen and exported; it has no printed form.
    Command3_->setEnabled(!limite);
    // Only the reader for the chosen list runs, inside ErrorReport::guard with this form passed to
    // it.
    ErrorReport::guard(
        [this, lista] {
            if (lista == Lista::Deudores)
                leerDeudores();
            else if (lista == Lista::Caja)
                leerCaja();
            else
                leerSobreLimite();
        },
        this);
}

void informes::leerDeudores()
{
    // Read first: a failing query leaves the list as it was.
    ListaDeudores lista = DebtorRecords::deudores(grupoElegido());
    // Each group adds its debtors' rows and then one subtotal row, whose amount sits in the Debe
    // column.
    TabRows rows;
    for (const GrupoDeudor& grupo : std::as_const(lista.grupos)) {
        for (const Deudor& deudor : grupo.deudores) {
            rows.startRow();
            rows.addCell(deudor.nombre);
            rows.addCell(deudor.cargo);
            rows.addCell(deudor.telefono);
            rows.addCell(QString::number(deudor.items));
            rows.addCell(deudor.debe);
            rows.addCell(DateText::shortDate(deudor.desde));
        }
        rows.startRow();
        // The subtotal's label takes the name column; Grupo, Teléfono and Art. stay empty, and
        // Desde gets no cell.
        rows.addCell(u"   ", DebtorsListing::subtotalText(grupo.cargo));
        rows.addCell(QString());
        rows.addCell(QString());
        rows.addCell(QString());
        rows.addCell(grupo.subtotal);
    }
    // The list is kept for Print and Export, which use this copy instead of reading again; it is
    // assigned only after the query has returned.
    deudores_ = std::move(lista);
    Grid1_->reload(widths(deudoresColumns), std::move(rows));
    // The total comes from the query result, not from adding up the grid's subtotals.
    total_->setText(deudores_.total);
}

void informes::leerCaja()
{
    // As with the debtors, the read comes first: a failing query leaves caja_, the grid and both
    // labels as they were.
    Caja caja = TakingsRecords::delDia(fecha_->date());
    TabRows rows;
    for (const Cobro& cobro : std::as_const(caja.cobros)) {
        rows.startRow();
        rows.addCell(cobro.nombre);
        rows.addCell(cobro.cargo);
        rows.addCell(QString::number(cobro.items));
        rows.addCell(cobro.importe);
    }
    caja_ = std::move(caja);
    // The debtors' last two columns are not used here.
    Grid1_->reload(widths(cajaColumns) + QList<int>{0, 0}, std::move(rows));
    total_->setText(caja_.totalCobrado);
    // The singular is used for exactly one line: 1 gives " línea, $ ", while 0 and 3 give "
    // líneas, $ ".
    Label9_->setText(TakingsRecords::ventasDelDiaText() + QStringLiteral(": ") + QString::number(caja_.lineasVendidas)
                     + (caja_.lineasVendidas == 1 ? QStringLiteral(" línea, $ ") : QStringLiteral(" líneas, $ "))
                     + caja_.totalVendido);
    Label10_->setText(TakingsRecords::anuladasDelDiaText() + QStringLiteral(": ") + QString::number(caja_.lineasAnuladas)
                      + (caja_.lineasAnuladas == 1 ? QStringLiteral(" línea, $ ") : QStringLiteral(" líneas, $ "))
                      + caja_.totalAnulado);
}

void informes::leerSobreLimite()
{
    // The over-limit customers are read with no filter; the group combo is hidden for this list.
    QList<SobreLimite> lista = CustomerDetailsRecords::sobreLimite();
    TabRows rows;
    MoneySum total;
    for (const SobreLimite& cliente : std::as_const(lista)) {
        rows.startRow();
        rows.addCell(cliente.nombre);
        rows.addCell(cliente.curso);
        rows.addCell(cliente.telefono);
        rows.addCell(cliente.limite.text());
        rows.addCell(cliente.debe.text());
        // Excede is the debt minus the limit, subtracted as money values before conversion to
        // text.
        rows.addCell((cliente.debe - cliente.limite).text());
        // The total adds what each customer owes, not the excess: two customers owing 150 and 80
        // give 230.
        total.add(cliente.debe);
    }
    sobreLimite_ = std::move(lista);
    Grid1_->reload(widths(limiteColumns), std::move(rows));
    total_->setText(total.text());
}

void informes::Command6_Click()
{
    mostrar(Lista::SobreLimite);
}

void informes::Command1_Click()
{
    mostrar(Lista::Deudores);
}

void informes::Command2_Click()
{
    mostrar(Lista::Caja);
}

void informes::Command3_Click()
{
    // Any list other than the debtors prints as takings; the over-limit list cannot reach here
    // because mostrar disables Print for it.
    const PrintResult printed = lista_ == Lista::Deudores
                                    ? DebtorsListing(deudores_, grupoElegido().value_or(QString()), hoy_).print()
                                    : TakingsListing(caja_).print();
    // A PrintResult is false when it carries a reason, and that reason is shown to the operator as
    // it is.
    if (!printed)
        MsgBox::show(printed.message(), MsgBox::Critical, {}, this);
}

QString informes::proposedExportPath() const
{
    // Files for the debtors and the over-limit list are named with today's date; files for the
    // takings are named with the day they show, caja_.dia.
    if (lista_ == Lista::SobreLimite)
        return ExportPlace::proposedPath(QStringLiteral("sobre-el-limite"), hoy_);
    return lista_ == Lista::Deudores ? ExportPlace::proposedPath(QStringLiteral("deudores"), hoy_)
                                     : ExportPlace::proposedPath(QStringLiteral("caja"), caja_.dia);
}

void informes::Command4_Click()
{
    const QString path = ExportDialog::ask(this, proposedExportPath());
    // Nothing is written when the dialog returns an empty path.
    if (!path.isEmpty())
        exportTo(path);
}

// Writes the held data of the list on view, not the grid's cells; on failure it shows the error
// and returns false.
bool informes::exportTo(const QString& path)
{
    QString error;
    const SheetTable table = lista_ == Lista::SobreLimite ? CustomerDetailsRecords::sheet(sobreLimite_)
                             : lista_ == Lista::Deudores  ? DebtorRecords::sheet(deudores_)
                                                          : TakingsRecords::sheet(caja_);
    const bool written = SpreadsheetFile::write(path, table, &error);
    if (!written)
        MsgBox::show(QStringLiteral("No se pudo guardar el archivo ") + path + QStringLiteral(": ") + error, MsgBox::Critical,
                     {}, this);
    return written;
}

void informes::Command5_Click()
{
    unload();
}
