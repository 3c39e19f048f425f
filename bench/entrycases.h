// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/caseresult.h"

struct CaseContext;

// What the operator does on the sale and account screens: scan a code, take a payment, save
// a sale. Payments and saves are taken back after every run, so that each run starts alike.
class EntryCases {
public:
    explicit EntryCases(const CaseContext& context) : context_(context) {}

    // Enter after a bar code on the sale screen: the lookup and the new line.
    CaseResult scan();
    // "Ingresar Monto a Pagar" with an amount that settles exactly 1,000 items, the refreshed
    // list included.
    CaseResult payment();
    // "Guardar Venta de Cliente" for a sale of 200 lines, up to the moment the screen hands over
    // to the picker (whose opening is a case of its own).
    CaseResult saleSave();
    // What the journal adds to the payment of 1,000 items and to the sale of 200 lines: each
    // stored as the program stores it, against the same operation without its journal entry.
    CaseResult journalOnPayment();
    CaseResult journalOnSale();

private:
    void undoPayments() const;
    void undoSales() const;
    qint64 count(const QString& statement, const QVariantList& values) const;

    const CaseContext& context_;
};
