// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/listdescription.h"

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
    // The customer picker's list: the same without the group.
    static const ListDescription& pickerListing();

    // A new customer owing nothing.
    static void add(const QString& nombre, const QString& telefono, const QString& cargo);
    // Changes the customer whose id is the text id; no customer matches an empty one.
    static void change(const QString& id, const QString& nombre, const QString& telefono, const QString& cargo);
    static void remove(const QString& id);

    // The most characters a name, a telephone and a group hold.
    static constexpr int nombreLength = 255;
    static constexpr int telefonoLength = 100;
    static constexpr int cargoLength = 100;
};
