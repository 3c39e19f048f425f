// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the MariaDB C client must hold to while it opens a connection, before it sends any
// credential: with TLS asked for, a server that does not take up TLS is left before the login,
// and the server's certificate must be signed by the configured authority and name the host the
// till connects to; over a network without TLS, no authentication that sends the password in
// clear (mysql_clear_password, dialog) is run.
//
// Qt's QMYSQL driver (Qt 6.4) passes on only the TLS files (SSL_CA, SSL_CERT, ...), which leave
// TLS optional and the name unchecked, and its constructor that takes an open MYSQL handle is not
// reachable from outside its plugin. So the program defines mysql_real_connect itself (exported
// from the executable, ahead of the client library in the lookup order): while a HandshakeRules
// lives on a thread, a connection opened there gets MYSQL_OPT_SSL_ENFORCE and
// MYSQL_OPT_SSL_VERIFY_SERVER_CERT, or MARIADB_OPT_RESTRICTED_AUTH, on the driver's own handle,
// and then the client library's mysql_real_connect runs as it would. Without rules a call passes
// through unchanged.
class HandshakeRules {
public:
    // tls: TLS required and the server checked; network: the server is reached over TCP.
    HandshakeRules(bool tls, bool network);
    ~HandshakeRules();
    HandshakeRules(const HandshakeRules&) = delete;
    HandshakeRules& operator=(const HandshakeRules&) = delete;

    // Whether the rules reached a connection opened on this thread while they lived.
    bool applied() const { return applied_; }

    // Whether every mysql_real_connect of the process, the driver's included, goes through the
    // program's own: false when the executable does not export it, and then no rule can apply.
    static bool inPlace();

    // The client's list of authentications allowed without TLS over a network.
    static const char* withoutTls();

private:
    friend struct HandshakeRulesAccess;
    bool tls_;
    bool network_;
    bool applied_ = false;
    HandshakeRules* outer_;
};
