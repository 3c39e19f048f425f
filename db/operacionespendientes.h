// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Sales and payments whose outcome this till could not learn (the connection was lost as they
// were stored, and the server could not be asked afterwards). They are kept with their keys in
// the program's data folder until the key is looked up: by pressing again on the screen, or at
// the next start.
class OperacionesPendientes {
public:
    struct Pendiente {
        QString clave;
        QString tipo;  // "venta" or "pago"
        QString idCliente;
        QString cliente;  // the customer's name, as the screen showed it
        QString detalle;  // what it was, in a few words ("3 artículos, $ 12.50")
        QDateTime cuando;
    };

    // The file they are kept in: $XDG_DATA_HOME/tarquel/pendientes.ini.
    static QString filePath();

    static void anotar(const Pendiente& pendiente);
    static void quitar(const QString& clave);
    static QList<Pendiente> todas();

    // Looks every key up and forgets those it finds an answer for; returns, for each, a
    // Spanish line naming the customer and what was found. Keys the server cannot be asked
    // about now stay for the next start.
    static QStringList resolver();

    // The line for one operation: stored or not.
    static QString informe(const Pendiente& pendiente, bool guardada);
};
