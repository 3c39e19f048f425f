// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/deshacerpago.h"

#include "store/correctionrecords.h"
#include "store/diario.h"
#include "db/operacion.h"


namespace {

// Thrown inside the transaction to undo it, with the reason.
struct Refused {
    // The outcome reported to the caller when the undo is refused.
    DeshacerPago::Desenlace desenlace;
};


} // namespace

// The checks run in a fixed order inside the operation. First the payment is locked, then it must
// not have been undone already, then every item it settled must still be settled by it. Only then
// are the items reopened and the reversing entry written.
DeshacerPago::Resultado DeshacerPago::deshacer(qint64 idPago, const QString& motivo, const QDate& dia,
                                               const QString& clave)
{
    try {
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
            const std::optional<PagoAnotado> pago = CorrectionRecords::pagoBloqueado(idPago);
            if (!pago)
                throw Refused{Desenlace::NoEsPago};
            if (CorrectionRecords::yaDeshecho(idPago))
                throw Refused{Desenlace::YaDeshecho};
            const QList<std::pair<qint64, Money>> items = CorrectionRecords::itemsDe(idPago);
            QList<qint64> ids;
            for (const auto& item : items)
                ids.append(item.first);
            // For example, a payment that settled 3 items, one of which was paid again since,
            // counts 2 instead of 3 and is refused.
            if (CorrectionRecords::siguenPagados(ids, *pago) != ids.size())
                throw Refused{Desenlace::ItemsCambiados};
            // Reopening is counted too: any item not reopened refuses the whole undo.
            if (CorrectionRecords::reabrir(ids, pago->dia) != ids.size())
                throw Refused{Desenlace::ItemsCambiados};
            Asiento asiento;
            asiento.tipo = Diario::reverso();
            asiento.idCliente = pago->idCliente;
            asiento.dia = dia;
            asiento.importe = pago->importe;
            asiento.vuelto = pago->vuelto;
            asiento.motivo = motivo;
            asiento.idOrigen = idPago;
            Diario::anotarItems(Diario::anotar(clave, asiento), items);
            // The number of items goes with the key; the amounts stay in the payment's entry.
            return QString::number(ids.size());
        });
        Resultado resultado;
        // Every outcome of the operation other than Hecha is reported as DeshechoTrasCorte.
        resultado.desenlace =
            hecho.desenlace == Operacion::Desenlace::Hecha ? Desenlace::Deshecho : Desenlace::DeshechoTrasCorte;
        // The item count comes from the text the operation kept, not from local variables. That
        // way it is also right when the undo is found already stored after a lost connection.
        resultado.items = hecho.dato.toInt();
        // The amounts are read again after the operation. If the payment is not found, they keep
        // their default values.
        if (const std::optional<PagoAnotado> pago = CorrectionRecords::pagoAnotado(idPago)) {
            resultado.importe = pago->importe;
            resultado.vuelto = pago->vuelto;
        }
        return resultado;
    } catch (const Refused& refused) {
        // A refusal carries no amounts and zero items.
        return {refused.desenlace, {}, {}, 0};
    }
}
