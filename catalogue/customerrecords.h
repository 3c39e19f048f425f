#pragma once

#include "catalogue/searchfields.h"
#include "toolkit/tabrows.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

// The statements of the customer list. Every typed value is bound; the searched column comes
// from the fixed table of search fields. Failures throw DbError.
class CustomerRecords {
public:
    // "Código", "Apellido", "Telefono" and "Cargo": id, nombre, telefono, cargo.
    static const SearchFields& searchFields();

    // The customers whose field begins with prefix (the id matched as text), sorted by that
    // field, each as one grid row: id, nombre, telefono and cargo. None, and
    // no statement run, when the field names no column.
    static std::optional<TabRows> list(const QString& field, const QString& prefix);

    // The customers whose column (one of a search table's columns) begins with prefix, sorted
    // by that column, as an open query.
    static QSqlQuery search(const QString& column, const QString& prefix);
    // That search's statement, bound to the LIKE pattern.
    static QString searchStatement(const QString& column);

    // A new customer owing nothing.
    static void add(const QString& nombre, const QString& telefono, const QString& cargo);
    // Changes the customer whose id is the text id; no customer matches an empty one.
    static void change(const QString& id, const QString& nombre, const QString& telefono, const QString& cargo);
    static void remove(const QString& id);
};
