// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/operacionespendientes.h"

#include "db/dberror.h"
#include "db/operacion.h"
#include "core/money.h"
#include "core/settings.h"
#include "db/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>

namespace {

// The folder and the file tell what was sold to whom: this account's alone.
void keepPrivate()
{
    // The folder gets owner read, write and execute, because a folder without execute cannot be
    // entered; the file is touched only when it exists, and then gets owner read and write alone.
    const QString folder = QFileInfo(OperacionesPendientes::filePath()).path();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo::exists(OperacionesPendientes::filePath()))
        QFile::setPermissions(OperacionesPendientes::filePath(), QFile::ReadOwner | QFile::WriteOwner);
}

// Rewrites a stored amount in Money's own text; text that Money::fromText cannot read comes back
// as it was, so the line still shows something rather than nothing.
QString amount(const QString& stored)
{
    const std::optional<Money> money = Money::fromText(stored);
    return money ? money->text() : stored;
}

} // namespace

QString OperacionesPendientes::filePath()
{
    return Settings::dataHome() + QStringLiteral("/pendientes.ini");
}

// Order matters: the folder is made and closed to others, then an empty file is made and closed to
// others, and only then does QSettings write the customer and the amounts into it.
void OperacionesPendientes::anotar(const Pendiente& pendiente)
{
    // The folder is the program's data folder; with a configured server it may not exist yet.
    QDir().mkpath(QFileInfo(filePath()).path());
    keepPrivate();
    {
        // Made private before anything is written into it.
        QFile made(filePath());
        // Opening only a missing file keeps the notes already in an existing one; the empty file
        // is there so its permissions can be set before any content reaches it.
        if (!made.exists() && made.open(QIODevice::WriteOnly))
            made.close();
        keepPrivate();
    }
    QSettings file(filePath(), QSettings::IniFormat);
    // One group per key: noting the same key again overwrites its values instead of adding a
    // second entry.
    file.beginGroup(pendiente.clave);
    file.setValue(QStringLiteral("tipo"), pendiente.tipo);
    file.setValue(QStringLiteral("idCliente"), pendiente.idCliente);
    file.setValue(QStringLiteral("cliente"), pendiente.cliente);
    file.setValue(QStringLiteral("detalle"), pendiente.detalle);
    // Kept as ISO text; todas reads it back with the same format, and text that does not parse
    // gives an invalid QDateTime.
    file.setValue(QStringLiteral("cuando"), pendiente.cuando.toString(Qt::ISODate));
    file.endGroup();
    // sync writes the note to disk before anotar returns, not when the QSettings object is
    // destroyed.
    file.sync();
}

void OperacionesPendientes::quitar(const QString& clave)
{
    // With no file there is no note to remove.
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
    // The groups are the keys themselves, one Pendiente for each, in the order QSettings lists
    // them.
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
    // Done at every start, so the folder and the file are closed to others again even when nothing
    // new is noted.
    keepPrivate();
    const QList<Pendiente> pendientes = todas();
    for (const Pendiente& pendiente : pendientes) {
        try {
            // Each key is asked about on its own: a DbError while looking it up, or while
            // informeGuardada reads the journal, skips quitar, so that key stays in the file and
            // the loop goes on with the next.
            const bool guardada = Operacion::buscar(pendiente.clave).has_value();
            lines << (guardada ? informeGuardada(pendiente) : informe(pendiente, false));
            quitar(pendiente.clave);
        } catch (const DbError&) {
            // Still out of reach: asked again at the next start.
        }
    }
    return lines;
}

// What the database holds under the key, never what the file says: the file is only this
// till's note, and anyone with the account may have changed it.
QString OperacionesPendientes::informeGuardada(const Pendiente& pendiente)
{
    // The amounts are cast to CHAR so Money reads their decimal text; the subquery counts the
    // sale's lines in diarioitems.
    QSqlQuery found = Sql::consulta(
        QStringLiteral("SELECT d.tipo, c.nombre, d.id_cliente, d.hecho, CAST(d.importe AS CHAR), CAST(d.vuelto AS CHAR), "
                       "(SELECT COUNT(*) FROM diarioitems i WHERE i.id_diario = d.id) "
                       "FROM diario d LEFT JOIN clientes c ON c.id = d.id_cliente WHERE d.clave = ?"),
        {pendiente.clave});
    if (!found.next()) {
        // Stored, but the journal has no entry for it (kept before the journal, or restored
        // away): nothing but the key is known.
        return QStringLiteral("La operación %1 que esta caja anotó el %2 quedó guardada; el archivo de esta caja dice "
                              "(sin confirmar): %3 de %4%5. Revise la cuenta antes de ingresarla de nuevo.")
            .arg(pendiente.clave, pendiente.cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                 pendiente.tipo == QLatin1String("venta") ? QStringLiteral("venta") : QStringLiteral("pago"),
                 pendiente.cliente,
                 pendiente.detalle.isEmpty() ? QString() : QStringLiteral(", ") + pendiente.detalle);
    }
    const bool venta = found.value(0).toString() == QLatin1String("venta");
    // The LEFT JOIN gives a NULL name when the customer row is gone; the line then names the
    // customer by the id kept in the journal.
    const QString cliente = found.value(1).isNull() ? QStringLiteral("el cliente %1 (ya no existe)").arg(found.value(2).toString())
                                                    : found.value(1).toString();
    const QString cuando = found.value(3).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    const std::optional<Money> importe = Money::fromText(found.value(4).toString());
    const std::optional<Money> vuelto = Money::fromText(found.value(5).toString());
    QString detalle;
    if (venta) {
        detalle = QStringLiteral("%1 artículos, $ %2").arg(found.value(6).toLongLong()).arg(amount(found.value(4).toString()));
    } else if (importe && vuelto) {
        detalle = QStringLiteral("$ %1").arg((*importe + *vuelto).text());
    }
    QString linea = (venta ? QStringLiteral("La venta a %1 del %2") : QStringLiteral("El pago de %1 del %2")).arg(cliente, cuando);
    if (!detalle.isEmpty())
        linea += QStringLiteral(" (%1)").arg(detalle);
    linea += venta ? QStringLiteral(": quedó guardada; no la ingrese de nuevo.")
                   : QStringLiteral(": quedó registrado; no lo ingrese de nuevo.");
    return linea;
}

QString OperacionesPendientes::informe(const Pendiente& pendiente, bool guardada)
{
    const bool venta = pendiente.tipo == QLatin1String("venta");
    const QString cuando = pendiente.cuando.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    // A stored key is always described from the database, never from the file.
    if (guardada)
        return informeGuardada(pendiente);
    // The database knows nothing of the key: what the file says of it is only its word.
    QString linea = venta ? QStringLiteral("La venta que esta caja anotó el %1 no quedó guardada; ingrésela de nuevo si "
                                           "corresponde.")
                          : QStringLiteral("El pago que esta caja anotó el %1 no quedó registrado; ingréselo de nuevo si "
                                           "corresponde.");
    linea = linea.arg(cuando);
    // An empty detalle adds no comma: the sentence ends right after the customer's name.
    linea += QStringLiteral(" Según el archivo de esta caja (sin confirmar): %1%2.")
                 .arg(pendiente.cliente, pendiente.detalle.isEmpty() ? QString() : QStringLiteral(", ") + pendiente.detalle);
    return linea;
}
