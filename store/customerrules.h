// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a customer must be to be stored, whether typed into the customer screen or read from a
// file: a name, and values without control characters that fit their columns.
namespace CustomerRules {

// The names of the three values, as the customer screen shows them.
QString nombreName();
QString telefonoName();
QString cargoName();

bool hasName(const QString& nombre);

// Why a customer with these values cannot be stored, or nothing when it can.
QString refusal(const QString& nombre, const QString& telefono, const QString& cargo);

} // namespace CustomerRules
