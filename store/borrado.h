// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What deleting a customer or an article came to: done, or refused because sale lines name it.
struct Borrado {
    bool hecho = false;
    // The unpaid items that name it, as the accounts owe them (of a customer and an article that
    // both exist): how many, of how many customers, and what they come to, added up as the
    // account screen adds them.
    int impagos = 0;
    int clientes = 0;
    QString importe = QStringLiteral("0");
    // Every sale line that names it, paid or not (counted for articles only).
    int lineas = 0;
};
