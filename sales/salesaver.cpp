#include "sales/salesaver.h"

#include "data/datetext.h"
#include "data/salelinerecords.h"

SaleSaver::Guardada SaleSaver::save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day,
                                    const QString& clave)
{
    const QString fecha = DateText::saleDate(day);
    const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&] {
        for (const SaleLine& line : lines)
            SaleLineRecords::agregarLinea(cliente, line.articulo, fecha, line.cantidad);
        return QString::number(lines.size());
    });
    return hecho.desenlace == Operacion::Desenlace::Hecha ? Guardada::Ahora : Guardada::TrasCorte;
}
