// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A warning a sale met and the reason the operator gave to store it all the same, kept in the
// journal with the sale.
struct MotivoVenta {
    enum class Tipo {
        Alergeno,  // an article contains an allergen of the customer
        Limite,    // the sale takes the customer's debt past the limit
    };
    Tipo tipo = Tipo::Alergeno;
    QString idArticulo;  // the article, for an allergen
    QString detalle;     // what the warning said
    QString motivo;

    // The type as the journal stores it.
    QString tipoText() const { return tipo == Tipo::Alergeno ? QStringLiteral("alergeno") : QStringLiteral("limite"); }
};
