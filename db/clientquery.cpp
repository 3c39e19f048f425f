// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/clientquery.h"

#include "db/clientlibrary.h"
#include "db/dberror.h"
#include "db/sql.h"
#include "core/utf8text.h"

#include <mysql.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// A column's first room; a longer value is fetched again into room of its size.
constexpr unsigned long firstRoom = 1024;

// Returns nullptr when there is no driver or its handle is not a MYSQL pointer, and the
// constructor then reports a connection that is not MariaDB/MySQL.
MYSQL* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type by its typedef or by its struct, depending on how it was built.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    // The variant stores the MYSQL pointer itself; constData points at that stored pointer.
    return *static_cast<MYSQL* const*>(handle.constData());
}

// A value the driver gives, as the server writes it: what the C client would hand over.
QString serverText(const QVariant& value)
{
    // Dates and times are written in the server's own text forms, so that reading through the
    // driver gives the same bytes as reading through the C client. For example, a time of 9:05
    // becomes "09:05:00".
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

// The number and message of the statement's last failure.
DbError errorOf(MYSQL_STMT* statement)
{
    return DbError(static_cast<int>(mysql_stmt_errno(statement)), QString::fromUtf8(mysql_stmt_error(statement)));
}

} // namespace

// Owns the prepared statement, the parameter texts that the parameter binds point into, and each
// column's buffer that its result bind points into. The buffers must stay where they are while
// they are bound.
struct ClientQuery::State {
    struct Column {
        QString name;
        enum_field_types type = MYSQL_TYPE_NULL;
        std::vector<char> bytes;
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool truncated = 0;
        // A zero date (an unpaid item's day of payment) is no day: the driver gives it empty.
        bool zeroDate() const
        {
            const bool dated = type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_DATETIME || type == MYSQL_TYPE_TIMESTAMP
                               || type == MYSQL_TYPE_NEWDATE;
            // The length check comes first, so that no more bytes are compared than were fetched.
            return dated && length >= 10 && std::memcmp(bytes.data(), "0000-00-00", 10) == 0;
        }

        // Valid only while decoded is true; next clears decoded on every row.
        QString text;  // the value decoded, when asked for
        qsizetype units = 0;
        bool decoded = false;
    };

    MYSQL_STMT* statement = nullptr;
    // The same query through Qt's driver, when the C client may not be driven on its handle.
    std::optional<QSqlQuery> viaDriver;
    std::vector<QByteArray> parameters;
    std::vector<MYSQL_BIND> parameterBinds;
    std::vector<Column> columns;
    std::vector<MYSQL_BIND> resultBinds;

    // Closing the statement also gives up any result it still holds.
    ~State()
    {
        if (statement)
            mysql_stmt_close(statement);
    }

    // Binds column c as text into its current buffer. It must be called again whenever bytes is
    // resized, since the buffer moves. The length, null and truncation flags point into the
    // column, so every fetch writes them there.
    void bindResult(unsigned c)
    {
        Column& column = columns[c];
        MYSQL_BIND& bind = resultBinds[c];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = column.bytes.data();
        bind.buffer_length = static_cast<unsigned long>(column.bytes.size());
        bind.length = &column.length;
        bind.is_null = &column.isNull;
        bind.error = &column.truncated;
    }
};

ClientQuery::ClientQuery(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
    : state_(std::make_unique<State>())
{
    if (Transaccion::enCurso())
        throw std::logic_error("a list read inside a transaction would see its changes not yet committed");
    // When the driver reaches another client library, the whole query goes through Qt's driver,
    // and next reads from it instead.
    if (!ClientLibrary::shared()) {
        runThroughDriver(db, statement, values);
        return;
    }
    MYSQL* connection = handleOf(db);
    if (!connection)
        throw DbError::propio(-1, QStringLiteral("La conexión no es de MariaDB/MySQL."));
    State& s = *state_;
    s.statement = mysql_stmt_init(connection);
    if (!s.statement)
        throw DbError(static_cast<int>(mysql_errno(connection)), QString::fromUtf8(mysql_error(connection)));
    const QByteArray text = statement.toUtf8();
    if (mysql_stmt_prepare(s.statement, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw errorOf(s.statement);

    // Reserved in full so that the vector never reallocates while earlier binds point into its
    // elements.
    s.parameters.reserve(static_cast<size_t>(values.size()));
    s.parameterBinds.resize(static_cast<size_t>(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Every value as its text: the server converts it where the column is a number.
        s.parameters.push_back(Sql::bindable(values.at(i)).toString().toUtf8());
        QByteArray& parameter = s.parameters.back();
        MYSQL_BIND& bind = s.parameterBinds[static_cast<size_t>(i)];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = parameter.data();
        bind.buffer_length = static_cast<unsigned long>(parameter.size());
    }
    // With no values, no parameters are bound.
    if (!s.parameterBinds.empty() && mysql_stmt_bind_param(s.statement, s.parameterBinds.data()))
        throw errorOf(s.statement);
    if (mysql_stmt_execute(s.statement) != 0)
        throw errorOf(s.statement);

    // A statement that gives no result set is reported as the statement's error.
    MYSQL_RES* metadata = mysql_stmt_result_metadata(s.statement);
    if (!metadata)
        throw errorOf(s.statement);
    const unsigned count = mysql_num_fields(metadata);
    const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    s.columns.resize(count);
    s.resultBinds.resize(count);
    for (unsigned c = 0; c < count; ++c) {
        s.columns[c].name = QString::fromUtf8(fields[c].name);
        s.columns[c].type = fields[c].type;
        // The room is the column's declared length plus one, kept between 32 and firstRoom. For
        // example, 255 gives 256 bytes, 65535 gives 1024, and 4 gives 32.
        s.columns[c].bytes.resize(std::clamp<unsigned long>(fields[c].length + 1, 32, firstRoom));
        s.bindResult(c);
    }
    mysql_free_result(metadata);
    // With no columns, there is nothing to bind.
    if (count > 0 && mysql_stmt_bind_result(s.statement, s.resultBinds.data()))
        throw errorOf(s.statement);
}

ClientQuery::~ClientQuery() = default;

void ClientQuery::runThroughDriver(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    State& s = *state_;
    // Only the column names are kept here; nextThroughDriver fills the bytes on each row.
    s.viaDriver = Sql::ejecutar(db, statement, values);
    const QSqlRecord record = s.viaDriver->record();
    s.columns.resize(static_cast<size_t>(record.count()));
    for (int c = 0; c < record.count(); ++c)
        s.columns[static_cast<size_t>(c)].name = record.fieldName(c);
}

bool ClientQuery::nextThroughDriver()
{
    State& s = *state_;
    QSqlQuery& query = *s.viaDriver;
    // A false from next is the end of the rows, unless the query also holds an error.
    if (!query.next()) {
        if (query.lastError().isValid())
            throw DbError::from(query.lastError());
        return false;
    }
    for (size_t c = 0; c < s.columns.size(); ++c) {
        State::Column& column = s.columns[c];
        column.decoded = false;
        column.isNull = query.isNull(static_cast<int>(c));
        if (column.isNull)
            continue;
        // The buffer only ever grows, so later rows with shorter values reuse it.
        const QByteArray text = serverText(query.value(static_cast<int>(c))).toUtf8();
        if (column.bytes.size() < static_cast<size_t>(text.size()) + 1)
            column.bytes.resize(static_cast<size_t>(text.size()) + 1);
        std::memcpy(column.bytes.data(), text.constData(), static_cast<size_t>(text.size()));
        column.length = static_cast<unsigned long>(text.size());
    }
    return true;
}

// Compares names without regard to case and takes the first match; returns -1 when no column has
// the name.
int ClientQuery::column(const QString& name) const
{
    const auto& columns = state_->columns;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    }
    return -1;
}

bool ClientQuery::next()
{
    State& s = *state_;
    if (s.viaDriver)
        return nextThroughDriver();
    // Gives 0, 1, MYSQL_NO_DATA, or a truncation code. A truncated row goes on to the loop, where
    // each value too long for its room is fetched again.
    const int fetched = mysql_stmt_fetch(s.statement);
    if (fetched == MYSQL_NO_DATA)
        return false;
    if (fetched == 1)
        throw errorOf(s.statement);
    for (unsigned c = 0; c < s.columns.size(); ++c) {
        State::Column& column = s.columns[c];
        column.decoded = false;
        // Whether the client reports the cut or not, the length it gives is the value's whole.
        if (column.isNull || column.length <= column.bytes.size())
            continue;
        // A value longer than its room: fetched again whole into room of its length.
        column.bytes.resize(column.length + 1);
        // Rebound to the larger buffer, the column is fetched whole from offset 0. Binding the
        // result again makes the next row's fetch write into the new buffer. For example, a
        // 3,000-byte value in 1,024 bytes of room grows the buffer to 3,001 bytes.
        s.bindResult(c);
        if (mysql_stmt_fetch_column(s.statement, &s.resultBinds[c], c, 0) != 0)
            throw errorOf(s.statement);
        if (mysql_stmt_bind_result(s.statement, s.resultBinds.data()))
            throw errorOf(s.statement);
    }
    return true;
}

// Decodes at most once per row. A NULL gives a null view, and a zero date gives an empty one. The
// view points into the column's own text and holds until the next call of next.
QStringView ClientQuery::text(int column) const
{
    State& s = *state_;
    State::Column& at = s.columns[static_cast<size_t>(column)];
    if (at.isNull)
        return {};
    if (!at.decoded) {
        // UTF-8 never takes fewer bytes than UTF-16 takes units: the length is room enough.
        if (at.text.size() < static_cast<qsizetype>(at.length) || at.text.isNull())
            at.text.resize(std::max<qsizetype>(static_cast<qsizetype>(at.length), 1));
        const QChar* end = Utf8Text::decodeInto(QByteArrayView(at.bytes.data(), static_cast<qsizetype>(at.length)),
                                                at.text.data());
        at.units = end - at.text.constData();
        at.decoded = true;
        if (at.zeroDate())
            at.units = 0;
    }
    return QStringView(at.text.constData(), at.units);
}

// The raw bytes, with no decoding, under the same rules for NULL and zero dates as text; the view
// holds until the next call of next.
QByteArrayView ClientQuery::bytes(int column) const
{
    const State::Column& at = state_->columns[static_cast<size_t>(column)];
    if (at.isNull)
        return {};
    return QByteArrayView(at.bytes.data(), at.zeroDate() ? 0 : static_cast<qsizetype>(at.length));
}
