#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One line of a sale as it is stored: the article and the quantity as the line shows it.
struct SaleLine {
    QString articulo;
    QString cantidad;
};

// Stores a sale as the customer's unpaid items.
class SaleSaver {
public:
    // Writes one row of clientesxarticulos per line, in the order given, dated `day` and
    // unpaid. All lines are stored or none: a failing statement throws DbError and leaves
    // nothing of the sale behind.
    static void save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day);

    // The statement that stores one line: customer, article, day, quantity.
    static QString lineStatement();
};
