// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/anulacion.h"

#include "store/calculodepago.h"
#include "store/correctionrecords.h"
#include "store/diario.h"
#include "db/operacion.h"
#include "store/salelinerecords.h"

#include <QHash>

namespace {

// Thrown inside the transaction to undo it when an item is no longer unpaid.
struct NotUnpaid {};

} // namespace

// Worked example: an amount of 7.50 over a quantity of 3 gives a unit price of 2.50, and a part of
// 2 comes to 5.00.
Money Anulacion::parteDe(Money importe, Money cantidad, Money parte)
{
    // A zero quantity has no unit price: the share is zero instead of a division by zero.
    if (cantidad.units() == 0)
        return Money();
    // The unit price first (the amount is a price of cents times the quantity, so the division
    // leaves nothing over), then its product with the part, as every amount is made.
    const Money precio = Money::fromUnits(importe.units() * Money::unitsPerWhole / cantidad.units());
    return Money::product(precio, parte);
}

Anulacion::Resultado Anulacion::anularParte(const QString& idCliente, qint64 item, Money cantidad,
                                            const QString& motivo, const QDate& dia, const QString& clave)
{
    try {
        // The amount leaves the transaction as the text the body returns and is read back with
        // fromText; text that does not parse gives zero.
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
            Money importe;
            bool found = false;
            // The item's amount comes from the customer's unpaid items, read under the payment's
            // lock as in anular.
            for (const ItemImpago& unpaid : SaleLineRecords::impagosBloqueados(idCliente)) {
                if (unpaid.id.toLongLong() == item) {
                    importe = CalculoDePago::total(unpaid.total);
                    found = true;
                }
            }
            // The unpaid quantity is asked for only when the item was among the unpaid; none
            // either way throws, which undoes the transaction.
            const std::optional<Money> tiene = found ? CorrectionRecords::cantidadImpaga(item) : std::nullopt;
            if (!tiene)
                throw NotUnpaid{};
            qint64 anulado = item;
            Money parte = importe;
            // A part smaller than what is owed is split off as an item of its own and annulled at
            // its share, e.g. 2 of 3 owed; the whole quantity or more annuls the item itself at
            // its full amount.
            if (cantidad < *tiene) {
                anulado = CorrectionRecords::separar(item, cantidad);
                // A split that gives 0 split nothing, so the item is treated as no longer unpaid.
                if (anulado == 0)
                    throw NotUnpaid{};
                parte = parteDe(importe, *tiene, cantidad);
            }
            Asiento asiento;
            asiento.tipo = Diario::anulacion();
            asiento.idCliente = idCliente;
            asiento.dia = dia;
            asiento.motivo = motivo;
            asiento.importe = parte;
            // The journal entry is written first because its id is what ties the annulled item to
            // it.
            const qint64 entry = Diario::anotar(clave, asiento);
            Diario::anotarItems(entry, {{anulado, parte}});
            // Exactly one item must change; any other count means another till got there first,
            // and the throw undoes the entry and the split.
            if (CorrectionRecords::anular({anulado}, entry) != 1)
                throw NotUnpaid{};
            return parte.text();
        });
        const Money importe = Money::fromText(hecho.dato).value_or(Money());
        // Hecha means stored on this attempt; any other outcome returned without throwing is
        // reported as stored after a lost connection.
        return {hecho.desenlace == Operacion::Desenlace::Hecha ? Desenlace::Anulado : Desenlace::AnuladoTrasCorte,
                importe};
    } catch (const NotUnpaid&) {
        return {Desenlace::NoImpago, Money()};
    }
}

Anulacion::Resultado Anulacion::anular(const QString& idCliente, const QList<qint64>& items, const QString& motivo,
                                       const QDate& dia, const QString& clave)
{
    try {
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
            // The payment's lock: a payment of this customer under way at another till ends first.
            QHash<qint64, Money> unpaid;
            // Every unpaid item of the customer by id, with the amount each comes to.
            for (const ItemImpago& item : SaleLineRecords::impagosBloqueados(idCliente))
                unpaid.insert(item.id.toLongLong(), CalculoDePago::total(item.total));
            Asiento asiento;
            asiento.tipo = Diario::anulacion();
            asiento.idCliente = idCliente;
            asiento.dia = dia;
            asiento.motivo = motivo;
            QList<std::pair<qint64, Money>> touched;
            // Each requested id must be among the unpaid; its amount joins the list for the entry
            // and adds to the entry's total, and one missing id undoes everything.
            for (const qint64 id : items) {
                const auto found = unpaid.constFind(id);
                if (found == unpaid.constEnd())
                    throw NotUnpaid{};
                touched.append({id, *found});
                asiento.importe += *found;
            }
            // An empty list annuls nothing and is reported as not unpaid.
            if (touched.isEmpty())
                throw NotUnpaid{};
            const qint64 entry = Diario::anotar(clave, asiento);
            Diario::anotarItems(entry, touched);
            // The rows changed must match the ids asked for; fewer means some were paid or
            // annulled meanwhile, and the throw removes the entry again.
            if (CorrectionRecords::anular(items, entry) != items.size())
                throw NotUnpaid{};
            return asiento.importe.text();
        });
        const Money importe = Money::fromText(hecho.dato).value_or(Money());
        return {hecho.desenlace == Operacion::Desenlace::Hecha ? Desenlace::Anulado : Desenlace::AnuladoTrasCorte,
                importe};
    } catch (const NotUnpaid&) {
        return {Desenlace::NoImpago, Money()};
    }
}
