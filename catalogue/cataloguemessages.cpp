// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cataloguemessages.h"

namespace {

// "1 compra", "3 compras".
QString counted(int count, const QString& one, const QString& many)
{
    // Only a count of exactly 1 takes the singular; zero takes the plural, as in "0 compras".
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString customerCalled(const QString& id, const QString& nombre)
{
    // An empty name falls back to the code, so id 7 with no name gives "de código 7".
    return nombre.isEmpty() ? QStringLiteral("de código ") + id : nombre;
}

} // namespace

QString CatalogueMessages::deleteCustomer(const QString& id, const QString& nombre)
{
    return QStringLiteral("¿Desea borrar al cliente ") + customerCalled(id, nombre) + QStringLiteral("?");
}

QString CatalogueMessages::deleteArticle(const QString& codigo, const QString& nombre)
{
    // An empty code is named "sin código" rather than leaving empty parentheses.
    if (codigo.isEmpty())
        return QStringLiteral("¿Desea borrar el artículo ") + nombre + QStringLiteral(" (sin código)?");
    return QStringLiteral("¿Desea borrar el artículo ") + nombre + QStringLiteral(" (código ") + codigo
           + QStringLiteral(")?");
}

QString CatalogueMessages::customerOwes(const QString& nombre, const Borrado& refused)
{
    // The amount is inserted as the text it already is, straight after "$ ".
    return QStringLiteral("No se puede borrar al cliente ") + nombre + QStringLiteral(": tiene ")
           + counted(refused.impagos, QStringLiteral("compra sin pagar"), QStringLiteral("compras sin pagar"))
           + QStringLiteral(", por $ ") + refused.importe
           + QStringLiteral(". Se podrá borrar cuando haya pagado su cuenta.");
}

QString CatalogueMessages::articleSold(const QString& nombre, const Borrado& refused)
{
    const QString start = QStringLiteral("No se puede borrar el artículo ") + nombre + QStringLiteral(": ");
    // Unpaid purchases come first: with impagos 2 and clientes 1 the message reads "figura en 2
    // compras sin pagar de 1 cliente". Only when impagos is 0 does it count lineas as recorded
    // sales.
    if (refused.impagos > 0)
        return start + QStringLiteral("figura en ")
               + counted(refused.impagos, QStringLiteral("compra sin pagar"), QStringLiteral("compras sin pagar"))
               + QStringLiteral(" de ") + counted(refused.clientes, QStringLiteral("cliente"), QStringLiteral("clientes"))
               + QStringLiteral(", por $ ") + refused.importe
               + QStringLiteral(", que se perderían de sus cuentas.");
    return start + QStringLiteral("figura en ")
           + counted(refused.lineas, QStringLiteral("venta ya registrada"), QStringLiteral("ventas ya registradas"))
           + QStringLiteral(", que se perderían de la caja de sus días.");
}

QString CatalogueMessages::codeTaken(const QString& codigo, const Article& holder)
{
    // The sale takes capitals and small letters alike, and blanks at the end for nothing: the
    // other article's code is shown where it is written otherwise.
    const QString written = holder.codigo == codigo ? QString() : QStringLiteral(" (código ") + holder.codigo + QStringLiteral(")");
    return QStringLiteral("El código de barras ") + codigo + QStringLiteral(" ya es del artículo ") + holder.nombre
           + written + QStringLiteral(". Un código puede ser de un solo artículo: escriba otro, o modifique aquel artículo.");
}

QString CatalogueMessages::noRepeatedCodes()
{
    // This fixed text is shown when the repeated-code search finds no rows.
    return QStringLiteral("No hay códigos de barras repetidos.");
}
