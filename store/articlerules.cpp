// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/articlerules.h"

#include "store/articlerecords.h"
#include "core/fieldrules.h"
#include "core/money.h"
#include "core/numbertext.h"

namespace ArticleRules {

QString codigoName()
{
    return QStringLiteral("Código de Barras");
}

QString nombreName()
{
    return QStringLiteral("Descripción");
}

QString precioName()
{
    return QStringLiteral("Precio");
}

bool hasDescription(const QString& nombre)
{
    return !nombre.isEmpty();
}

QString priceRefusal(const QString& typed)
{
    // A text that is not a single number gets the general hint, preceded by the parser's own
    // reason when `Money::fromTyped` gives one, so the screen shows both in one message.
    if (!ArticleRecords::isOneNumber(typed)) {
        const QString why = Money::fromTyped(typed, NumberText::Sign::Allowed).why;
        return (why.isEmpty() ? QString() : NumberText::notUnderstood(typed, why))
               + QStringLiteral("El precio debe ser un solo número, con coma o punto para los centavos (por ejemplo "
                                "3,75 o 3.75).");
    }
    // A single number that `storedPrice` turns down is out of the column's range, so the message
    // gives the bounds.
    if (!ArticleRecords::storedPrice(typed))
        return QStringLiteral("El precio debe estar entre -999999999999.99 y 999999999999.99.");
    return {};
}

QString refusal(const QString& codigo, const QString& nombre, const QString& precio)
{
    // The two missing values are checked before the field rules, so an empty bar code or
    // description gets its own short message.
    if (codigo.isEmpty())
        return QStringLiteral("falta el código de barras");
    if (!hasDescription(nombre))
        return QStringLiteral("falta la descripción");
    // The fields are checked in a fixed order (bar code, description, price), and the first
    // refusal found is the one returned.
    for (const QString& why : {FieldRules::refusal(codigoName(), codigo, ArticleRecords::codigoLength),
                               FieldRules::refusal(nombreName(), nombre, ArticleRecords::nombreLength),
                               FieldRules::refusal(precioName(), precio, 0)}) {
        if (!why.isEmpty())
            return why;
    }
    // The price's number check runs only after all three fields passed the field rules.
    return priceRefusal(precio);
}

} // namespace ArticleRules
