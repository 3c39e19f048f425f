// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/cambiodeprecio.h"

#include <QString>

class QWidget;

// The questions asked before an article's price is saved; Enter answers No to each.
class PriceQuestion {
public:
    struct Answer {
        bool save = true;
        // The unpaid items of the article take the new price.
        bool cobrarImpagosAlNuevo = false;
    };

    // A price of zero or below is saved only when confirmed. A new price for an article whose
    // unpaid items were sold at another one asks whether they are charged at the new price; No
    // keeps the price they were sold at. An empty idArticulo is a new article. Throws DbError.
    static Answer ask(const QString& idArticulo, const QString& nombre, const QString& price, QWidget* parent);

    static QString nonPositive(const QString& nombre, const QString& price);
    static QString unpaidAtNewPrice(const QString& nombre, const CambioDePrecio::Impagos& impagos);
};
