// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/salesaver.h"

#include "data/datetext.h"
#include "data/salelinerecords.h"

#include <QCryptographicHash>

SaleSaver::Guardada SaleSaver::save(const QString& cliente, const QList<SaleLine>& lines, const QDate& day,
                                    const QString& clave)
{
    const QString fecha = DateText::saleDate(day);
    const Operacion::Resultado hecho = Operacion::ejecutar(clave, [&] {
        for (const SaleLine& line : lines)
            SaleLineRecords::agregarLinea(cliente, line.articulo, fecha, line.cantidad);
        return huella(lines);
    });
    if (hecho.desenlace == Operacion::Desenlace::Hecha)
        return Guardada::Ahora;
    return hecho.dato == huella(lines) ? Guardada::TrasCorte : Guardada::AntesDeCambios;
}

QString SaleSaver::huella(const QList<SaleLine>& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const SaleLine& line : lines) {
        hash.addData(line.articulo.toUtf8());
        hash.addData(QByteArrayView("\t"));
        hash.addData(line.cantidad.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    // The count first, so that the stored result still says how many lines were stored; the whole
    // fits the 40 characters the operation's result keeps.
    return QString::number(lines.size()) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toBase64());
}
