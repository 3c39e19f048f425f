// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/preparecommand.h"

#include "core/settings.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "db/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// run removes this named connection at its end, once every QSqlDatabase handle to it has gone out
// of scope.
const QString connectionName = QStringLiteral("tarquel-preparacion");

// The tables of the connection's current database, read from information_schema; if the query
// fails, the list is empty and no error is raised.
QStringList presentTables(QSqlDatabase db)
{
    QSqlQuery found(db);
    QStringList names;
    if (found.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE()"))) {
        while (found.next())
            names.append(found.value(0).toString());
    }
    return names;
}

} // namespace

PrepareCommand::PrepareCommand(const QString& user, Report report, PasswordSource password)
    : user_(user), report_(std::move(report)), password_(std::move(password))
{
}

// The prompt goes to the error output so the standard output keeps only the report. Echo is turned
// off only when stdin is a terminal whose settings could be read; piped input is read with no
// prompt.
std::optional<QString> PrepareCommand::terminalPassword(const QString& prompt)
{
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH drops any input typed before the prompt, so it cannot become part of the
            // password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    QByteArray line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.append(static_cast<char>(c));
    if (terminal) {
        // The terminal's settings come back, and a newline is printed because the Enter that was
        // typed was not echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    // No password only when the input ended before any character. A bare Enter gives an empty
    // password, and "abc" followed by the end of input, with no newline, still gives "abc".
    if (c == EOF && line.isEmpty())
        return std::nullopt;
    return QString::fromLocal8Bit(line);
}

// On a shared server it asks for the administrator's password, connects as that account to the
// configured database, and tells apart the tables that prepararBase made by comparing the table
// lists before and after it.
int PrepareCommand::run()
{
    ConnectionSettings connection = Settings::connection();
    if (connection.usesPrivateServer()) {
        report_(QStringLiteral("Esta caja usa la base de datos propia del programa, que se prepara sola al arrancar: "
                               "no hace falta --preparar-base."), false);
        return 0;
    }
    const std::optional<QString> password =
        password_(QStringLiteral("Contraseña del usuario %1 del servidor de la base de datos: ").arg(user_));
    if (!password) {
        report_(QStringLiteral("No se preparó la base de datos: no se leyó la contraseña."), true);
        return 1;
    }
    // Only the account and password change; the host and database name stay as the settings give
    // them.
    connection.user = user_;
    connection.password = *password;
    int result = 1;
    {
        // The inner block makes db go out of scope before removeDatabase, which Qt requires of a
        // connection that is still referenced.
        try {
            QSqlDatabase db = Class1::prepare(connectionName, connection);
            Class1::open(db);
            // If the database had A and B before and A, B and C after, only C is reported as made.
            const QStringList before = presentTables(db);
            const QString notice = Schema::prepararBase(db);
            QStringList made;
            for (const QString& table : presentTables(db)) {
                if (!before.contains(table))
                    made.append(table);
            }
            report_(made.isEmpty()
                        ? QStringLiteral("La base de datos %1 ya tenía todas las tablas del programa.").arg(connection.name)
                        : QStringLiteral("Base de datos %1 preparada: se crearon las tablas %2. Las cajas ya pueden "
                                         "arrancar con su usuario de siempre.")
                              .arg(connection.name, made.join(QStringLiteral(", "))),
                    false);
            if (!notice.isEmpty())
                report_(notice, false);
            db.close();
            result = 0;
        } catch (const DbError& error) {
            // Any DbError from connecting or preparing is reported with its number and text, and
            // result stays 1.
            report_(QStringLiteral("No se preparó la base de datos %1 con el usuario %2: error %3: %4")
                        .arg(connection.name, user_)
                        .arg(error.number())
                        .arg(error.text()),
                    true);
        }
    }
    // Reached on both success and failure, so the named connection never outlives the command.
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}
