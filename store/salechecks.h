// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"
#include "store/alergenos.h"
#include "store/motivoventa.h"

#include <QList>
#include <QString>

#include <optional>

// A sale that takes the customer's debt past the limit: the debt before it, the sale, the limit.
struct ExcesoLimite {
    Money deuda;
    Money venta;
    Money limite;
};

// What a sale must not do unless the operator signs for it: sell a customer an article with one
// of the customer's allergens, or take the customer's debt past the limit. Failures throw DbError.
class SaleChecks {
public:
    // The allergens of the customer's that the article contains; none when it contains none.
    static Alergenos::Set alergenosEn(Alergenos::Set delCliente, const QString& idArticulo);

    // What the customer owes now: the unpaid items, added up as the account screen adds them.
    static Money deuda(const QString& idCliente);

    // Whether a debt of `deuda` and a sale of `venta` go past the limit (none: no limit). A sale
    // of nothing goes past nothing; a debt that reaches the limit exactly is within it.
    static std::optional<ExcesoLimite> exceso(Money deuda, Money venta, const std::optional<Money>& limite);

    // The same for the customer's debt now and limit as stored.
    static std::optional<ExcesoLimite> exceso(const QString& idCliente, Money venta);

    // The warning about an article, naming the allergens it contains.
    static QString alergenoText(const QString& articulo, Alergenos::Set alergenos);
    // The warning about the limit: the debt now, the sale and the limit.
    static QString limiteText(const ExcesoLimite& exceso);

    // Whether a reason of the type (and, for an allergen, of the article) was given.
    static bool firmado(const QList<MotivoVenta>& motivos, MotivoVenta::Tipo tipo, const QString& idArticulo = {});
};
