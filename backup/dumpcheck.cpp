// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/dumpcheck.h"

#include "backup/dumprules.h"
#include "db/schema.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// mariadb-dump's first lines: a sandbox note of newer versions, then its own name.
constexpr int headerLines = 3;

// What kind of value a column's type holds, as far as the program's values are concerned.
QString typeKind(const QString& type)
{
    // Types are grouped by kind, so int and bigint, or varchar and text, count as alike; an
    // unlisted type is its own kind and fits only a type of the same name.
    static const QMap<QString, QString> kinds = {
        {QStringLiteral("tinyint"), QStringLiteral("entero")},   {QStringLiteral("smallint"), QStringLiteral("entero")},
        {QStringLiteral("mediumint"), QStringLiteral("entero")}, {QStringLiteral("int"), QStringLiteral("entero")},
        {QStringLiteral("integer"), QStringLiteral("entero")},   {QStringLiteral("bigint"), QStringLiteral("entero")},
        {QStringLiteral("decimal"), QStringLiteral("decimal")},  {QStringLiteral("numeric"), QStringLiteral("decimal")},
        {QStringLiteral("double"), QStringLiteral("decimal")},   {QStringLiteral("float"), QStringLiteral("decimal")},
        {QStringLiteral("char"), QStringLiteral("texto")},       {QStringLiteral("varchar"), QStringLiteral("texto")},
        {QStringLiteral("tinytext"), QStringLiteral("texto")},   {QStringLiteral("text"), QStringLiteral("texto")},
        {QStringLiteral("mediumtext"), QStringLiteral("texto")}, {QStringLiteral("longtext"), QStringLiteral("texto")},
        {QStringLiteral("date"), QStringLiteral("fecha")},       {QStringLiteral("datetime"), QStringLiteral("fecha y hora")},
        {QStringLiteral("timestamp"), QStringLiteral("fecha y hora")},
    };
    return kinds.value(type, type);
}

// Whether a column of the copy's type holds values the program's column takes whole: the same
// kind, or whole numbers where the program keeps decimals.
bool fits(const QString& copyType, const QString& programType)
{
    const QString copy = typeKind(copyType);
    const QString program = typeKind(programType);
    // Only one direction widens: an entero copy column fits a decimal program column, but decimal
    // into an int program column is a mismatch.
    return copy == program || (copy == QLatin1String("entero") && program == QLatin1String("decimal"));
}

} // namespace

const QStringList DumpCheck::checkedTables = {QStringLiteral("clientes"), QStringLiteral("articulos"),
                                              QStringLiteral("clientesxarticulos")};

QMap<QString, DumpCheck::TableForm> DumpCheck::programForms()
{
    // Built once, on the first call, by feeding the program's own schema through the same lexer
    // and rules as a dump, so both sides are read alike.
    static const QMap<QString, TableForm> forms = [] {
        QMap<QString, TableForm> found;
        DumpLexer lexer([&found](const DumpStatement& statement) {
            const DumpReading reading = DumpRules::read(statement);
            if (reading.kind == DumpReading::Kind::Table)
                found.insert(reading.table, TableForm{reading.columns, reading.types, reading.engine, reading.charset});
        });
        for (const QString& statement : Schema::statements()) {
            // Each statement gets its semicolon back and is split into lines, because the lexer
            // takes its input line by line as it would a dump.
            const QList<QByteArray> lines = (statement + QLatin1Char(';')).toUtf8().split('\n');
            for (const QByteArray& line : lines)
                lexer.line(line);
        }
        return found;
    }();
    return forms;
}

// Takes the dump line by line: the lexer splits it into statements and the rules read each.
class DumpCheck::Reader {
public:
    // The sink is held by reference, so the Reader must not outlive the examine call that passes
    // it.
    explicit Reader(const Sink& sink)
        : sink_(sink), lexer_([this](const DumpStatement& statement) { take(statement); })
    {
    }

    // A line is looked at where it stands: one of a million rows is never copied whole.
    void line(QByteArrayView raw)
    {
        // The count goes up before any line is skipped, so the header check sees the file's true
        // line numbers.
        ++lineNumber_;
        // CRLF lines lose their \r, so the header and closing-line checks work as they do on LF
        // files.
        const QByteArrayView text = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const QByteArrayView trimmed = text.trimmed();
        // Only the first 64 bytes of the last nonblank line are kept: enough for the "-- Dump
        // completed" check without copying long INSERT lines.
        if (!trimmed.isEmpty())
            lastLine = trimmed.first(std::min<qsizetype>(64, trimmed.size())).toByteArray();
        if (lineNumber_ <= headerLines && (text.startsWith("-- MariaDB dump") || text.startsWith("-- MySQL dump")))
            header = true;
        // After a fault the lexer gets nothing more, but the line count and lastLine still follow
        // the file to its end.
        if (stopped())
            return;
        lexer_.line(text);
        // Only the first lexer problem is kept.
        if (foreign.isEmpty() && !lexer_.problem().isEmpty())
            foreign = lexer_.problem();
    }

    void finish()
    {
        // Lets the lexer close a statement left open at the end of the file, which may raise a
        // problem of its own.
        lexer_.finish();
        if (foreign.isEmpty() && !lexer_.problem().isEmpty())
            foreign = lexer_.problem();
    }

    // Reading goes on after a fault only as far as the closing line, which says whether the
    // file is whole; nothing more is handed to the sink.
    bool stopped() const
    {
        return !foreign.isEmpty() || storedCode || !sinkProblem.isEmpty() || !otherTable.isEmpty()
               || !rowsWithoutTable.isEmpty();
    }

    bool header = false;
    bool storedCode = false;
    QStringList databases;
    QMap<QString, DumpReading> tables;
    QMap<QString, qint64> rows;
    QByteArray lastLine;
    QString foreign;
    QString otherTable;
    QString rowsWithoutTable;
    QString sinkProblem;

private:
    void take(const DumpStatement& statement)
    {
        // Statements the lexer completes after a fault are ignored here as well.
        if (stopped())
            return;
        const DumpReading reading = DumpRules::read(statement);
        switch (reading.kind) {
        case DumpReading::Kind::Nothing:
            break;
        case DumpReading::Kind::Table:
            // A second CREATE TABLE with the same name is refused.
            if (tables.contains(reading.table)) {
                foreign = QStringLiteral("línea %1: la tabla %2 por segunda vez").arg(statement.line).arg(reading.table);
                break;
            }
            tables.insert(reading.table, reading);
            // Makes a table that has no INSERT appear in rows with 0.
            rows[reading.table] += 0;
            if (sink_)
                sinkProblem = sink_(reading);
            break;
        case DumpReading::Kind::Rows:
            // Rows of a table the copy does not create.
            if (!tables.contains(reading.table)) {
                rowsWithoutTable = reading.table;
                break;
            }
            // Row counts add up across INSERTs, e.g. INSERTs of 500 and 300 rows give 800.
            rows[reading.table] += reading.rows;
            if (sink_)
                sinkProblem = sink_(reading);
            break;
        case DumpReading::Kind::Database:
            // Every database statement is noted; more than one is refused after the whole file has
            // been read.
            databases.append(reading.table);
            break;
        case DumpReading::Kind::StoredCode:
            storedCode = true;
            break;
        case DumpReading::Kind::OtherTable:
            otherTable = reading.table;
            break;
        case DumpReading::Kind::Refused:
            foreign = QStringLiteral("línea %1: %2").arg(statement.line).arg(reading.why);
            break;
        }
    }

    const Sink& sink_;
    DumpLexer lexer_;
    qint64 lineNumber_ = 0;
};

DumpCheck::DumpCheck(const QString& path) : path_(path)
{
}

QString DumpCheck::rowSummary() const
{
    // Always names the three checked tables in their fixed order; a table that was not read shows
    // 0, the default of value().
    QStringList parts;
    for (const QString& table : checkedTables)
        parts.append(QStringLiteral("%1 %2").arg(table).arg(rows_.value(table)));
    return parts.join(QStringLiteral(", "));
}

// Clears every result, so a refused copy leaves no counts or differences from a partial read; it
// always returns false so callers can return it directly.
bool DumpCheck::refuse(const QString& why)
{
    problem_ = why;
    rows_.clear();
    changes_.clear();
    missing_.clear();
    reshaped_.clear();
    return false;
}

bool DumpCheck::examine(const Sink& sink)
{
    // Results of an earlier call are cleared, so examine can run again on the same object.
    problem_.clear();
    rows_.clear();
    changes_.clear();
    missing_.clear();
    reshaped_.clear();
    const QFileInfo file(path_);
    if (!file.exists())
        return refuse(QStringLiteral("el archivo no existe"));
    if (!file.isFile() || !file.isReadable())
        return refuse(QStringLiteral("el archivo no se puede leer"));

    QProcess gzip;
    // Input comes from the null device, so gzip never waits on stdin; the "--" below keeps a path
    // that starts with '-' from being taken as an option.
    gzip.setStandardInputFile(QProcess::nullDevice());
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QStringLiteral("--"), path_});
    if (!gzip.waitForStarted())
        return refuse(QStringLiteral("no se pudo ejecutar gzip"));

    Reader reader(sink);
    QByteArray pending;
    // Hands every complete line in pending to the reader and keeps the unfinished tail for the
    // next chunk; at the end, a last line with no newline is handed over too.
    auto takeLines = [&reader, &pending](bool atEnd) {
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
            reader.line(QByteArrayView(pending).sliced(start, end - start));
            start = end + 1;
        }
        pending.remove(0, start);
        if (atEnd && !pending.isEmpty()) {
            reader.line(pending);
            pending.clear();
        }
    };
    // Runs until gzip has ended and its output is drained; waitForReadyRead(-1) has no timeout,
    // and when it fails because the process ended, the loop condition stops the loop.
    while (gzip.state() != QProcess::NotRunning || gzip.bytesAvailable() > 0) {
        if (gzip.bytesAvailable() == 0 && !gzip.waitForReadyRead(-1))
            continue;
        pending += gzip.readAllStandardOutput();
        takeLines(false);
    }
    // Output that arrived between the loop's last check and the process's end is collected here.
    gzip.waitForFinished(-1);
    pending += gzip.readAllStandardOutput();
    takeLines(true);
    reader.finish();

    // gzip's status 2 is a warning (trailing bytes after the data), not damage.
    if (gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() == 1) {
        // gzip's own message picks the refusal: its wording for a non-gzip file gives a plain
        // message, and anything else is reported as damage along with gzip's text.
        const QString why = QString::fromLocal8Bit(gzip.readAllStandardError()).trimmed();
        if (why.contains(QLatin1String("not in gzip format")))
            return refuse(QStringLiteral("no es un archivo comprimido con gzip"));
        return refuse(QStringLiteral("el archivo comprimido está dañado o cortado (%1)").arg(why));
    }
    // Refusals are checked in a fixed order, so a file that is not a dump at all is reported as
    // that before any fault found in its statements.
    if (!reader.header)
        return refuse(QStringLiteral("no es una copia de una base de datos "
                                     "(no empieza como un volcado de mariadb-dump)"));
    if (!reader.sinkProblem.isEmpty())
        return refuse(reader.sinkProblem);
    // Without the closing line the dump was cut short, even if gzip ended cleanly.
    if (!reader.lastLine.startsWith("-- Dump completed"))
        return refuse(QStringLiteral("la copia está incompleta: falta la línea final del volcado"));
    if (reader.databases.size() > 1)
        return refuse(QStringLiteral("la copia tiene %1 bases de datos; una copia del programa tiene una sola")
                          .arg(reader.databases.size()));
    if (reader.storedCode)
        return refuse(QStringLiteral("la copia contiene procedimientos, disparadores, vistas o eventos, "
                                     "que una copia del programa no tiene"));
    if (!reader.otherTable.isEmpty())
        return refuse(QStringLiteral("no es una copia de este programa: tiene la tabla %1").arg(reader.otherTable));
    if (!reader.foreign.isEmpty())
        return refuse(QStringLiteral("la copia contiene una orden que una copia del programa no tiene (%1)")
                          .arg(reader.foreign));
    if (!reader.rowsWithoutTable.isEmpty())
        return refuse(QStringLiteral("no es una copia de este programa: le falta la tabla %1").arg(reader.rowsWithoutTable));
    // Only the checked tables are required; other program tables the copy lacks are listed in
    // missing_ below.
    for (const QString& table : checkedTables) {
        if (!reader.tables.contains(table))
            return refuse(QStringLiteral("no es una copia de este programa: le falta la tabla %1").arg(table));
    }
    const QMap<QString, TableForm> forms = programForms();
    // Every column the program reads and writes must be there, holding what the program keeps
    // in it, and no other: the program's statements name its columns, and a column it does not
    // know would have to be filled by every INSERT.
    QStringList differences;
    for (auto it = reader.tables.cbegin(); it != reader.tables.cend(); ++it) {
        const TableForm form = forms.value(it.key());
        const DumpReading& table = it.value();
        // Columns are matched by name. Copy columns (b, a) against program columns (a, b) give no
        // difference but clear sameOrder, so the table goes to reshaped_; a column that fits only
        // by widening, such as int for decimal, clears it as well.
        bool sameOrder = table.columns == form.columns;
        for (qsizetype i = 0; i < form.columns.size(); ++i) {
            const qsizetype at = table.columns.indexOf(form.columns.at(i));
            if (at < 0) {
                differences.append(QStringLiteral("a la tabla %1 le falta la columna %2").arg(it.key(), form.columns.at(i)));
                continue;
            }
            const QString copyType = table.types.value(at);
            if (!fits(copyType, form.types.value(i)))
                differences.append(QStringLiteral("la columna %1.%2 es de tipo %3 y el programa guarda ahí %4 (%5)")
                                       .arg(it.key(), form.columns.at(i), copyType, typeKind(form.types.value(i)),
                                            form.types.value(i)));
            else if (typeKind(copyType) != typeKind(form.types.value(i)))
                sameOrder = false;
        }
        // A column the program does not have is a difference as well.
        for (const QString& column : table.columns) {
            if (!form.columns.contains(column))
                differences.append(QStringLiteral("la tabla %1 tiene la columna %2, que el programa no tiene").arg(it.key(), column));
        }
        if (!sameOrder)
            reshaped_.insert(it.key(), table.columns);
    }
    // The column differences of all tables are reported together in one refusal.
    if (!differences.isEmpty())
        return refuse(QStringLiteral("las tablas de la copia no tienen las columnas del programa: %1")
                          .arg(differences.join(QStringLiteral("; "))));
    for (auto it = reader.tables.cbegin(); it != reader.tables.cend(); ++it) {
        const TableForm form = forms.value(it.key());
        const DumpReading& table = it.value();
        // Reshaped tables are skipped here, so only tables loaded as they stand report engine or
        // charset changes.
        if (reshaped_.contains(it.key()))
            continue;  // made as the program makes it
        QStringList change;
        // An engine or charset the dump does not state is not counted as a change; engine names
        // are compared ignoring case, charsets exactly.
        if (!table.engine.isEmpty() && table.engine.compare(form.engine, Qt::CaseInsensitive) != 0)
            change.append(QStringLiteral("%1 en lugar de %2").arg(table.engine, form.engine));
        if (!table.charset.isEmpty() && table.charset != form.charset)
            change.append(QStringLiteral("%1 en lugar de %2").arg(table.charset, form.charset));
        if (!change.isEmpty())
            changes_.append(QStringLiteral("%1: %2").arg(it.key(), change.join(QStringLiteral(", "))));
    }
    // Program tables the copy lacks do not refuse it; they are only listed.
    for (const QString& table : DumpRules::programTables()) {
        if (!reader.tables.contains(table))
            missing_.append(table);
    }
    // Counts are stored only on success, since every refusal above has already cleared them.
    rows_ = reader.rows;
    return true;
}
