// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/operacionespendientes.h"

#include "db/dberror.h"
#include "db/operacion.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString OperacionesPendientes::filePath()
{
    return Settings::dataHome() + QStringLiteral("/pendientes.ini");
}

void OperacionesPendientes::anotar(const Pendiente& pendiente)
{
    // The folder is the program's data folder; with a configured server it may not exist yet.
    QDir().mkpath(QFileInfo(filePath()).path());
    QSettings file(filePath(), QSettings::IniFormat);
    file.beginGroup(pendiente.clave);
    file.setValue(QStringLiteral("tipo"), pendiente.tipo);
    file.setValue(QStringLiteral("idCliente"), pendiente.idCliente);
    file.setValue(QStringLiteral("cliente"), pendiente.cliente);
    file.setValue(QStringLiteral("detalle"), pendiente.detalle);
    file.setValue(QStringLiteral("cuando"), pendiente.cuando.toString(Qt::ISODate));
    file.endGroup();
    file.sync();
}

void OperacionesPendientes::quitar(const QString& clave)
{
    if (!QFileInfo::exists(filePath()))
        return;
    QSettings file(filePath(), QSettings::IniFormat);
    file.remove(clave);
    file.sync();
}

QList<OperacionesPendientes::Pendiente> OperacionesPendientes::todas()
{
    QList<Pendiente> list;
    if (!QFileInfo::exists(filePath()))
        return list;
    QSettings file(filePath(), QSettings::IniFormat);
    for (const QString& clave : file.childGroups()) {
        file.beginGroup(clave);
        list.append({clave, file.value(QStringLiteral("tipo")).toString(),
                     file.value(QStringLiteral("idCliente")).toString(), file.value(QStringLiteral("cliente")).toString(),
                     file.value(QStringLiteral("detalle")).toString(),
                     QDateTime::fromString(file.value(QStringLiteral("cuando")).toString(), Qt::ISODate)});
        file.endGroup();
    }
    return list;
}

QStringList OperacionesPendientes::resolver()
{
    QStringList lines;
    for (const Pendiente& pendiente : todas()) {
        try {
            const bool guardada = Operacion::buscar(pendiente.clave).has_value();
            lines << informe(pendiente, guardada);
            quitar(pendiente.clave);
        } catch (const DbError&) {
            // Still out of reach: asked again at the next start.
        }
    }
    return lines;
}

QString OperacionesPendientes::informe(const Pendiente& pendiente, bool guardada)
{
    const bool venta = pendiente.tipo == QLatin1String("venta");
    const QString cuando = pendiente.cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    QString linea = (venta ? QStringLiteral("La venta a %1 del %2") : QStringLiteral("El pago de %1 del %2"))
                        .arg(pendiente.cliente, cuando);
    if (!pendiente.detalle.isEmpty())
        linea += QStringLiteral(" (%1)").arg(pendiente.detalle);
    if (guardada)
        linea += venta ? QStringLiteral(": quedó guardada; no la ingrese de nuevo.")
                       : QStringLiteral(": quedó registrado; no lo ingrese de nuevo.");
    else
        linea += venta ? QStringLiteral(": no quedó guardada; ingrésela de nuevo si corresponde.")
                       : QStringLiteral(": no quedó registrado; ingréselo de nuevo si corresponde.");
    return linea;
}
