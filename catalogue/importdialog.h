// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/csvreader.h"
#include "exchange/importjob.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The preview of an import: what was read from the file (encoding, separator, first rows), the
// column of each value, the customers' group or the articles' choice for codes already present,
// and what would be written, refused rows with their line and reason; "Importar" writes it all
// in one transaction.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { GroupForAll, UpdatePresent };

    ImportDialog(ImportJob& job, const CsvContent& content, const QString& fileName, Choice choice,
                 const QStringList& groups, QWidget* over = nullptr);

    // Works out the counts again for the columns and choices on view.
    void recount();
    // "Importar": writes, says how many, and closes.
    void importar_Click();

    ImportMapping mapping() const;
    ImportOptions options() const;
    int written() const { return written_; }

    static QString noColumnText() { return QStringLiteral("(ninguna)"); }

private:
    void fillPreview();
    // What the preview needs across: its row numbers and every column.
    int previewWidth() const;
    void fillColumnChoices(bool heading);

    ImportJob& job_;
    CsvContent content_;
    Choice choice_;
    int written_ = 0;

    QLabel* archivo_ = nullptr;
    QCheckBox* titulos_ = nullptr;
    QList<QComboBox*> columnas_;
    QComboBox* grupo_ = nullptr;
    QCheckBox* actualizar_ = nullptr;
    QStandardItemModel* filas_ = nullptr;
    QTableView* vista_ = nullptr;
    QPlainTextEdit* resumen_ = nullptr;
    QPushButton* importar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};
