// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/debtorrecords.h"
#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>

// The debtors list on paper: one line per debtor, group by group, a subtotal after each group
// and the total on the last line. With a group chosen, the title names it.
class DebtorsListing {
public:
    DebtorsListing(const ListaDeudores& lista, const QString& grupo, const QDate& today = QDate::currentDate());

    PrintDocument document() const;
    PrintResult print() const;

    // The text in front of a group's subtotal, on paper and on screen.
    static QString subtotalText(const QString& cargo);

private:
    ListaDeudores lista_;
    QString grupo_;  // empty: every group
    QDate today_;
};
