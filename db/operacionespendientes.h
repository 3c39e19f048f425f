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
    // Spanish line saying what was found: for a stored key, the customer, the amount and the
    // time as the database holds them; for a key it does not know, that nothing was stored, with
    // the file's own words marked as unconfirmed. Keys the server cannot be asked about now stay
    // for the next start. The folder and the file are kept readable by this account alone.
    static QStringList resolver();

    // The line for one operation: stored (read from the database) or not.
    static QString informe(const Pendiente& pendiente, bool guardada);

private:
    static QString informeGuardada(const Pendiente& pendiente);
};
