#include "accounts/pago.h"

#include "accounts/calculodepago.h"
#include "accounts/cuentacliente.h"
#include "data/sql.h"
#include "data/datetext.h"

double Pago::registrar(const QString& idCliente, float monto, const QDate& dia)
{
    Transaccion transaccion;
    const QList<ItemImpago> items = CuentaCliente::impagos(idCliente);
    QList<float> totales;
    totales.reserve(items.size());
    for (const ItemImpago& item : items)
        totales.append(CalculoDePago::total(item.total));

    const CalculoDePago::Resultado resultado = CalculoDePago::repartir(totales, monto);
    const QString fechaPago = DateText::paymentDate(dia);
    for (const int i : resultado.pagados)
        Sql::cambio(statement(), {fechaPago, items[i].id});
    transaccion.confirmar();
    return CalculoDePago::vuelto(monto, resultado.suma);
}

QString Pago::statement()
{
    return QStringLiteral("UPDATE clientesxarticulos SET fechapago=?  WHERE id=?;");
}
