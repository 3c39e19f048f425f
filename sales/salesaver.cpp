#include "sales/salesaver.h"

#include "data/sql.h"
#include "data/datetext.h"

void SaleSaver::save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day)
{
    const QString fecha = DateText::saleDate(day);
    Transaccion transaccion;
    for (const SaleLine& line : lines)
        Sql::cambio(lineStatement(), {cliente, line.articulo, fecha, line.cantidad});
    transaccion.confirmar();
}

QString SaleSaver::lineStatement()
{
    return QStringLiteral("INSERT INTO clientesxarticulos VALUES(NULL,?,?,?,?,'0000-00-00');");
}
