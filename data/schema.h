#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The statements that create the tarquel database and its three tables.
class Schema {
public:
    // The statements of the schema file, for a database of the given name.
    static QStringList statements(const QString& databaseName = QStringLiteral("tarquel"));

    // Creates the database (if missing) and its tables on an open server connection.
    // Throws DbError.
    static void load(QSqlDatabase server, const QString& databaseName = QStringLiteral("tarquel"));
};
