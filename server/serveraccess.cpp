// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/serveraccess.h"

#include "db/dberror.h"
#include "core/osaccount.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace {

// Builds the user@host form that CREATE, ALTER and DROP USER take, with each part quoted: user ana
// and host localhost give 'ana'@'localhost'.
QString account(const QString& user, const QString& host)
{
    return ServerAccess::quoted(user) + QLatin1Char('@') + ServerAccess::quoted(host);
}

// Turns a failed statement into a thrown DbError, so secure() stops at the first step that fails.
void exec(QSqlDatabase db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError::from(query.lastError());
}

} // namespace

QString ServerAccess::quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped. In the other order, the backslash added
    // before each quote would be doubled as well. For example, a'b\c becomes 'a\'b\\c'.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString ServerAccess::open(const QString& connectionName, const QString& socketPath)
{
    // The connection is registered under connectionName and reaches the server only through its
    // Unix socket.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socketPath);
    const QString operatorName = OsAccount::name();
    QStringList users{operatorName};
    // Root is the second try, for folders where the operator's account does not exist yet. When
    // the operator is root, only one attempt is made.
    if (operatorName != QLatin1String("root"))
        users << QStringLiteral("root");
    QString reason;
    for (const QString& user : std::as_const(users)) {
        db.setUserName(user);
        if (db.open())
            return {};
        // Only the first failure is kept, so the reason shown is the one from the operator's own
        // attempt, not from root's.
        if (reason.isEmpty()) {
            const DbError error = DbError::from(db.lastError());
            reason = QStringLiteral("%1: %2").arg(error.number()).arg(error.text());
        }
    }
    return QStringLiteral("El servidor de base de datos no deja entrar a la cuenta %1 (%2).").arg(operatorName, reason);
}

void ServerAccess::secure(QSqlDatabase db)
{
    const QString operatorName = OsAccount::name();
    // Accounts that an empty password opens. The server's own mariadb.sys is locked.
    QList<std::pair<QString, QString>> loose;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // This selects accounts that have no stored password under a password plugin, or under no
        // plugin at all. An empty password opens any of them.
        if (!query.exec(QStringLiteral("SELECT User, Host FROM mysql.user WHERE User <> 'mariadb.sys' "
                                       "AND authentication_string = '' "
                                       "AND plugin IN ('', 'mysql_native_password', 'mysql_old_password')")))
            throw DbError::from(query.lastError());
        // The whole list is read before any account is changed, so the ALTER and DROP statements
        // below never touch a result that is still being read.
        while (query.next())
            loose.append({query.value(0).toString(), query.value(1).toString()});
    }
    bool operatorExists = false;
    {
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ? AND Host = 'localhost'")))
            throw DbError::from(query.lastError());
        query.addBindValue(operatorName);
        // The count query always returns one row, so a false next() here is treated as a failure
        // too.
        if (!query.exec() || !query.next())
            throw DbError::from(query.lastError());
        operatorExists = query.value(0).toInt() > 0;
    }
    if (!operatorExists) {
        // The new account is identified only through unix_socket. The server then lets in only a
        // client whose operating-system account has the same name.
        exec(db, QStringLiteral("CREATE USER ") + account(operatorName, QStringLiteral("localhost"))
                     + QStringLiteral(" IDENTIFIED VIA unix_socket"));
        exec(db, QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO ") + account(operatorName, QStringLiteral("localhost"))
                     + QStringLiteral(" WITH GRANT OPTION"));
    }
    for (const auto& [user, host] : std::as_const(loose)) {
        // Anonymous accounts, whose user name is empty, are dropped rather than changed.
        if (user.isEmpty()) {
            exec(db, QStringLiteral("DROP USER ") + account(user, host));
            continue;
        }
        // As a new folder has it: no password can open it, only the account's own socket login.
        exec(db, QStringLiteral("ALTER USER ") + account(user, host)
                     + QStringLiteral(" IDENTIFIED VIA mysql_native_password USING 'invalid' OR unix_socket"));
    }
}
