// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/cfloor.h"

#include "db/dberror.h"
#include "core/settings.h"

#include <mysql.h>

#include <QByteArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Turns the client's error code and message on a connection into a DbError.
DbError errorOf(MYSQL* connection)
{
    return DbError(static_cast<int>(mysql_errno(connection)), QString::fromUtf8(mysql_error(connection)));
}

// The same for a prepared statement, whose errors are kept on the statement, not on the
// connection.
DbError errorOf(MYSQL_STMT* statement)
{
    return DbError(static_cast<int>(mysql_stmt_errno(statement)), QString::fromUtf8(mysql_stmt_error(statement)));
}

// Deleters that let unique_ptr close statements and free result metadata on every exit, thrown
// errors included.
struct StatementCloser {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};
struct ResultFreer {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};

// A column's text never needs more room than the server says it may take; long texts are cut,
// which costs the floor nothing it would not spend anyway.
constexpr unsigned long longestCell = 4096;

} // namespace

// Uses the program's connection settings. With an empty host the client is given no host and
// connects through the socket; with a host the socket is not passed. The session then gets the
// same character set and sql_mode statements.
CFloor::CFloor()
{
    connection_ = mysql_init(nullptr);
    if (!connection_)
        throw DbError(-1, QStringLiteral("mysql_init failed"));
    const ConnectionSettings settings = Settings::connection();
    const QByteArray host = settings.host.toUtf8();
    // The private server is reached through its own socket path, not the socket stored in the
    // settings.
    const QByteArray socket =
        (settings.usesPrivateServer() ? Settings::privateSocketPath() : settings.socket).toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray name = settings.name.toUtf8();
    if (!mysql_real_connect(connection_, host.isEmpty() ? nullptr : host.constData(), user.constData(),
                            password.isEmpty() ? nullptr : password.constData(), name.constData(),
                            static_cast<unsigned>(settings.port), host.isEmpty() ? socket.constData() : nullptr,
                            0)) {
        // The error is read before mysql_close, which frees the handle; the destructor does not
        // run for a constructor that throws, so the handle is closed here.
        const DbError error = errorOf(connection_);
        mysql_close(connection_);
        throw error;
    }
    run("SET NAMES utf8mb4");
    run("SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'");
}

CFloor::~CFloor()
{
    mysql_close(connection_);
}

// Runs a statement that returns no rows; any failure throws with the connection's error.
void CFloor::run(const char* statement) const
{
    if (mysql_query(connection_, statement) != 0)
        throw errorOf(connection_);
}

// Prepares the statement, binds every value as a string, executes, binds each result column to a
// text buffer and fetches to the end, counting rows. The statement and metadata are released
// through their deleters whichever step throws.
int CFloor::select(const QString& statement, const QStringList& values) const
{
    std::unique_ptr<MYSQL_STMT, StatementCloser> stmt(mysql_stmt_init(connection_));
    if (!stmt)
        throw errorOf(connection_);
    const QByteArray text = statement.toUtf8();
    if (mysql_stmt_prepare(stmt.get(), text.constData(), text.size()) != 0)
        throw errorOf(stmt.get());

    // Reserved to the number of values so the vector never reallocates while earlier binds point
    // into its elements.
    std::vector<QByteArray> parameters;
    parameters.reserve(static_cast<size_t>(values.size()));
    std::vector<MYSQL_BIND> parameterBinds(static_cast<size_t>(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        parameters.push_back(values.at(i).toUtf8());
        MYSQL_BIND& bind = parameterBinds[static_cast<size_t>(i)];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = parameters.back().data();
        bind.buffer_length = static_cast<unsigned long>(parameters.back().size());
    }
    // With no values there is nothing to bind, so the bind call is skipped.
    if (!parameterBinds.empty() && mysql_stmt_bind_param(stmt.get(), parameterBinds.data()))
        throw errorOf(stmt.get());
    if (mysql_stmt_execute(stmt.get()) != 0)
        throw errorOf(stmt.get());

    // Every column as text, into one buffer of its own each.
    std::unique_ptr<MYSQL_RES, ResultFreer> metadata(mysql_stmt_result_metadata(stmt.get()));
    // A statement that returns no result set has no metadata and is treated as an error.
    if (!metadata)
        throw errorOf(stmt.get());
    const unsigned columns = mysql_num_fields(metadata.get());
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata.get());
    std::vector<std::vector<char>> buffers(columns);
    std::vector<unsigned long> lengths(columns);
    std::vector<my_bool> nulls(columns);
    std::vector<MYSQL_BIND> resultBinds(columns);
    for (unsigned c = 0; c < columns; ++c) {
        // Room for the server's stated column length plus one, kept between 32 and longestCell;
        // e.g. a stated length of 10 gets 32 bytes, one of 100,000 gets 4,096.
        buffers[c].resize(std::clamp<unsigned long>(fields[c].length + 1, 32, longestCell));
        MYSQL_BIND& bind = resultBinds[c];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = buffers[c].data();
        bind.buffer_length = static_cast<unsigned long>(buffers[c].size());
        bind.length = &lengths[c];
        bind.is_null = &nulls[c];
    }
    if (mysql_stmt_bind_result(stmt.get(), resultBinds.data()))
        throw errorOf(stmt.get());

    // mysql_stmt_fetch returns 0 for a row, 1 for an error, MYSQL_NO_DATA at the end and
    // MYSQL_DATA_TRUNCATED when a cell was cut.
    int rows = 0;
    for (;;) {
        const int fetched = mysql_stmt_fetch(stmt.get());
        if (fetched == MYSQL_NO_DATA)
            break;
        if (fetched == 1)
            throw errorOf(stmt.get());
        ++rows;  // MYSQL_DATA_TRUNCATED: a cut cell still counts as read
    }
    return rows;
}
