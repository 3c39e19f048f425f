// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/pricequestion.h"

#include "core/money.h"
#include "toolkit/msgbox.h"

PriceQuestion::Answer PriceQuestion::ask(const QString& idArticulo, const QString& nombre, const QString& price,
                                         QWidget* parent)
{
    Answer answer;
    // A price text that Money::fromText cannot read counts as zero, so "abc" reaches this question
    // just as "0" or "-3" do. Any answer but Yes (Enter is No) clears save and ends there, with
    // nothing asked about unpaid items.
    if (Money::fromText(price).value_or(Money()) <= Money()
        && MsgBox::show(nonPositive(nombre, price), MsgBox::YesNo | MsgBox::DefaultNo, {}, parent) != MsgBox::Yes) {
        answer.save = false;
        return answer;
    }
    // A new article has no unpaid items to look up, so save stays true and cobrarImpagosAlNuevo
    // stays false.
    if (idArticulo.isEmpty())
        return answer;
    const CambioDePrecio::Impagos impagos = CambioDePrecio::impagosAfectados(idArticulo, price);
    // The second question is asked only when at least one unpaid item is found; anything but Yes
    // leaves cobrarImpagosAlNuevo false.
    if (impagos.articulos > 0)
        answer.cobrarImpagosAlNuevo =
            MsgBox::show(unpaidAtNewPrice(nombre, impagos), MsgBox::YesNo | MsgBox::DefaultNo, {}, parent) == MsgBox::Yes;
    return answer;
}

QString PriceQuestion::nonPositive(const QString& nombre, const QString& price)
{
    return QStringLiteral("El precio de «") + nombre + QStringLiteral("» queda en ") + price
           + QStringLiteral(": se vendería sin cobrar nada. ¿Guardarlo así?");
}

QString PriceQuestion::unpaidAtNewPrice(const QString& nombre, const CambioDePrecio::Impagos& impagos)
{
    // one picks the singular for the item noun and the closing question, while the client noun
    // follows impagos.clientes on its own: 1 item and 2 clients gives "1 artículo impago … (2
    // clientes). ¿Cobrarlo…".
    const bool one = impagos.articulos == 1;
    return QStringLiteral("Hay ") + QString::number(impagos.articulos)
           + (one ? QStringLiteral(" artículo impago de «") : QStringLiteral(" artículos impagos de «")) + nombre
           + QStringLiteral("» (") + QString::number(impagos.clientes)
           + (impagos.clientes == 1 ? QStringLiteral(" cliente). ") : QStringLiteral(" clientes). "))
           + (one ? QStringLiteral("¿Cobrarlo al precio nuevo?") : QStringLiteral("¿Cobrarlos al precio nuevo?"));
}
