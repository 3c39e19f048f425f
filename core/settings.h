// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its database and its backup script. Read from
// $XDG_CONFIG_HOME/tarquel/tarquel.conf; every key has a default, so the file may be missing.
struct ConnectionSettings {
    QString host;      // empty: the program's own private server
    int port = 3306;
    QString socket;    // a Unix socket of an existing server, used instead of host
    QString name = QStringLiteral("tarquel");
    QString user = QStringLiteral("root");  // the private server: always this OS account
    QString password;  // never logged or shown; none for the private server; read as written
    // An encrypted connection: required when tls is on, the server's certificate checked against
    // caFile (or the system's authorities when empty). certFile and keyFile: this till's own
    // certificate, for a server that asks for one.
    bool tls = false;
    QString caFile;
    QString certFile;
    QString keyFile;
    // Seconds to wait for the server to answer a connection, and for the network during a
    // statement before the connection counts as lost (`database/timeout` sets both, the first
    // no longer than 10).
    int connectTimeout = 10;
    int readTimeout = 20;
    int writeTimeout = 20;

    // True when neither a host nor a socket is configured.
    bool usesPrivateServer() const { return host.isEmpty() && socket.isEmpty(); }
};

class Settings {
public:
    static QString filePath();
    // Every key the program reads from the file, as section/name.
    static QStringList keys();
    static ConnectionSettings connection();
    static QString backupScript();
    // Spanish warnings for files that hold a password or a private key and that other
    // accounts may read; empty when there is none.
    static QStringList exposedSecrets();
    // `pantalla/escala`: `auto` (the default) or the number the screens are drawn larger by.
    static QString screenScale();
    // `caja/nombre`: the name this till goes by in the journal and to other tills; the
    // machine's host name unless the file sets one.
    static QString tillName();
    // guarda.sh beside the program when it is there, else <programDir>/../libexec/tarquel/guarda.sh.
    static QString defaultBackupScript(const QString& programDir);

    // $XDG_DATA_HOME/tarquel: the private server's data, socket and log live here.
    static QString dataHome();
    static QString privateSocketPath();
};
