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

// Whether the items read are those shown, in the same order and each at the amount shown.
bool sameItems(const QList<ItemImpago>& read, const QList<Money>& totales, const ItemsMostrados& shown)
{
    if (read.size() != shown.ids.size() || read.size() != shown.totales.size())
        return false;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i].id.toLongLong() != shown.ids[i].toLongLong() || totales[i] != shown.totales[i])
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

QString Pago::huella(Money monto, const ItemsMostrados* mostrados)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(monto.text().toLatin1());
    if (mostrados) {
        for (qsizetype i = 0; i < mostrados->ids.size(); ++i) {
            hash.addData(QByteArrayView("\n"));
            hash.addData(QByteArray::number(mostrados->ids[i].toLongLong()));
            hash.addData(QByteArrayView(" "));
            hash.addData(i < mostrados->totales.size() ? mostrados->totales[i].text().toLatin1() : QByteArray());
        }
    }
    // Twelve characters stand for 72 bits, and leave room for the change within the 40 the
    // operation's result keeps.
    return QString::fromLatin1(hash.result().toBase64().left(12));
}

Pago::Resultado Pago::registrar(const QString& idCliente, Money monto, const QDate& dia, const QString& clave,
                                const ItemsMostrados* mostrados)
{
    const QString fechaPago = DateText::paymentDate(dia);
    const QString esta = huella(monto, mostrados);
    try {
        const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&]() -> QString {
            const QList<ItemImpago> items = SaleLineRecords::impagosBloqueados(idCliente);
            QList<Money> totales;
            totales.reserve(items.size());
            for (const ItemImpago& item : items)
                totales.append(CalculoDePago::total(item.total));
            // Only what the screen showed is settled: another till's sale, payment or repricing
            // since then leaves everything as it is.
            if (mostrados && !sameItems(items, totales, *mostrados))
                throw AccountChanged{};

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
