// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/pago.h"

#include "store/calculodepago.h"
#include "core/datetext.h"
#include "store/diario.h"
#include "db/dberror.h"
#include "db/operacion.h"
#include "store/salelinerecords.h"
#include "db/sql.h"

#include <QCryptographicHash>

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

// The stored result: the change, a blank, the payment's fingerprint. Results stored before the
// fingerprint was kept hold the change alone.
struct Guardado {
    Money vuelto;
    QString huella;
};

Guardado guardadoDe(const QString& dato)
{
    const qsizetype blank = dato.indexOf(QLatin1Char(' '));
    const QStringView vuelto = blank < 0 ? QStringView(dato) : QStringView(dato).left(blank);
    return {Money::fromText(vuelto).value_or(Money()), blank < 0 ? QString() : dato.mid(blank + 1)};
}

} // namespace

QString Pago::huella(Money monto, const QVariantList* mostrados)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(monto.text().toLatin1());
    if (mostrados) {
        for (const QVariant& id : *mostrados) {
            hash.addData(QByteArrayView("\n"));
            hash.addData(QByteArray::number(id.toLongLong()));
        }
    }
    // Twelve characters stand for 72 bits, and leave room for the change within the 40 the
    // operation's result keeps.
    return QString::fromLatin1(hash.result().toBase64().left(12));
}

Pago::Resultado Pago::registrar(const QString& idCliente, Money monto, const QDate& dia, const QString& clave,
                                const QVariantList* mostrados)
{
    const QString fechaPago = DateText::paymentDate(dia);
    const QString esta = huella(monto, mostrados);
    try {
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
            const QList<ItemImpago> items = SaleLineRecords::impagosBloqueados(idCliente);
            if (mostrados && !sameItems(idsOf(items), *mostrados))
                throw AccountChanged{};
            QList<Money> totales;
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
            const Money vuelto = CalculoDePago::vuelto(monto, resultado.suma);
            // A payment that settled nothing changed nothing: the journal has no entry for it.
            if (!resultado.pagados.isEmpty()) {
                Asiento asiento;
                asiento.tipo = Diario::pago();
                asiento.idCliente = idCliente;
                asiento.dia = dia;
                asiento.importe = resultado.suma;
                asiento.vuelto = vuelto;
                QList<std::pair<qint64, Money>> saldados;
                saldados.reserve(resultado.pagados.size());
                for (const int i : resultado.pagados)
                    saldados.append({items[i].id.toLongLong(), totales[i]});
                Diario::anotarItems(Diario::anotar(clave, asiento), saldados);
            }
            // The change goes with the key, with what the payment was, for a press found again later.
            return vuelto.text() + QLatin1Char(' ') + esta;
        });
        const Guardado guardado = guardadoDe(hecho.dato);
        if (hecho.desenlace == Operacion::Desenlace::Hecha)
            return {Desenlace::Pagado, guardado.vuelto};
        const bool mismoPago = guardado.huella.isEmpty() || guardado.huella == esta;
        return {mismoPago ? Desenlace::PagadoTrasCorte : Desenlace::OtroPagoGuardado, guardado.vuelto};
    } catch (const AccountChanged&) {
        return {Desenlace::CuentaCambiada, Money()};
    }
}

Money Pago::registrar(const QString& idCliente, Money monto, const QDate& dia)
{
    return registrar(idCliente, monto, dia, Operacion::nuevaClave()).vuelto;
}
