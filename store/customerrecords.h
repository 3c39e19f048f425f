// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/borrado.h"
#include "store/listdescription.h"
#include "core/sheettable.h"

#include <QString>

// A customer as one screen hands it to the next: the id as the grid shows it, and the name.
struct Customer {
    QString id;
    QString nombre;
};

// The statements of the clientes table. Every typed value is bound; the searched column comes
// from the fixed table of search fields. Failures throw DbError.
class CustomerRecords {
public:
    // The customer screen's list: id, nombre, telefono and cargo, searched by "Código",
    // "Apellido", "Telefono" and "Cargo" (the id matched as text) and sorted by the searched
    // column.
    static const ListDescription& listing();
    // The customer picker's list: the same without the group, with the class from the details.
    static const ListDescription& pickerListing();

    // A new customer owing nothing; returns its id.
    static qint64 add(const QString& nombre, const QString& telefono, const QString& cargo);
    // Changes the customer whose id is the text id; no customer matches an empty one.
    static void change(const QString& id, const QString& nombre, const QString& telefono, const QString& cargo);
    // Deletes the customer unless they owe something: then nothing is deleted and the result
    // says what is owed. The check and the delete are one transaction; a sale for the customer on
    // another till is stored wholly before it (and counts) or waits and finds the customer gone.
    // A customer whose items are all paid is deleted: the lines stay, and the day's takings
    // still count their payments.
    static Borrado removeUnlessOwing(const QString& id);
    // Its first statement, which locks the customer's row, bound to the id.
    static QString holdForDeleteStatement();

    // Inside a sale's transaction: whether the customer exists, holding the row so that no
    // delete on another till can take it away until the transaction ends.
    static bool holdExisting(const QString& id);
    // The values of one new customer in an INSERT, as add() writes them: nombre, telefono and
    // cargo bound, owing nothing.
    static QString newRowPattern();

    // Every customer for a spreadsheet, by name: code, name, telephone and group.
    static SheetTable sheet();

    // The most characters a name, a telephone and a group hold.
    static constexpr int nombreLength = 255;
    static constexpr int telefonoLength = 100;
    static constexpr int cargoLength = 100;
};
