#include "data/module1.h"

#include "data/class1.h"

#include <memory>

namespace Module1 {

// One shared connection object for the whole program, made on first use.
Class1& conexion()
{
    static std::unique_ptr<Class1> instance;
    if (!instance)
        instance = std::make_unique<Class1>();
    return *instance;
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
