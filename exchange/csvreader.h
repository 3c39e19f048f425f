// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One row of a file a spreadsheet saved, with the line of the file it starts on (from 1).
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// What was read from the file and how it was written.
struct CsvContent {
    enum class Encoding { Utf8WithMark, Utf8, Windows1252 };
    Encoding encoding = Encoding::Utf8;
    QChar separator = QLatin1Char(';');
    QList<CsvRecord> records;

    QString encodingName() const;
    QString separatorName() const;
};

// Reads CSV as spreadsheets save it: UTF-8 with or without a byte-order mark, or Windows-1252
// (a file that is not valid UTF-8); ";", "," or a tab between fields, whichever the first row
// holds most of outside quotes; fields between double quotes may hold the separator, doubled
// quotes and line breaks. Lines end in LF, CR LF or CR. Rows with nothing in them are left out.
class CsvReader {
public:
    static CsvContent read(const QByteArray& bytes);
    // Reads a file; false with the reason when it cannot be opened or is a workbook (.xlsx, .xls,
    // .ods), which is to be saved as CSV first.
    static bool readFile(const QString& path, CsvContent& content, QString* error);

    static QString workbookRefusal();

    static QString decode(const QByteArray& bytes, CsvContent::Encoding& encoding);
    static QChar detectSeparator(const QString& text);
    static QList<CsvRecord> split(const QString& text, QChar separator);
};
