// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/benchdata.h"

#include <iterator>

namespace {

// Ninety surnames that do not begin with M and ten that do.
constexpr const char* firstSurnames[] = {
    "GARCIA", "RODRIGUEZ", "GONZALEZ", "FERNANDEZ", "LOPEZ", "PEREZ", "SANCHEZ", "ROMERO", "SOSA", "TORRES",
    "ALVAREZ", "RUIZ", "RAMIREZ", "FLORES", "BENITEZ", "ACOSTA", "AGUIRRE", "PEREYRA", "GUTIERREZ", "GIMENEZ",
    "SUAREZ", "DIAZ", "HERRERA", "CABRERA", "ROJAS", "QUIROGA", "VERA", "LUNA", "JUAREZ", "RIOS",
    "FERREYRA", "GODOY", "CASTRO", "VILLALBA", "LEDESMA", "CORREA", "VAZQUEZ", "OJEDA", "PONCE", "VEGA",
    "CARDOZO", "NAVARRO", "FIGUEROA", "SILVA", "ARIAS", "CORDOBA", "PAEZ", "CACERES", "BUSTOS", "ROLDAN",
    "AYALA", "GOMEZ", "CHAVEZ", "DOMINGUEZ", "BLANCO", "RAMOS", "OLIVERA", "OVIEDO", "ESCOBAR", "AGUERO",
    "FARIAS", "ORTIZ", "VARGAS", "NUNEZ", "CARRIZO", "CEJAS", "BRITO", "PERALTA", "BARRIOS", "PAZ",
    "PALACIOS", "TOLEDO", "ZALAZAR", "LUCERO", "SORIA", "CORIA", "ALONSO", "ARCE", "ACUNA", "HERNANDEZ",
    "IBARRA", "LEIVA", "ZARATE", "ROBLEDO", "SALINAS", "SEGOVIA", "VALDEZ", "ESPINDOLA", "TAPIA", "ROSALES",
    "MARTINEZ", "MORALES", "MENDEZ", "MOLINA", "MEDINA", "MORENO", "MUNOZ", "MIRANDA", "MANSILLA", "MAIDANA",
};
// Ties the % 100 in customerName to this array's size.
static_assert(std::size(firstSurnames) == 100);

constexpr const char* secondSurnames[] = {
    "LOPEZ", "DIAZ", "SOSA", "RUIZ", "VERA", "PAZ", "LUNA", "RIOS", "ARCE", "VEGA",
};
// Ties the % 10 in customerName to this array's size.
static_assert(std::size(secondSurnames) == 10);

constexpr const char* firstNames[] = {
    "MARIA", "JUAN", "JOSE", "ANA", "CARLOS", "LAURA", "JORGE", "SILVIA", "LUIS", "MARTA",
    "PEDRO", "CLAUDIA", "MIGUEL", "PATRICIA", "DANIEL", "GRACIELA", "RAUL", "SUSANA", "HECTOR", "ADRIANA",
    "RICARDO", "BEATRIZ", "OSCAR", "NORMA", "SERGIO", "MONICA", "RUBEN", "CRISTINA", "ALBERTO", "LILIANA",
    "DIEGO", "VALERIA", "PABLO", "GABRIELA", "FERNANDO", "ROMINA", "GUSTAVO", "NATALIA", "MARCELO", "VANESA",
    "EDUARDO", "ANDREA", "ROBERTO", "CAROLINA", "FEDERICO", "LORENA", "MARTIN", "PAULA", "NICOLAS", "SOFIA",
    "LUCAS", "CAMILA", "MATIAS", "FLORENCIA", "AGUSTIN", "MICAELA", "FACUNDO", "AGUSTINA", "TOMAS", "VICTORIA",
    "SANTIAGO", "MILAGROS", "FRANCO", "JULIETA", "IGNACIO", "ROCIO", "BRUNO", "AYELEN", "GONZALO", "BELEN",
    "EZEQUIEL", "MELINA", "LEANDRO", "DAIANA", "ESTEBAN", "NOELIA", "MAXIMO", "PILAR", "JOAQUIN", "CANDELA",
    "THIAGO", "ABRIL", "BENJAMIN", "ZOE", "VALENTIN", "LUCIA", "EMILIANO", "RENATA", "LAUTARO", "MORENA",
    "ALEJO", "EMMA", "BAUTISTA", "OLIVIA", "FELIPE", "CATALINA", "GAEL", "ISABELLA", "ELIAS", "JAZMIN",
};
// Ties the % 100 on first names in customerName to this array's size.
static_assert(std::size(firstNames) == 100);

// Forty products; articleName takes the count with std::size, so the list can change length
// freely.
constexpr const char* products[] = {
    "ALFAJOR", "GALLETITAS", "JUGO", "AGUA", "GASEOSA", "CHOCOLATE", "CARAMELOS", "CHICLES", "TURRON", "BARRITA",
    "SANDWICH", "EMPANADA", "MEDIALUNA", "FACTURA", "PIZZA", "TOSTADO", "YOGUR", "LECHE", "CAFE", "TE",
    "CUADERNO", "LAPIZ", "BIROME", "GOMA", "REGLA", "CARPETA", "HOJAS", "CARTULINA", "PLASTICOLA", "TIJERA",
    "MARCADOR", "RESALTADOR", "CORRECTOR", "COMPAS", "ESCUADRA", "TRANSPORTADOR", "MAPA", "FOTOCOPIA", "SOBRE", "ETIQUETAS",
};
// Twenty-five variants, so product and variant pairs repeat every 1000 articles.
constexpr const char* variants[] = {
    "CHICO", "GRANDE", "MEDIANO", "TRIPLE", "SIMPLE", "LIGHT", "CLASICO", "FRUTILLA", "VAINILLA", "LIMON",
    "NARANJA", "DULCE DE LECHE", "BLANCO", "NEGRO", "AZUL", "ROJO", "VERDE", "RAYADO", "CUADRICULADO", "A4",
    "OFICIO", "X 12", "X 6", "500 ML", "1 L",
};

// The lists hold plain ASCII, which Latin-1 converts unchanged.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

QString BenchData::codeOf(int articleId)
{
    // Long long keeps large ids from overflowing int. Id 1 gives 1000007919 and the code
    // "7791000007919"; because 7919 multiplies the id, distinct ids give distinct codes, and ids
    // up to 1136507 keep 13 digits.
    return QStringLiteral("779") + QString::number(1000000000LL + static_cast<long long>(articleId) * 7919LL);
}

QString BenchData::customerName(int customerId)
{
    // Zero-based, so customer 1 gets index 0 in all three lists. Customer 1234: i is 1233, first
    // surname 33 (VILLALBA), second (1233/100)%10 = 2 (SOSA), first name (1233/1000)%100 = 1
    // (JUAN), giving "VILLALBA SOSA, JUAN". Names repeat every 100000 customers.
    const int i = customerId - 1;
    return latin(firstSurnames[i % 100]) + QLatin1Char(' ') + latin(secondSurnames[(i / 100) % 10])
           + QStringLiteral(", ") + latin(firstNames[(i / 1000) % 100]);
}

QString BenchData::articleName(int articleId)
{
    // Article 1 gives "ALFAJOR CHICO 1"; article 45 has i 44, product 44%40 = 4 (AGUA) and variant
    // (44/40)%25 = 1 (GRANDE), giving "AGUA GRANDE 45". The trailing id keeps names distinct after
    // the pairs repeat.
    const int i = articleId - 1;
    const int productCount = static_cast<int>(std::size(products));
    const int variantCount = static_cast<int>(std::size(variants));
    return latin(products[i % productCount]) + QLatin1Char(' ') + latin(variants[(i / productCount) % variantCount])
           + QLatin1Char(' ') + QString::number(articleId);
}
