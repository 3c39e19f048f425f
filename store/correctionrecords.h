// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A payment of the journal, as an undo reads it.
struct PagoAnotado {
    qint64 id = 0;
    QString idCliente;
    QDate dia;
    Money importe;
    Money vuelto;
};

// The statements of the two corrections: annulling unpaid items and undoing a payment. Every
// value is bound; failures throw DbError. Each runs inside the correction's transaction.
class CorrectionRecords {
public:
    // Keeps the lines whole in `anulados`, with the journal entry that annuls them, and takes
    // them out of the customer's account; only lines still unpaid. Returns how many left it.
    static int anular(const QList<qint64>& lineas, qint64 idAsiento);

    // The quantity of a line still unpaid; none for a line paid, annulled or never sold.
    static std::optional<Money> cantidadImpaga(qint64 linea);
    // Splits part of an unpaid line off as a line of its own, the same sale's article and day:
    // the line keeps the rest. Returns the new line's id; 0 when the line is no longer unpaid
    // or holds no more than that part.
    static qint64 separar(qint64 linea, Money cantidad);

    // The journal's payment, locked against a second undo; none when the entry is no payment.
    static std::optional<PagoAnotado> pagoBloqueado(qint64 idPago);
    // The same, read without a lock.
    static std::optional<PagoAnotado> pagoAnotado(qint64 idPago);
    // Whether the payment was undone already (read past any snapshot, waiting for an undo that
    // is being stored).
    static bool yaDeshecho(qint64 idPago);
    // The items the payment settled, with what each came to.
    static QList<std::pair<qint64, Money>> itemsDe(qint64 idAsiento);
    // How many of the items are still settled by the payment of that day, locked; a later
    // payment of the journal that settled one of them again counts against it.
    static int siguenPagados(const QList<qint64>& items, const PagoAnotado& pago);
    // The items become unpaid again. Returns how many did.
    static int reabrir(const QList<qint64>& items, const QDate& diaPago);

private:
    static std::optional<PagoAnotado> leerPago(qint64 idPago, bool bloqueado);
};
