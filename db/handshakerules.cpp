// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/handshakerules.h"

#include <mysql.h>

#include <dlfcn.h>

namespace {

thread_local HandshakeRules* current = nullptr;

using Connect = MYSQL* (*)(MYSQL*, const char*, const char*, const char*, const char*, unsigned int, const char*,
                           unsigned long);

// The client library's own mysql_real_connect: the next definition after the program's.
Connect libraryConnect()
{
    static const Connect found = [] {
        void* symbol = dlvsym(RTLD_NEXT, "mysql_real_connect", "libmysqlclient_18");
        if (!symbol)
            symbol = dlsym(RTLD_NEXT, "mysql_real_connect");
        return reinterpret_cast<Connect>(symbol);
    }();
    return found;
}

} // namespace

struct HandshakeRulesAccess {
    // Sets the rules on the handle; false when the client refused one of them.
    static bool apply(HandshakeRules& rules, MYSQL* mysql)
    {
        bool ok = true;
        if (rules.tls_) {
            const my_bool on = 1;
            ok = mysql_optionsv(mysql, MYSQL_OPT_SSL_ENFORCE, &on) == 0
                 && mysql_optionsv(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on) == 0;
        } else if (rules.network_) {
            ok = mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH, HandshakeRules::withoutTls()) == 0;
        }
        rules.applied_ = ok;
        return ok;
    }
};

HandshakeRules::HandshakeRules(bool tls, bool network) : tls_(tls), network_(network), outer_(current)
{
    current = this;
}

HandshakeRules::~HandshakeRules()
{
    current = outer_;
}

const char* HandshakeRules::withoutTls()
{
    // Challenge and response, or the password encrypted: never the password itself.
    return "mysql_native_password,client_ed25519,caching_sha2_password,sha256_password,auth_gssapi_client";
}

bool HandshakeRules::inPlace()
{
    // The definition every library of the process reaches is the first one in the lookup order.
    const void* reached = dlsym(RTLD_DEFAULT, "mysql_real_connect");
    return reached == reinterpret_cast<const void*>(&mysql_real_connect) && libraryConnect() != nullptr;
}

extern "C" MYSQL* STDCALL mysql_real_connect(MYSQL* mysql, const char* host, const char* user, const char* passwd,
                                              const char* db, unsigned int port, const char* unix_socket,
                                              unsigned long clientflag)
{
    const Connect connect = libraryConnect();
    if (!connect)
        return nullptr;
    // Rules that cannot be set are not run without: the connection is not made.
    if (current && mysql && !HandshakeRulesAccess::apply(*current, mysql))
        return nullptr;
    return connect(mysql, host, user, passwd, db, port, unix_socket, clientflag);
}
