// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/historyrecords.h"
#include "printing/frame/printdocument.h"
#include "printing/frame/printresult.h"

#include <QDate>
#include <QList>

// A customer's history over a period on paper: items with their state, payments and
// corrections, one line each, in the order the screen lists them.
class HistoryListing {
public:
    HistoryListing(const QList<Movimiento>& movimientos, const QString& customerName, const QDate& desde,
                   const QDate& hasta);

    PrintDocument document() const;
    PrintResult print() const;

private:
    QList<Movimiento> movimientos_;
    QString customerName_;
    QDate desde_;
    QDate hasta_;
};
