// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/module1.h"

#include "db/class1.h"

#include <QCoreApplication>

#include <memory>

namespace Module1 {

namespace {

std::unique_ptr<Class1>& instance()
{
    static std::unique_ptr<Class1> holder;
    return holder;
}

// The connection must go before Qt SQL's own registry is torn down at exit.
void releaseConexion()
{
    instance().reset();
}

} // namespace

Class1& conexion()
{
    if (!instance()) {
        instance() = std::make_unique<Class1>();
        qAddPostRoutine(releaseConexion);
    }
    return *instance();
}

QString& id_seleccionado()
{
    static QString value;
    return value;
}

void AbrirConexion()
{
    conexion().Conectar();
}

void CerrarConexion()
{
    conexion().Cerrar();
}

} // namespace Module1
