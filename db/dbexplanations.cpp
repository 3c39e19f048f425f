// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/dbexplanations.h"

#include <QDebug>

namespace {

// forError handles these numbers apart from the table. 1644 (a trigger's refusal) and 4025 (a
// failed CHECK rule) are worded from the error's own text and are not listed in the table. 1146
// keeps its table entry but gets the missing table's name added.
constexpr int signalledByTheDatabase = 1644;
constexpr int ruleFailed = 4025;
constexpr int missingTable = 1146;

// Shared by the entry for 2006 and 2013 and by the 2026 entry for a stalled handshake, so a
// connection lost either way reads the same to the operator.
QString lostConnection()
{
    return QStringLiteral("Se perdió la conexión con el servidor de la base de datos (la red se cortó o el "
                          "servidor no responde).");
}

QString lostConnectionTodo()
{
    return QStringLiteral("Espere a que vuelva la conexión y vuelva a intentar.");
}

// Order counts. find gives the first entry of the number whose hints appear in the text, else the
// first entry of that number with no hints. So a 2003 text holding both "(110)" and "server on"
// gets the timeout entry, which is listed before the refusal one. A 2026 text with "Validation of
// SSL server certificate" gets the host-name entry ahead of the authority entry, whose hint
// "certificate" it also holds. The 1146 entry's what ends with a period that forError drops.
QList<DbExplanation> table()
{
    return {
        // Opening a connection: each cause by the client's own words, the specific ones first.
        {{2002, 2003},
         QStringLiteral("El servidor de la base de datos no respondió a tiempo al conectar: la red no llega "
                        "hasta él o está cortada."),
         QStringLiteral("Revise que esta caja esté conectada a la red y que el servidor esté encendido; luego "
                        "intente de nuevo. Si sigue igual, avise al técnico."),
         {QStringLiteral("(110)"), QStringLiteral("timed out")}},
        {{2002, 2003},
         QStringLiteral("El servidor de la base de datos rechazó la conexión: en esa dirección no hay una base "
                        "de datos que atienda en el puerto configurado."),
         QStringLiteral("Revise que el servidor de la base de datos esté en marcha; luego intente de nuevo. Si "
                        "sigue igual, avise al técnico (revise database/host y database/port en tarquel.conf)."),
         {QStringLiteral("server on")}},
        {{2005},
         QStringLiteral("No se encontró en la red el servidor de la base de datos: nadie conoce el nombre "
                        "configurado."),
         QStringLiteral("Revise que esta caja esté conectada a la red; si sigue igual, avise al técnico (revise "
                        "database/host en tarquel.conf)."),
         {}},
        {{2002, 2003},
         QStringLiteral("No se pudo conectar con el servidor de la base de datos."),
         QStringLiteral("Revise que el servidor esté encendido y que esta caja esté conectada a la red; luego "
                        "intente de nuevo. Si sigue igual, avise al técnico (revise database/host y "
                        "database/port en tarquel.conf)."),
         {}},
        {{2006, 2013}, lostConnection(), lostConnectionTodo(), {}},
        // A network that stalls while the encryption is agreed is a lost connection, not a fault
        // of the certificate.
        {{2026},
         lostConnection(),
         lostConnectionTodo(),
         {QStringLiteral("timed out"), QStringLiteral("(110)"), QStringLiteral("reset by peer"),
          QStringLiteral("Broken pipe"), QStringLiteral("Lost connection")}},
        {{2026},
         QStringLiteral("El servidor no ofrece conexión cifrada (TLS) y esta caja la exige: no se le envió la "
                        "contraseña."),
         QStringLiteral("Avise al técnico: puede ser otro equipo que se hace pasar por el servidor, o un servidor "
                        "sin ssl_cert, ssl_key y ssl_ca."),
         {QStringLiteral("does not support")}},
        {{2026},
         QStringLiteral("El certificado del servidor no lleva el nombre ni la dirección con que esta caja lo "
                        "llama (database/host): no se le envió la contraseña."),
         QStringLiteral("Avise al técnico: el certificado del servidor debe nombrar lo que las cajas ponen en "
                        "database/host, o puede ser otro equipo que se hace pasar por el servidor."),
         {QStringLiteral("Validation of SSL server certificate")}},
        {{2026},
         QStringLiteral("El certificado del servidor no es de la autoridad configurada (o no es válido): no se "
                        "le envió la contraseña."),
         QStringLiteral("Avise al técnico: revise database/ca en tarquel.conf y el certificado del servidor."),
         {QStringLiteral("certificate"), QStringLiteral("issuer"), QStringLiteral("self-signed"),
          QStringLiteral("self signed"), QStringLiteral("verify")}},
        {{2026},
         QStringLiteral("No se pudo establecer la conexión cifrada (TLS) con el servidor."),
         QStringLiteral("Avise al técnico: revise database/ca, database/cert y database/key en tarquel.conf y "
                        "el certificado del servidor."),
         {}},
        {{5010},
         QStringLiteral("El servidor pidió la contraseña sin cifrar, y esta caja no la envía sin una conexión "
                        "cifrada (TLS): no se le envió."),
         QStringLiteral("Avise al técnico: active database/tls y database/ca en tarquel.conf, o use en el "
                        "servidor un acceso que no pida la contraseña en claro."),
         {}},
        {{1205},
         QStringLiteral("La operación esperó demasiado: otra caja está cobrando a este cliente; intente de nuevo."),
         QStringLiteral("No se guardó nada."), {}},
        {{1213},
         QStringLiteral("Dos cajas quisieron guardar a la vez para el mismo cliente, y esta caja cedió varias veces "
                        "seguidas."),
         QStringLiteral("No se guardó nada: intente de nuevo en un momento."), {}},
        {{1045},
         QStringLiteral("El servidor rechazó el usuario o la contraseña de esta caja."),
         QStringLiteral("Avise al técnico: revise database/user y database/password en tarquel.conf, y que el "
                        "usuario pueda entrar desde esta caja (con TLS si el usuario lo exige)."), {}},
        {{1044, 1142, 1143},
         QStringLiteral("El usuario de esta caja no tiene permiso para esta operación en la base de datos."),
         QStringLiteral("Avise al técnico: debe darle al usuario los permisos que indica el manual "
                        "(SELECT, INSERT, UPDATE y DELETE sobre tarquel.*)."), {}},
        {{1049},
         QStringLiteral("La base de datos que indica la configuración no existe en el servidor."),
         QStringLiteral("Avise al técnico: revise database/name en tarquel.conf o cree la base con schema.sql."), {}},
        {{1146},
         QStringLiteral("Falta una tabla en la base de datos."),
         QStringLiteral("Avise al técnico: la base está incompleta o no es la del programa; cargue schema.sql "
                        "o restaure una copia."), {}},
        {{1406},
         QStringLiteral("Un valor es más largo de lo que admite la columna en esta base de datos (una base de una "
                        "versión anterior, con columnas más cortas)."),
         QStringLiteral("Acorte el texto y guarde de nuevo, o avise al técnico para ampliar la columna."), {}},
        {{1366},
         QStringLiteral("Un texto tiene un carácter que la tabla no puede guardar con su juego de caracteres "
                        "(una base de una versión anterior)."),
         QStringLiteral("Quite ese carácter (por ejemplo un emoji o una letra de otro alfabeto) y guarde de "
                        "nuevo, o avise al técnico para pasar la tabla a utf8mb4."), {}},
        {{4036, 3159},
         QStringLiteral("El servidor sólo acepta conexiones cifradas."),
         QStringLiteral("Avise al técnico: active database/tls=true y database/ca en tarquel.conf."), {}},
        {{1040, 1203},
         QStringLiteral("El servidor no acepta más conexiones en este momento."),
         QStringLiteral("Espere un momento y vuelva a intentar; si sigue igual, avise al técnico."), {}},
    };
}

} // namespace

// Built on the first call and kept for the program's life, so the pointers find hands back stay
// valid. A function-local static is initialized once even when threads reach it together.
const QList<DbExplanation>& DbExplanations::all()
{
    static const QList<DbExplanation> entries = table();
    return entries;
}

const DbExplanation* DbExplanations::find(int number)
{
    // An empty text holds none of the table's hints, so only a hint-less entry, the number's
    // general one, can come back.
    return find(number, QString());
}

const DbExplanation* DbExplanations::find(int number, const QString& text)
{
    // Remembers the first hint-less entry of the number but keeps looking, since a hinted entry
    // that matches wins even when it comes later. A second hint-less entry of the same number is
    // never returned.
    const DbExplanation* anyText = nullptr;
    for (const DbExplanation& entry : all()) {
        if (!entry.numbers.contains(number))
            continue;
        if (entry.hints.isEmpty()) {
            if (!anyText)
                anyText = &entry;
            continue;
        }
        for (const QString& hint : entry.hints) {
            // Case is ignored, so a text with "Timed Out" matches the hint "timed out". The first
            // hint found returns at once, so later entries are never weighed.
            if (text.contains(hint, Qt::CaseInsensitive))
                return &entry;
        }
    }
    // No hinted entry matched: the result is the number's first hint-less entry, or nullptr when
    // the table has none for that number.
    return anyText;
}

QString DbExplanations::forError(const DbError& error)
{
    // The program's own Spanish text goes to the screen as it is, and skips both the warning below
    // and every table lookup.
    if (error.propio())
        return error.text();
    // The server's own words are for the technician, on the error output; the number shown
    // with the explanation leads there.
    qWarning().noquote() << "Error de base de datos" << error.number() << error.text();
    // A trigger of the database refused the change in words its maker chose.
    if (error.number() == signalledByTheDatabase)
        return QStringLiteral("La base de datos rechazó la operación: %1. No se guardó nada.").arg(error.text());
    // A rule (CHECK) of the database refused a value; its name is the database maker's word.
    if (error.number() == ruleFailed) {
        // The rule's name is the text between the first two backticks: from "CONSTRAINT
        // `precio_positivo` failed" it takes "precio_positivo". A text with no backtick gives an
        // empty name.
        const QString name = error.text().section(QLatin1Char('`'), 1, 1);
        return QStringLiteral("La base de datos no aceptó un valor: no cumple la regla %1. No se guardó nada.")
            .arg(name);
    }
    if (const DbExplanation* entry = find(error.number(), error.text())) {
        // The missing table's name tells the technician where to look; it is no English.
        if (error.number() == missingTable) {
            // The name is taken from between the first two single quotes, then after its last dot:
            // "Table 'tarquel.articulos' doesn't exist" gives "articulos". A quoted name with no
            // dot is taken whole. With no quotes the name is empty, and the plain message below
            // follows.
            const QString table = error.text().section(QLatin1Char('\''), 1, 1).section(QLatin1Char('.'), -1);
            if (!table.isEmpty())
                return entry->what.chopped(1) + QStringLiteral(": ") + table + QStringLiteral(". ") + entry->todo;
        }
        return entry->what + QLatin1Char(' ') + entry->todo;
    }
    // Reached when find returns nullptr, for a number the table does not list. The operator is
    // told to note the number, which the warning above has already logged with the server's own
    // text.
    return QStringLiteral("La base de datos rechazó la operación y no se guardó nada. Anote el número del error "
                          "y avise al técnico.");
}
