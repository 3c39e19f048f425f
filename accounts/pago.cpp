#include "accounts/pago.h"

#include "accounts/calculodepago.h"
#include "data/datetext.h"
#include "data/dberror.h"
#include "data/numbertext.h"
#include "data/operacion.h"
#include "data/salelinerecords.h"
#include "data/sql.h"

namespace {

// Thrown inside the payment's transaction to undo it when the account is not as expected.
struct AccountChanged {};

QVariantList idsOf(const QList<ItemImpago>& items)
{
    QVariantList ids;
    ids.reserve(items.size());
    for (const ItemImpago& item : items)
        ids.append(item.id);
    return ids;
}

bool sameItems(const QVariantList& read, const QVariantList& shown)
{
    if (read.size() != shown.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i].toLongLong() != shown[i].toLongLong())
            return false;
    }
    return true;
}

} // namespace

Pago::Resultado Pago::registrar(const QString& idCliente, float monto, const QDate& dia, const QString& clave,
                                const QVariantList* mostrados)
{
    const QString fechaPago = DateText::paymentDate(dia);
    try {
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&] {
            const QList<ItemImpago> items = SaleLineRecords::impagosBloqueados(idCliente);
            if (mostrados && !sameItems(idsOf(items), *mostrados))
                throw AccountChanged{};
            QList<float> totales;
            totales.reserve(items.size());
            for (const ItemImpago& item : items)
                totales.append(CalculoDePago::total(item.total));

            const CalculoDePago::Resultado resultado = CalculoDePago::repartir(totales, monto);
            for (const int i : resultado.pagados) {
                // Under the lock no other till can settle the item; where the tables hold no
                // lock (MyISAM) the condition still keeps an item from being settled twice.
                if (!SaleLineRecords::marcarPagado(items[i].id, fechaPago))
                    throw AccountChanged{};
            }
            // The change goes with the key, exactly, for a payment found again later.
            return QString::number(CalculoDePago::vuelto(monto, resultado.suma), 'g', 17);
        });
        const double vuelto = hecho.dato.toDouble();
        return {hecho.desenlace == Operacion::Desenlace::Hecha ? Desenlace::Pagado : Desenlace::PagadoTrasCorte,
                vuelto};
    } catch (const AccountChanged&) {
        return {Desenlace::CuentaCambiada, 0};
    }
}

double Pago::registrar(const QString& idCliente, float monto, const QDate& dia)
{
    return registrar(idCliente, monto, dia, Operacion::nuevaClave()).vuelto;
}
