// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/csvreader.h"
#include "exchange/importcolumns.h"

#include <QList>
#include <QString>

// A row of the file that cannot be stored, and why.
struct ImportRefusal {
    int line = 0;
    QString reason;
};

// The operator's choices beside the columns: a group for every customer of the file (empty:
// each its own column's), and whether an article whose code is already present takes the
// file's name and price.
struct ImportOptions {
    QString grupo;
    bool actualizar = false;
};

// What an import would do, worked out before anything is written.
struct ImportCounts {
    int nuevos = 0;
    int presentes = 0;   // left alone (customers), or codes already present (articles)
    int cambian = 0;     // articles: of the codes present, those whose name or price differ
    QList<ImportRefusal> rechazadas;
};

// An import of records from a file a spreadsheet saved: the values it takes, what it would do
// with the file under a mapping, and the writing, all or nothing. The rules a row must keep are
// the ones the screens keep when the same values are typed.
class ImportJob {
public:
    virtual ~ImportJob() = default;

    virtual QList<ImportField> fields() const = 0;
    // "clientes" or "artículos".
    virtual QString noun() const = 0;

    // Works out what the file would change, reading what the database holds. Throws DbError.
    virtual void prepare(const CsvContent& content, const ImportMapping& mapping, const ImportOptions& options) = 0;
    const ImportCounts& counts() const { return counts_; }
    // What prepare found, in lines for the operator: new, present, refused with line and reason.
    virtual QStringList report() const = 0;

    // Writes what prepare found in one transaction; returns how many records were added or
    // changed. Throws DbError, and then nothing was written.
    virtual int write() = 0;

    // The file as the operator should see it before importing: the encoding and separator read,
    // the column of each value and the first rows.
    static QStringList preview(const CsvContent& content, const ImportMapping& mapping, const QList<ImportField>& fields,
                               int rows = 5);

protected:
    ImportCounts counts_;
};
