// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/searchablerows.h"

#include "tests/support/screendriver.h"
#include "tests/support/testdatabase.h"

namespace SearchableRows {

void seedCustomers(TestDatabase& db)
{
    // As text the ids sort 1, 10, 100, 1000, 101, 15, 19, 2, 20, 200, not by number; each "\\" in
    // a literal is one backslash, so "Ruiz\Diaz" and "RuizDiaz" differ by just that character, and
    // García and Garcete share the prefix "Garc".
    const QList<QStringList> customers = ScreenDriver::table({
        {"1", "García, Ana", "4521", "Docentes"},
        {"2", "Pérez, Juan", "4210", "Alumnos"},
        {"10", "Gómez, Luis", "15-3344", "Celadores"},
        {"15", "Garcete, Rosa", "4209", "No Docentes"},
        {"19", "López, Marta", "4522", "Administrativos"},
        {"20", "Zapata, Ezequiel", "3000", "Otros"},
        {"100", "Iglesias, Inés", "4200", "Hijos de"},
        {"101", "O'Brien, Sean", "5'5", "Pa\\dres"},
        {"200", "RuizDiaz, Eva", "6000", "Alumnos B"},
        {"1000", "Ruiz\\Diaz, Ema", "4\\21", "Ex'alumnos"},
    });
    for (const QStringList& c : customers) {
        // Values go through placeholders, so quotes and backslashes are stored as written rather
        // than read as SQL.
        db.exec(QStringLiteral("INSERT INTO clientes (id, nombre, telefono, cargo) VALUES (?,?,?,?)"),
                {c[0].toInt(), c[1], c[2], c[3]});
    }
}

void seedArticles(TestDatabase& db)
{
    // Chicle_menta holds LIKE's one-character wildcard; Alas\Dobles and AlasDobles, like AB\1 and
    // AB1, differ only by a backslash.
    const QList<QStringList> articles = ScreenDriver::table({
        {"1", "7790001", "Alfajor de maicena", "12.50"},
        {"2", "7701", "Alambre", "3.00"},
        {"3", "100", "Caramelo", "0.50"},
        {"4", "7790002", "Barra de cereal", "20.00"},
        {"5", "O'K-1", "Galleta O'Hara", "1.25"},
        {"6", "AB\\1", "Alas\\Dobles", "7.00"},
        {"7", "AB1", "Sal fina", "8.00"},
        {"8", "55", "Chicle_menta", "0.75"},
        {"9", "ZZ9", "AlasDobles", "9.10"},
    });
    for (const QStringList& a : articles) {
        db.exec(QStringLiteral("INSERT INTO articulos (id, codigo, nombre, preciovta) VALUES (?,?,?,?)"),
                {a[0].toInt(), a[1], a[2], a[3]});
    }
}

} // namespace SearchableRows
