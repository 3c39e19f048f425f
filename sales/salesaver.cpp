#include "sales/salesaver.h"

#include "data/sql.h"
#include "data/datetext.h"

SaleSaver::Guardada SaleSaver::save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day,
                                    const QString& clave)
{
    const QString fecha = DateText::saleDate(day);
    const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&] {
        for (const SaleLine& line : lines)
            Sql::cambio(lineStatement(), {cliente, line.articulo, fecha, line.cantidad});
        return QString::number(lines.size());
    });
    return hecho.desenlace == Operacion::Desenlace::Hecha ? Guardada::Ahora : Guardada::TrasCorte;
}

QString SaleSaver::lineStatement()
{
    return QStringLiteral("INSERT INTO clientesxarticulos VALUES(NULL,?,?,?,?,'0000-00-00');");
}
