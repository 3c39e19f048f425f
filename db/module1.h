// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Class1;

// Program-wide state: the one connection holder and the key of the record chosen last. Like Class1,
// a name kept from the program's design (ARCHITECTURE.md explains the screens' names).
namespace Module1 {

// The shared connection holder, created on first use; there is never more than one.
Class1& conexion();

// The id of the record chosen on the screen in use, as the text of a grid cell.
QString& id_seleccionado();

void AbrirConexion();
void CerrarConexion();

} // namespace Module1
