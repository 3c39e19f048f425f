// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/customerrules.h"

#include "store/customerrecords.h"
#include "core/fieldrules.h"

namespace CustomerRules {

QString nombreName()
{
    return QStringLiteral("Apellido y Nombre");
}

QString telefonoName()
{
    return QStringLiteral("Teléfono");
}

QString cargoName()
{
    return QStringLiteral("Cargo");
}

// Only emptiness counts here: a name made of spaces passes this check and is left to FieldRules.
bool hasName(const QString& nombre)
{
    return !nombre.isEmpty();
}

// A missing name is reported before any length or character check. Then the name, the telephone
// and the group are checked in that order, and the first non-empty reason is returned. An empty
// result means the customer can be stored.
QString refusal(const QString& nombre, const QString& telefono, const QString& cargo)
{
    if (!hasName(nombre))
        return QStringLiteral("falta el nombre");
    for (const QString& why : {FieldRules::refusal(nombreName(), nombre, CustomerRecords::nombreLength),
                               FieldRules::refusal(telefonoName(), telefono, CustomerRecords::telefonoLength),
                               FieldRules::refusal(cargoName(), cargo, CustomerRecords::cargoLength)}) {
        if (!why.isEmpty())
            return why;
    }
    return {};
}

} // namespace CustomerRules
