// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Lists written for a spreadsheet: UTF-8, fields separated by ";", a heading row first, one
// line per row ending in CR LF. A field holding ";", a quote or a line break stands between
// quotes, its quotes doubled; every other field is written as it is (amounts as plain decimal
// text).
class CsvText {
public:
    static QString field(const QString& text);
    static QString line(const QStringList& fields);
    static QByteArray document(const QStringList& heading, const QList<QStringList>& rows);

    // Writes the document to the file whole or not at all. False with the reason in error.
    static bool write(const QString& path, const QStringList& heading, const QList<QStringList>& rows,
                      QString* error);
};
