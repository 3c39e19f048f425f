#include "accounts/calculodepago.h"

#include <cmath>
#include <limits>

CalculoDePago::Resultado CalculoDePago::repartir(const QList<float>& totales, float monto)
{
    Resultado resultado;
    for (int i = 0; i < totales.size(); ++i) {
        const float conEste = resultado.suma + totales[i];
        if (conEste > monto)
            break;
        // With a negative amount and negative totals the sum may already stand above the
        // amount; such an item is passed over, not settled.
        if (!(resultado.suma > monto)) {
            resultado.suma = conEste;
            resultado.pagados.append(i);
        }
    }
    return resultado;
}

double CalculoDePago::vuelto(float monto, float suma)
{
    const float diferencia = monto - suma;
    if (!std::isfinite(diferencia))
        return diferencia;
    // A float times 100 is exact in double, so an exact half is seen as one.
    const double centavos = static_cast<double>(diferencia) * 100.0;
    double entero = std::floor(centavos);
    const double resto = centavos - entero;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(entero, 2.0) != 0))
        entero += 1;
    return entero / 100.0;
}

bool CalculoDePago::cabeEnMonto(double valor)
{
    return std::fabs(valor) <= static_cast<double>(std::numeric_limits<float>::max());
}

float CalculoDePago::total(const QVariant& valor)
{
    return static_cast<float>(valor.toString().toDouble());
}
