// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// A freshly created database on the test run's server, with settings that point the program
// at it (in a private XDG_CONFIG_HOME, so no operator data is touched) and the program's
// connection opened through AbrirConexion.
class TestDatabase {
public:
    explicit TestDatabase(bool openProgramConnection = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static QString serverSocket();

    const QString& name() const { return name_; }
    QString configHome() const { return home_.path() + QStringLiteral("/config"); }
    QString dataHome() const { return home_.path() + QStringLiteral("/data"); }

    // Adds or replaces one key of the program's settings file.
    void setSetting(const QString& key, const QVariant& value);

    // Another connection to the test database, as another till would hold (root, autocommit);
    // closed with the fixture.
    QSqlDatabase otherConnection(const QString& name);

    // The server drops the program's connection, as a network cut or a dying server does.
    void dropProgramConnection();

    // Runs a statement over the fixture's own connection, beside the program's.
    void exec(const QString& sql, const QVariantList& values = {});
    // Every row of a query, each value as text ("" for NULL).
    QList<QStringList> rows(const QString& sql, const QVariantList& values = {});
    QString value(const QString& sql, const QVariantList& values = {});

    // Short ways to put rows in place; each returns the new id.
    int addCliente(const QString& nombre, const QString& telefono = {}, const QString& cargo = QStringLiteral("Docentes"));
    int addArticulo(const QString& codigo, const QString& nombre, const QString& precio);
    int addLinea(int idCliente, int idArticulo, const QString& fecha, const QString& cantidad,
                 const QString& fechapago = QStringLiteral("0000-00-00"));

private:
    QSqlDatabase admin() const;
    // Runs a statement on the fixture's connection; a failure names the statement.
    QSqlQuery run(const QString& sql, const QVariantList& values);

    QTemporaryDir home_;
    QString name_;
    QString adminConnection_;
    QStringList otherConnections_;
};
