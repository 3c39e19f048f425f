// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/importdialog.h"

#include "toolkit/errorreport.h"
#include "toolkit/guide.h"
#include "toolkit/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// At most this many rows from the file go into the preview table; the counts and the write go
// through content_ as a whole.
constexpr int previewRows = 20;

} // namespace

// The order of steps matters: the preview is filled before the window is sized, because the width
// comes from its columns; the choices are filled before the guessed columns are set; the signals
// are connected last, so setup does not recount once per box, and one recount at the end writes
// the first summary.
ImportDialog::ImportDialog(ImportJob& job, const CsvContent& content, const QString& fileName, Choice choice,
                           const QStringList& groups, QWidget* over)
    : QDialog(over)
    , job_(job)
    , content_(content)
    , choice_(choice)
{
    setObjectName(QStringLiteral("importacion"));
    Guide::attach(this, QStringLiteral("importar"));
    setWindowTitle(QStringLiteral("Importar ") + job_.noun());
    auto* layout = new QVBoxLayout(this);

    archivo_ = new QLabel(this);
    archivo_->setObjectName(QStringLiteral("archivo"));
    archivo_->setText(QStringLiteral("%1 - codificación %2, separador %3, %4 filas")
                          .arg(QFileInfo(fileName).fileName(), content_.encodingName(), content_.separatorName())
                          .arg(content_.records.size()));
    layout->addWidget(archivo_);

    filas_ = new QStandardItemModel(this);
    vista_ = new QTableView(this);
    vista_->setObjectName(QStringLiteral("vista"));
    vista_->setModel(filas_);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->setMinimumHeight(180);
    layout->addWidget(vista_);
    fillPreview();

    const ImportMapping guessed = ImportColumns::guess(content_, job_.fields());
    titulos_ = new QCheckBox(QStringLiteral("La primera fila tiene los títulos de las columnas"), this);
    titulos_->setObjectName(QStringLiteral("titulos"));
    titulos_->setChecked(guessed.heading);
    layout->addWidget(titulos_);

    auto* form = new QFormLayout;
    const QList<ImportField> fields = job_.fields();
    for (int f = 0; f < fields.size(); ++f) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("columna%1").arg(f));
        columnas_.append(box);
        form->addRow(fields.at(f).name, box);
    }
    fillColumnChoices(guessed.heading);
    for (int f = 0; f < fields.size(); ++f)
        columnas_.at(f)->setCurrentIndex(guessed.columns.value(f, -1) + 1);

    // Exactly one of grupo_ and actualizar_ is created, and the other stays null; options() and
    // the connections below check for null before using either one.
    if (choice_ == Choice::GroupForAll) {
        grupo_ = new QComboBox(this);
        grupo_->setObjectName(QStringLiteral("grupo"));
        grupo_->addItem(QStringLiteral("(el de la columna)"));
        grupo_->addItems(groups);
        form->addRow(QStringLiteral("Cargo para todos"), grupo_);
    } else {
        actualizar_ = new QCheckBox(QStringLiteral("Actualizar nombre y precio de los códigos ya presentes"), this);
        actualizar_->setObjectName(QStringLiteral("actualizar"));
        form->addRow(QString(), actualizar_);
    }
    layout->addLayout(form);

    resumen_ = new QPlainTextEdit(this);
    resumen_->setObjectName(QStringLiteral("resumen"));
    resumen_->setReadOnly(true);
    layout->addWidget(resumen_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    importar_ = new QPushButton(QStringLiteral("&Importar"), this);
    importar_->setObjectName(QStringLiteral("importar"));
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    buttons->addWidget(importar_);
    buttons->addWidget(cancelar_);
    layout->addLayout(buttons);
    // Wide enough for the preview's columns, within the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Nine tenths of the available width; 720 when there is no primary screen.
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : 720;
    // For example, a preview 1000 wide on a room of 1728 gives 1040, and a preview 500 wide gives
    // 720. When room is under 720, max keeps the upper bound at 720, so clamp's lower bound never
    // exceeds its upper one.
    resize(std::clamp(previewWidth() + 40, 720, std::max(720, room)), 600);

    connect(titulos_, &QCheckBox::toggled, this, [this](bool heading) {
        // Whether the first row holds titles changes both the texts of the choices and which rows
        // count, so both steps run again.
        fillColumnChoices(heading);
        recount();
    });
    for (QComboBox* box : std::as_const(columnas_))
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::recount);
    if (grupo_)
        connect(grupo_, &QComboBox::currentIndexChanged, this, &ImportDialog::recount);
    if (actualizar_)
        connect(actualizar_, &QCheckBox::toggled, this, &ImportDialog::recount);
    connect(importar_, &QPushButton::clicked, this, &ImportDialog::importar_Click);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
    recount();
}

void ImportDialog::fillPreview()
{
    // The column count comes from ImportColumns over the whole content; a record with fewer fields
    // leaves its last cells empty.
    const int columns = ImportColumns::columnCount(content_);
    filas_->setColumnCount(columns);
    QStringList labels;
    for (int c = 0; c < columns; ++c)
        labels.append(QString::number(c + 1));
    filas_->setHorizontalHeaderLabels(labels);
    QStringList lines;
    for (int r = 0; r < content_.records.size() && r < previewRows; ++r) {
        const CsvRecord& record = content_.records.at(r);
        QList<QStandardItem*> cells;
        for (const QString& field : record.fields) {
            auto* cell = new QStandardItem(field);
            cell->setToolTip(field);
            cells.append(cell);
        }
        filas_->appendRow(cells);
        // Each row is headed by its line in the file, which is the line the report gives for
        // refused rows.
        lines.append(QString::number(record.line));
    }
    filas_->setVerticalHeaderLabels(lines);
    // Each column as wide as what it holds, up to 60 letters: a name or a description reads
    // whole, and one very long field leaves the other columns in view (the rest on hover).
    vista_->resizeColumnsToContents();
    // For example, an average letter width of 7 caps each column at 420.
    const int widest = vista_->fontMetrics().averageCharWidth() * 60;
    for (int c = 0; c < columns; ++c)
        vista_->setColumnWidth(c, std::min(vista_->columnWidth(c), widest));
}

int ImportDialog::previewWidth() const
{
    // Includes the vertical header, both frame edges and a vertical scroll bar, plus each column
    // at the width fillPreview gave it.
    int width = vista_->verticalHeader()->sizeHint().width() + 2 * vista_->frameWidth()
                + vista_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < filas_->columnCount(); ++c)
        width += vista_->columnWidth(c);
    return width;
}

void ImportDialog::fillColumnChoices(bool heading)
{
    const int columns = ImportColumns::columnCount(content_);
    // Titles are shown only when the heading box is checked and the file has at least one row.
    const QStringList titles = heading && !content_.records.isEmpty() ? content_.records.constFirst().fields : QStringList();
    for (QComboBox* box : std::as_const(columnas_)) {
        // The selected index survives the rebuild because the number of items stays the same and
        // only their texts change; the blocker keeps clear and addItem from firing recount once
        // per box, and a box with no selection goes to 0.
        const int current = box->currentIndex();
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(noColumnText());
        for (int c = 0; c < columns; ++c) {
            QString text = QStringLiteral("Columna %1").arg(c + 1);
            // A blank title adds nothing: a title of " Nombre " gives "Columna 1 (Nombre)", a
            // blank one just "Columna 1".
            if (c < titles.size() && !titles.at(c).trimmed().isEmpty())
                text += QStringLiteral(" (%1)").arg(titles.at(c).trimmed());
            box->addItem(text);
        }
        box->setCurrentIndex(current < 0 ? 0 : current);
    }
}

ImportMapping ImportDialog::mapping() const
{
    ImportMapping mapping;
    mapping.heading = titulos_->isChecked();
    for (const QComboBox* box : columnas_)
        mapping.columns.append(box->currentIndex() - 1);
    return mapping;
}

ImportOptions ImportDialog::options() const
{
    ImportOptions options;
    // Index 0 is "(el de la columna)": grupo then stays unset.
    if (grupo_ && grupo_->currentIndex() > 0)
        options.grupo = grupo_->currentText();
    // Always false when there is no update box, which is the case for the customers' import.
    options.actualizar = actualizar_ && actualizar_->isChecked();
    return options;
}

void ImportDialog::recount()
{
    // prepare runs again after every change of column or choice; when it fails, the summary says
    // so and the import button is disabled.
    const bool counted = ErrorReport::guard([&] { job_.prepare(content_, mapping(), options()); }, this);
    if (!counted) {
        resumen_->setPlainText(QStringLiteral("No se pudo leer la base de datos."));
        importar_->setEnabled(false);
        return;
    }
    resumen_->setPlainText(job_.report().join(QLatin1Char('\n')));
    const ImportCounts& counts = job_.counts();
    // The button is enabled only when something would be written. For example, 0 new rows and 3
    // changing rows with the update box unchecked leave it disabled.
    importar_->setEnabled(counts.nuevos > 0 || (options().actualizar && counts.cambian > 0));
}

void ImportDialog::importar_Click()
{
    int written = 0;
    // A failed write is reported, the dialog stays open and written_ keeps its earlier value.
    if (!ErrorReport::guard([&] { written = job_.write(); }, this))
        return;
    // Kept so that written() can still be read after accept closes the dialog.
    written_ = written;
    MsgBox::show(QStringLiteral("Se importaron %1 %2.").arg(written).arg(job_.noun()), MsgBox::OkOnly, {}, this);
    accept();
}
