// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dumpcheck.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// mariadb-dump's first lines: a sandbox note of newer versions, then its own name.
constexpr int headerLines = 3;

QString backquotedName(const QByteArray& line, qsizetype from)
{
    const qsizetype end = line.indexOf('`', from);
    if (end < 0)
        return {};
    return QString::fromUtf8(line.mid(from, end - from));
}

} // namespace

QString DumpCheck::countStatement()
{
    return QStringLiteral("SELECT (SELECT COUNT(*) FROM clientes), (SELECT COUNT(*) FROM articulos), "
                          "(SELECT COUNT(*) FROM clientesxarticulos)");
}

const QStringList DumpCheck::checkedTables = {QStringLiteral("clientes"), QStringLiteral("articulos"),
                                              QStringLiteral("clientesxarticulos")};

// Takes the dump one line at a time and lets through only the shapes of statement that
// mariadb-dump writes for plain tables: comments, its SET lines, DROP/CREATE TABLE, LOCK and
// UNLOCK TABLES, DISABLE/ENABLE KEYS, CREATE DATABASE and USE, and INSERT rows made of plain
// values. Anything else (a GRANT, a SET GLOBAL, a function called inside a row) would run with
// the restoring account's rights, so the copy is refused. A dump writes a line break inside a
// text as \n, so a quoted text never spans lines; the state is kept across lines all the same.
class DumpCheck::Reader {
public:
    void line(const QByteArray& raw)
    {
        ++lineNumber;
        const QByteArray text = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const QByteArray trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            lastLine = trimmed;
        if (inserting) {
            countRows(text, 0);
            return;
        }
        if (inTableBody) {
            tableBodyLine(trimmed);
            return;
        }
        if (lineNumber <= headerLines
            && (text.startsWith("-- MariaDB dump") || text.startsWith("-- MySQL dump")))
            header = true;
        if (trimmed.isEmpty() || text.startsWith("--") || trimmed == "/*M!999999\\- enable the sandbox mode */")
            return;
        if (text.startsWith("INSERT INTO `")) {
            const qsizetype nameAt = 13;
            table = backquotedName(text, nameAt);
            const qsizetype values = text.indexOf("` VALUES", nameAt);
            if (table.isEmpty() || values < 0)
                return unexpected(trimmed);
            rows[table] += 0;
            inserting = true;
            depth = 0;
            countRows(text, values + 8);
        } else if (text.startsWith("CREATE TABLE `") && trimmed.endsWith(" (")) {
            tables.append(backquotedName(text, 14));
            inTableBody = true;
        } else if (text.startsWith("CREATE DATABASE ") && singleStatement(trimmed)) {
            ++databases;
        } else if (text.startsWith("DELIMITER") || text.startsWith("/*!50001 CREATE")
                   || text.startsWith("/*!50001 VIEW")) {
            // Procedures, functions, triggers and events need a delimiter of their own; views
            // come as a versioned CREATE ... VIEW.
            storedCode = true;
        } else if (!plainStatement(trimmed)) {
            unexpected(trimmed);
        }
    }

    bool header = false;
    bool storedCode = false;
    int databases = 0;
    QStringList tables;
    QMap<QString, qint64> rows;
    QByteArray lastLine;
    // The first statement no dump of plain tables holds, with its line number.
    QString foreign;

private:
    static bool singleStatement(const QByteArray& line)
    {
        return line.endsWith(';') && line.count(';') == 1;
    }

    // A whole statement on one line that a dump of plain tables writes.
    static bool plainStatement(const QByteArray& line)
    {
        if (!singleStatement(line))
            return false;
        if (line.startsWith("USE `") || line.startsWith("DROP TABLE IF EXISTS `") || line.startsWith("LOCK TABLES `")
            || line == "UNLOCK TABLES;" || line == "set autocommit=0;" || line == "commit;")
            return true;
        // Versioned comments: the session settings the dump keeps and gives back, and its keys.
        if (line.startsWith("/*!") && line.endsWith("*/;")) {
            const QByteArray upper = line.toUpper();
            if (upper.contains("GLOBAL") || upper.contains("SELECT") || upper.contains("INTO"))
                return false;
            const qsizetype body = line.indexOf(' ');
            const QByteArray statement = line.mid(body + 1);
            return statement.startsWith("SET ") || (statement.startsWith("ALTER TABLE `")
                   && (line.endsWith(" DISABLE KEYS */;") || line.endsWith(" ENABLE KEYS */;")));
        }
        return false;
    }

    // The columns and keys of a CREATE TABLE, up to its closing line with the table options.
    void tableBodyLine(const QByteArray& line)
    {
        if (line.startsWith(')')) {
            inTableBody = false;
            if (!singleStatement(line))
                unexpected(line);
        } else if (line.contains(';')) {
            unexpected(line);
        }
    }

    void unexpected(const QByteArray& line)
    {
        if (foreign.isEmpty())
            foreign = QStringLiteral("línea %1: %2").arg(lineNumber).arg(QString::fromUtf8(line.left(80)));
    }

    // A row is an opening parenthesis outside quoted text; the statement ends at its ';'.
    // Rows hold plain values: a parenthesis inside a row would call a function or a query.
    void countRows(const QByteArray& text, qsizetype from)
    {
        for (qsizetype i = from; i < text.size(); ++i) {
            const char c = text.at(i);
            if (inText) {
                if (c == '\\')
                    ++i;
                else if (c == '\'')
                    inText = false;
            } else if (c == '\'') {
                inText = true;
            } else if (c == '(') {
                if (depth++ > 0)
                    return unexpected(text.trimmed());
                ++rows[table];
            } else if (c == ')') {
                --depth;
            } else if (c == ';') {
                inserting = false;
                if (!text.mid(i + 1).trimmed().isEmpty())
                    unexpected(text.trimmed());
                return;
            }
        }
    }

    qint64 lineNumber = 0;
    bool inserting = false;
    bool inTableBody = false;
    bool inText = false;
    int depth = 0;
    QString table;
};

DumpCheck::DumpCheck(const QString& path) : path_(path)
{
}

QString DumpCheck::rowSummary() const
{
    QStringList parts;
    for (const QString& table : checkedTables)
        parts.append(QStringLiteral("%1 %2").arg(table).arg(rows_.value(table)));
    return parts.join(QStringLiteral(", "));
}

bool DumpCheck::refuse(const QString& why)
{
    problem_ = why;
    rows_.clear();
    return false;
}

bool DumpCheck::examine()
{
    problem_.clear();
    rows_.clear();
    const QFileInfo file(path_);
    if (!file.exists())
        return refuse(QStringLiteral("el archivo no existe"));
    if (!file.isFile() || !file.isReadable())
        return refuse(QStringLiteral("el archivo no se puede leer"));

    QProcess gzip;
    gzip.setStandardInputFile(QProcess::nullDevice());
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QStringLiteral("--"), path_});
    if (!gzip.waitForStarted())
        return refuse(QStringLiteral("no se pudo ejecutar gzip"));

    Reader reader;
    QByteArray pending;
    auto takeLines = [&reader, &pending](bool atEnd) {
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            reader.line(pending.mid(start, end - start));
            start = end + 1;
        }
        pending.remove(0, start);
        if (atEnd && !pending.isEmpty()) {
            reader.line(pending);
            pending.clear();
        }
    };
    while (gzip.state() != QProcess::NotRunning || gzip.bytesAvailable() > 0) {
        if (gzip.bytesAvailable() == 0 && !gzip.waitForReadyRead(-1))
            continue;
        pending += gzip.readAllStandardOutput();
        takeLines(false);
    }
    gzip.waitForFinished(-1);
    pending += gzip.readAllStandardOutput();
    takeLines(true);

    // gzip's status 2 is a warning (trailing bytes after the data), not damage.
    if (gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() == 1) {
        const QString why = QString::fromLocal8Bit(gzip.readAllStandardError()).trimmed();
        if (why.contains(QLatin1String("not in gzip format")))
            return refuse(QStringLiteral("no es un archivo comprimido con gzip"));
        return refuse(QStringLiteral("el archivo comprimido está dañado o cortado (%1)").arg(why));
    }
    if (!reader.header)
        return refuse(QStringLiteral("no es una copia de una base de datos "
                                     "(no empieza como un volcado de mariadb-dump)"));
    if (!reader.lastLine.startsWith("-- Dump completed"))
        return refuse(QStringLiteral("la copia está incompleta: falta la línea final del volcado"));
    if (reader.databases > 1)
        return refuse(QStringLiteral("la copia tiene %1 bases de datos; una copia del programa tiene una sola")
                          .arg(reader.databases));
    if (reader.storedCode)
        return refuse(QStringLiteral("la copia contiene procedimientos, disparadores, vistas o eventos, "
                                     "que una copia del programa no tiene"));
    if (!reader.foreign.isEmpty())
        return refuse(QStringLiteral("la copia contiene una orden que una copia del programa no tiene (%1)")
                          .arg(reader.foreign));
    for (const QString& table : std::as_const(reader.tables)) {
        // Besides the checked tables a copy may hold the operations' keys (copies made before
        // the program kept them do not).
        if (!checkedTables.contains(table) && table != QLatin1String("operaciones"))
            return refuse(QStringLiteral("no es una copia de este programa: tiene la tabla %1").arg(table));
    }
    for (const QString& table : checkedTables) {
        if (!reader.tables.contains(table))
            return refuse(QStringLiteral("no es una copia de este programa: le falta la tabla %1").arg(table));
    }
    rows_ = reader.rows;
    return true;
}
