// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"
#include "core/sheettable.h"
#include "store/alergenos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the school keeps of a customer beside the customer's row: the class, the notices the
// counter must see, the allergens the customer must not be sold and the most the customer may
// owe (none: no limit).
struct DetallesCliente {
    QString curso;
    QString avisos;
    Alergenos::Set alergenos = 0;
    std::optional<Money> limite;

    bool empty() const { return curso.isEmpty() && avisos.isEmpty() && alergenos == 0 && !limite; }
    bool operator==(const DetallesCliente&) const = default;
};

// A customer who owes more than the limit.
struct SobreLimite {
    QString id;
    QString nombre;
    QString curso;
    QString telefono;
    Money limite;
    Money debe;
};

// The statements of clientesdetalles, one row per customer with any detail, keyed by the
// customer's id. Every value is bound; failures throw DbError.
class CustomerDetailsRecords {
public:
    // The customer's details; empty ones when there are none.
    static DetallesCliente read(const QString& idCliente);
    // Stores the details in place of those there were; empty details leave no row.
    static void write(const QString& idCliente, const DetallesCliente& detalles);
    // The details of a customer deleted.
    static void remove(const QString& idCliente);

    // The ids of the customers of a class, in order of id.
    static QStringList idsInCurso(const QString& curso);
    // The classes there are, in order; none empty.
    static QStringList cursos();

    // Adds the customer (an empty id) or changes the one whose id it is, with its details, in
    // one transaction. Returns the customer's id.
    static QString saveWithCustomer(const QString& id, const QString& nombre, const QString& telefono,
                                    const QString& cargo, const DetallesCliente& detalles);

    // Every customer who owes more than the limit, in the debtors' order (by group, then by
    // name); what is owed is added up as the debtors' report adds it.
    static QList<SobreLimite> sobreLimite();
    // That list for a spreadsheet, the amounts as amounts.
    static SheetTable sheet(const QList<SobreLimite>& lista);

    // A typed limit: nothing typed is no limit; otherwise a number of at least 0, stored to the
    // cent. False for anything else.
    static bool readLimit(const QString& typed, std::optional<Money>& limite);
    // The limit as its box shows it; "" for none.
    static QString limitText(const std::optional<Money>& limite);

    // The most characters a class and the notices hold.
    static constexpr int cursoLength = 100;
    static constexpr int avisosLength = 500;
};
