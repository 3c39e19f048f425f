// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/dumprules.h"

#include "db/schema.h"

#include <QRegularExpression>

namespace {

using Kind = DumpToken::Kind;

// The session settings a dump saves, sets and gives back; a restore runs none of them, as its
// own connection sets what loading rows needs.
const QStringList dumpVariables = {
    QStringLiteral("character_set_client"), QStringLiteral("character_set_results"),
    QStringLiteral("collation_connection"), QStringLiteral("time_zone"),
    QStringLiteral("unique_checks"), QStringLiteral("foreign_key_checks"),
    QStringLiteral("sql_mode"), QStringLiteral("sql_notes"),
    QStringLiteral("note_verbosity"), QStringLiteral("autocommit"),
};

const QStringList utf8Names = {QStringLiteral("utf8mb4"), QStringLiteral("utf8"), QStringLiteral("utf8mb3")};

// A number as a dump writes it: decimal, with a point and an exponent, or hexadecimal. The
// server reads a word such as 1abc, which starts with digits, as a column's name.
bool plainNumber(const DumpToken& token)
{
    static const QRegularExpression number(
        QStringLiteral("^(?:(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?|0x[0-9A-Fa-f]+)$"));
    return token.kind == Kind::Number && number.match(QString::fromLatin1(token.text)).hasMatch();
}

QString lower(const QByteArray& text)
{
    return QString::fromUtf8(text).toLower();
}

DumpReading refused(const QString& why)
{
    DumpReading reading;
    reading.why = why;
    return reading;
}

DumpReading storedCode()
{
    DumpReading reading;
    reading.kind = DumpReading::Kind::StoredCode;
    return reading;
}

DumpReading nothing()
{
    DumpReading reading;
    reading.kind = DumpReading::Kind::Nothing;
    return reading;
}

// Walks the tokens of one statement.
class Tokens {
public:
    explicit Tokens(const QList<DumpToken>& tokens) : tokens_(tokens) {}

    bool atEnd() const { return at_ >= tokens_.size(); }
    const DumpToken* peek(qsizetype ahead = 0) const
    {
        return at_ + ahead < tokens_.size() ? &tokens_.at(at_ + ahead) : nullptr;
    }
    const DumpToken* take() { return atEnd() ? nullptr : &tokens_.at(at_++); }
    bool word(const char* upper)
    {
        if (atEnd() || !tokens_.at(at_).isWord(upper))
            return false;
        ++at_;
        return true;
    }
    bool symbol(char c)
    {
        if (atEnd() || !tokens_.at(at_).isSymbol(c))
            return false;
        ++at_;
        return true;
    }
    // A table's name, `quoted` or bare.
    bool name(QString& out)
    {
        const DumpToken* t = peek();
        if (!t || (t->kind != Kind::Name && t->kind != Kind::Word))
            return false;
        out = QString::fromUtf8(t->text);
        ++at_;
        return true;
    }
    bool contains(const char* upper) const
    {
        for (const DumpToken& t : tokens_) {
            if (t.isWord(upper))
                return true;
        }
        return false;
    }

private:
    const QList<DumpToken>& tokens_;
    qsizetype at_ = 0;
};

// A table name checked against the program's: empty when it is one of them.
bool programTable(const QString& name)
{
    return DumpRules::programTables().contains(name);
}

DumpReading otherTable(const QString& name)
{
    DumpReading reading;
    reading.kind = DumpReading::Kind::OtherTable;
    reading.table = name;
    return reading;
}

// The right side of one assignment of a SET.
bool plainSetValue(const QString& variable, Tokens& t)
{
    const DumpToken* value = t.take();
    if (!value)
        return false;
    if (value->isSymbol('@')) {
        const bool system = t.symbol('@');
        const DumpToken* name = t.take();
        if (!name || name->kind != Kind::Word)
            return false;
        return !system || dumpVariables.contains(lower(name->text));
    }
    if (value->kind == Kind::Number)
        return true;
    if (value->kind == Kind::Word)
        return variable.startsWith(QLatin1String("character_set")) ? utf8Names.contains(lower(value->text))
                                                                   : variable == QLatin1String("collation_connection");
    if (value->kind == Kind::Text) {
        if (value->text.contains('\\'))
            return false;
        // The one mode a dump loads its rows under; a mode that changes how SQL is read
        // (ANSI_QUOTES, NO_BACKSLASH_ESCAPES...) has no place in it.
        if (variable == QLatin1String("sql_mode"))
            return value->text == "'NO_AUTO_VALUE_ON_ZERO'" || value->text == "''";
        return variable == QLatin1String("time_zone");
    }
    return false;
}

DumpReading readSet(Tokens& t)
{
    if (t.word("STATEMENT"))
        return refused(QStringLiteral("SET STATEMENT ... FOR, que ejecuta otra orden"));
    if (t.word("NAMES")) {
        const DumpToken* charset = t.take();
        if (!charset || !utf8Names.contains(lower(charset->text)))
            return refused(QStringLiteral("la copia no está escrita en UTF-8"));
        if (t.word("COLLATE") && !t.take())
            return refused(QStringLiteral("SET NAMES incompleto"));
        return t.atEnd() ? nothing() : refused(QStringLiteral("SET NAMES con algo más"));
    }
    do {
        // A user variable (@x) is the dump's own; a server variable (x or @@x, which a dump never
        // writes with SESSION.) must be one a dump sets.
        const bool userVariable = t.symbol('@') && !t.symbol('@');
        const DumpToken* name = t.take();
        if (!name || name->kind != Kind::Word)
            return refused(QStringLiteral("un SET que una copia no tiene"));
        QString variable = lower(name->text);
        if (userVariable)
            variable.prepend(QLatin1Char('@'));
        else if (!dumpVariables.contains(variable))
            return refused(QStringLiteral("SET de la variable %1").arg(variable));
        if (!t.symbol('=') || !plainSetValue(variable, t))
            return refused(QStringLiteral("SET %1 con un valor que una copia no tiene").arg(variable));
    } while (t.symbol(','));
    return t.atEnd() ? nothing() : refused(QStringLiteral("un SET que una copia no tiene"));
}

// Words that would give a table something beyond columns of plain values and keys: computed
// columns and checks (which run expressions on every row), links to other tables, files
// outside the server's folder, other servers.
const char* const foreignTableWords[] = {"AS", "GENERATED", "CHECK", "REFERENCES", "FOREIGN", "DIRECTORY",
                                         "CONNECTION", "UNION", "SELECT", "PARTITION", "ON", "WITH", "SYSTEM"};

// The engines a copy's tables may have: the program's own and those of older installs.
const QStringList plainEngines = {QStringLiteral("innodb"), QStringLiteral("myisam"), QStringLiteral("aria")};

void appendToken(QByteArray& out, const DumpToken& token)
{
    if (!out.isEmpty() && !out.endsWith('(') && !out.endsWith(' ') && token.kind != Kind::Symbol)
        out += ' ';
    if (token.kind == Kind::Name)
        out += '`' + QByteArray(token.text).replace('`', "``") + '`';
    else
        out += token.text;
    if (token.isSymbol(','))
        out += ' ';
}

// CREATE TABLE name ( columns and keys ) options: the columns by name, the engine and the
// character set, and the statement rebuilt from its checked tokens (in `values`, from the
// opening parenthesis on). Inside a column's type or a key's columns only names, numbers and
// texts may stand, and a default is a plain value: no expression of any kind gets through.
DumpReading readCreateTable(Tokens& t)
{
    if (t.word("IF") && !(t.word("NOT") && t.word("EXISTS")))
        return refused(QStringLiteral("CREATE TABLE IF incompleto"));
    DumpReading reading;
    if (!t.name(reading.table))
        return refused(QStringLiteral("CREATE TABLE sin nombre"));
    if (DumpRules::restoreLeftover(reading.table))
        return nothing();
    if (!programTable(reading.table))
        return otherTable(reading.table);
    if (!t.symbol('('))
        return refused(QStringLiteral("CREATE TABLE %1 sin columnas").arg(reading.table));
    QByteArray& out = reading.values;
    out = "(";
    const auto strange = [&reading](const DumpToken& token) {
        return refused(QStringLiteral("CREATE TABLE %1 con algo que una tabla del programa no tiene (%2)")
                           .arg(reading.table, QString::fromUtf8(token.text.left(40))));
    };
    int depth = 1;
    bool columnStart = true;
    bool typeNext = false;
    while (depth > 0) {
        const DumpToken* token = t.take();
        if (!token)
            return refused(QStringLiteral("CREATE TABLE %1 sin cerrar").arg(reading.table));
        for (const char* word : foreignTableWords) {
            if (token->isWord(word))
                return strange(*token);
        }
        // A bare word inside parentheses is a column's name, never a function's.
        const bool bareName = token->kind == Kind::Word && !(t.peek() && t.peek()->isSymbol('('));
        if (depth > 1 && !(token->kind == Kind::Name || token->kind == Kind::Number || token->kind == Kind::Text
                           || token->isSymbol(',') || token->isSymbol(')') || bareName))
            return strange(*token);
        if (token->isWord("DEFAULT")) {
            appendToken(out, *token);
            const DumpToken* value = t.take();
            if (value && value->isSymbol('-')) {
                appendToken(out, *value);
                value = t.take();
                if (!value || !plainNumber(*value))
                    return strange(*token);
            }
            if (!value || !(value->kind == Kind::Text || plainNumber(*value) || value->isWord("NULL")))
                return strange(value ? *value : *token);
            appendToken(out, *value);
            columnStart = false;
            continue;
        }
        if (token->isSymbol('('))
            ++depth;
        else if (token->isSymbol(')'))
            --depth;
        else if (depth == 1 && token->kind == Kind::Symbol && !token->isSymbol(','))
            return strange(*token);
        if (typeNext) {
            reading.types.append(lower(token->text));
            typeNext = false;
        }
        if (columnStart && depth == 1 && (token->kind == Kind::Name || token->kind == Kind::Word)
            && !token->isWord("PRIMARY") && !token->isWord("KEY") && !token->isWord("UNIQUE")
            && !token->isWord("INDEX") && !token->isWord("FULLTEXT") && !token->isWord("SPATIAL")
            && !token->isWord("CONSTRAINT")) {
            reading.columns.append(QString::fromUtf8(token->text));
            typeNext = true;
        }
        columnStart = depth == 1 && token->isSymbol(',');
        appendToken(out, *token);
    }
    // Table options: ENGINE=x, [DEFAULT] CHARSET=x or CHARACTER SET x, COLLATE=x and the like.
    while (!t.atEnd()) {
        const DumpToken* token = t.take();
        for (const char* word : foreignTableWords) {
            if (token->isWord(word))
                return strange(*token);
        }
        if (!(token->kind == Kind::Word || token->kind == Kind::Number || token->kind == Kind::Text || token->isSymbol('=')))
            return strange(*token);
        appendToken(out, *token);
        if (token->isWord("ENGINE")) {
            t.symbol('=');
            const DumpToken* value = t.take();
            if (!value || !plainEngines.contains(lower(value->text)))
                return refused(QStringLiteral("la tabla %1 tiene el motor %2, que el programa no usa")
                                   .arg(reading.table, value ? QString::fromUtf8(value->text) : QString()));
            reading.engine = QString::fromUtf8(value->text);
            out += '=' + value->text;
        } else if (token->isWord("CHARSET") || (token->isWord("CHARACTER") && t.peek() && t.peek()->isWord("SET"))) {
            if (token->isWord("CHARACTER"))
                appendToken(out, *t.take());
            if (t.symbol('='))
                out += '=';
            if (const DumpToken* value = t.take()) {
                reading.charset = lower(value->text);
                appendToken(out, *value);
            }
        }
    }
    reading.kind = DumpReading::Kind::Table;
    return reading;
}

// INSERT INTO name [(columns)] VALUES (plain values), ...: nothing but texts, numbers and NULL,
// so that no row can call a function or read anything.
DumpReading readInsert(Tokens& t)
{
    DumpReading reading;
    if (!t.word("INTO") || !t.name(reading.table))
        return refused(QStringLiteral("un INSERT que una copia no tiene"));
    if (DumpRules::restoreLeftover(reading.table))
        return nothing();
    if (!programTable(reading.table))
        return otherTable(reading.table);
    QByteArray& out = reading.values;
    if (t.symbol('(')) {
        out += '(';
        do {
            const DumpToken* column = t.take();
            if (!column || column->kind != Kind::Name)
                return refused(QStringLiteral("un INSERT con columnas que una copia no tiene"));
            out += '`' + QByteArray(column->text).replace('`', "``") + '`';
            if (t.symbol(','))
                out += ',';
            else
                break;
        } while (true);
        if (!t.symbol(')'))
            return refused(QStringLiteral("un INSERT con columnas que una copia no tiene"));
        out += ") ";
    }
    if (!t.word("VALUES"))
        return refused(QStringLiteral("un INSERT sin VALUES"));
    out += "VALUES ";
    do {
        if (!t.symbol('('))
            return refused(QStringLiteral("una fila de %1 que no empieza con '('").arg(reading.table));
        out += '(';
        do {
            const DumpToken* value = t.take();
            if (value && value->isSymbol('-')) {
                out += '-';
                value = t.take();
                if (!value || !plainNumber(*value))
                    return refused(QStringLiteral("una fila de %1 con algo que no es un valor").arg(reading.table));
            }
            if (!value || !(value->kind == Kind::Text || plainNumber(*value) || value->isWord("NULL")))
                return refused(QStringLiteral("una fila de %1 con algo que no es un valor (%2)")
                                   .arg(reading.table, value ? QString::fromUtf8(value->text.left(40)) : QString()));
            out += value->text;
            if (!t.symbol(','))
                break;
            out += ',';
        } while (true);
        if (!t.symbol(')'))
            return refused(QStringLiteral("una fila de %1 con algo que no es un valor").arg(reading.table));
        out += ')';
        ++reading.rows;
        if (!t.symbol(','))
            break;
        out += ',';
    } while (true);
    if (!t.atEnd())
        return refused(QStringLiteral("un INSERT con algo más después de sus filas"));
    reading.kind = DumpReading::Kind::Rows;
    return reading;
}

// LOCK TABLES a WRITE, b WRITE; and ALTER TABLE a DISABLE/ENABLE KEYS; DROP TABLE IF EXISTS a.
DumpReading readTableList(Tokens& t, const char* after)
{
    do {
        QString table;
        if (!t.name(table))
            return refused(QStringLiteral("una orden sobre tablas que una copia no tiene"));
        if (!programTable(table) && !DumpRules::restoreLeftover(table))
            return otherTable(table);
        if (after && !t.word(after))
            return refused(QStringLiteral("una orden sobre la tabla %1 que una copia no tiene").arg(table));
    } while (t.symbol(','));
    return t.atEnd() ? nothing() : refused(QStringLiteral("una orden sobre tablas con algo más"));
}

} // namespace

QStringList DumpRules::programTables()
{
    static const QStringList tables = Schema::tables();
    return tables;
}

bool DumpRules::restoreLeftover(const QString& table)
{
    for (const QString& program : programTables()) {
        if (table == Schema::stagingName(program) || table == Schema::replacedName(program))
            return true;
    }
    return false;
}

DumpReading DumpRules::read(const DumpStatement& statement)
{
    Tokens t(statement.tokens);
    if (t.word("DELIMITER"))
        return storedCode();
    if (t.word("SET"))
        return readSet(t);
    if (t.word("INSERT"))
        return readInsert(t);
    if (t.word("CREATE")) {
        if (t.word("TABLE"))
            return readCreateTable(t);
        if (t.word("DATABASE") || t.word("SCHEMA")) {
            DumpReading reading;
            t.word("IF") && t.word("NOT") && t.word("EXISTS");
            if (!t.name(reading.table))
                return refused(QStringLiteral("CREATE DATABASE sin nombre"));
            reading.kind = DumpReading::Kind::Database;
            return reading;
        }
        for (const char* code : {"TRIGGER", "PROCEDURE", "FUNCTION", "VIEW", "EVENT"}) {
            if (t.contains(code))
                return storedCode();
        }
        return refused(QStringLiteral("un CREATE que una copia no tiene"));
    }
    if (t.word("DROP")) {
        if (t.word("TABLE") && t.word("IF") && t.word("EXISTS"))
            return readTableList(t, nullptr);
        return refused(QStringLiteral("un DROP que una copia no tiene"));
    }
    if (t.word("LOCK")) {
        if (t.word("TABLES"))
            return readTableList(t, "WRITE");
        return refused(QStringLiteral("un LOCK que una copia no tiene"));
    }
    if (t.word("UNLOCK"))
        return t.word("TABLES") && t.atEnd() ? nothing() : refused(QStringLiteral("un UNLOCK que una copia no tiene"));
    if (t.word("ALTER")) {
        QString table;
        if (!t.word("TABLE") || !t.name(table))
            return refused(QStringLiteral("un ALTER que una copia no tiene"));
        if (!programTable(table) && !DumpRules::restoreLeftover(table))
            return otherTable(table);
        if ((t.word("DISABLE") || t.word("ENABLE")) && t.word("KEYS") && t.atEnd())
            return nothing();
        return refused(QStringLiteral("un ALTER TABLE %1 que una copia no tiene").arg(table));
    }
    if (t.word("USE")) {
        QString database;
        return t.name(database) && t.atEnd() ? nothing() : refused(QStringLiteral("un USE que una copia no tiene"));
    }
    if (t.word("COMMIT") && t.atEnd())
        return nothing();
    return refused(QStringLiteral("una orden que una copia no tiene"));
}
