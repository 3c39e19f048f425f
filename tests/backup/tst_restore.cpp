// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"
#include "db/module1.h"
#include "db/operacion.h"
#include "db/schema.h"
#include "backup/copychecksum.h"
#include "store/anulacion.h"
#include "store/deshacerpago.h"
#include "store/historyrecords.h"
#include "store/pago.h"
#include "store/salelinerecords.h"
#include "server/folderlock.h"
#include "backup/restore.h"
#include "core/settings.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Long enough for a dump or a backup on a busy machine; a child still running then has hung.
constexpr int childDeadline = 180000;

// Waits for a child to end; one that runs past the deadline is killed, and the case fails
// then instead of the whole test waiting for CTest's own limit.
bool finishedInTime(QProcess& process)
{
    // waitForFinished counts a crash as finished too, so the exit status is what separates a
    // normal end from a crash; the exit code is left for the caller to check.
    if (process.waitForFinished(childDeadline))
        return process.exitStatus() == QProcess::NormalExit;
    // The deadline is kept in milliseconds, so 180000 is reported as 180 s.
    qWarning().noquote() << process.program() << "was still running after" << childDeadline / 1000 << "s: stopped";
    // The child is killed and waited on briefly so that the QProcess is not destroyed while its
    // child still runs; the result is false whether or not that short wait succeeds.
    process.kill();
    process.waitForFinished(5000);
    return false;
}

} // namespace

// A backup copy brought back with Restore against the test server (a configured server, by
// its socket): the rows come back exactly, the current data are saved first, a copy that is
// not a whole copy of this program's database (or was doctored to run something of its own)
// is refused with nothing touched, a load that fails leaves the data as they were, the
// checksum beside the copy is verified, and no restore runs while another till is open.
class tst_restore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case gets a new TestDatabase object, its own HOME and freshly seeded rows, and the
    // lists of messages are emptied, so no copy or message of one case reaches the next.
    void init();
    void cleanup();
    void restoresTheRowsOfTheBackup();
    void restoresIntoTheDatabaseTheSettingsName();
    void refusesWhatIsNoWholeCopy_data();
    void refusesWhatIsNoWholeCopy();
    void aLoadThatFailsLeavesTheDataAsTheyWere();
    void checksumBesideTheCopy_data();
    void checksumBesideTheCopy();
    void aCopyOfAnotherFormSaysWhatTheTablesWillBe();
    void refusesWhileAnotherTillIsOpen();
    void refusesWhenTheCurrentDataCannotBeSaved();
    void refusesWhileTheProgramHoldsItsFolder();
    void aCopyOfVersion10BringsBackItsBooksWhole();
    void aCopyOfAnOlderFormIsLoadedByColumnName();
    void aLongInsertIsLoadedInParts();
    void aCopyWithoutItsSumSaysWhereItMayComeFrom();
    // A restore stopped by a killed connection while it swaps its tables must leave the tables and
    // their rows as they were.
    void aRestoreCutOffLeavesNothingBehind();
    // Tables named restaurando_ or anterior_ must never be loaded or dumped, and must be dropped
    // at start unless a restore holds Schema::restoreLock().
    void leftoversOfACrashAreDroppedAndNeverBlockACopy();

private:
    // A copy as version 1.0 made it: the tables it had, without the journal's.
    QString copyOfVersion10();
    // Table names in the order SHOW TABLES gives them; the cases compare two such lists to show
    // that a restore left no table of its own behind.
    QStringList tableNames();
    // Three customers, two articles and three lines whose texts hold quotes, a backslash, a
    // newline, a tab, a semicolon and non-ASCII letters, all of which a dump and reload must keep
    // exactly.
    void seed();
    // Everything about the data a restore must bring back, one text a row.
    QStringList state(const QString& database = {});
    // Runs the backup script as the Back-Up picture does; returns the copy it wrote.
    QString backup();
    // The file names of copies in HOME/tarquel-respaldos, sorted by name;
    // restoresTheRowsOfTheBackup takes the last one as the copy that Restore saved.
    QStringList copies() const;
    // Returns what Restore::run returns: the cases expect 0 when the copy was loaded and 1 when it
    // was refused or the load failed. An empty script means guarda.sh.
    int restore(const QString& file, const QString& script = {});
    // A gzip file from the dump of the test database, passed through a shell filter first.
    QString spoiltCopy(const QString& name, const QString& filter, bool compress = true);
    // The program's standard output, or empty text when it did not start, ran past the deadline,
    // crashed or exited with a code other than 0.
    QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    // Writes the checksum of a copy beside it, as the backup script does for the copies it checked.
    void vouch(const QString& copy);
    // Passed as Restore's last argument; the checksum cases show that true lets a copy whose sum
    // is missing or different be restored.
    bool forced_ = false;

    // Reset in cleanup before home_ is removed.
    std::unique_ptr<TestDatabase> db_;
    // Serves as HOME for the backup script, so every copy it writes lands in this directory's
    // tarquel-respaldos folder, which copies() lists.
    std::unique_ptr<QTemporaryDir> home_;
    // HOME as it was before init replaced it; cleanup puts it back.
    QByteArray savedHome_;
    // Lines Restore reported with failed false, in the order it said them; cases read the last one
    // for the row counts.
    QStringList said_;
    // Lines Restore reported with failed true; every refusing case expects exactly one.
    QStringList failures_;
};

namespace {

// The source tree's location comes from the environment, so the tests can find the project's
// scripts from any build directory.
QString sourceDir()
{
    return qEnvironmentVariable("TARQUEL_SOURCE_DIR");
}

// The same backup script is run by backup() and, unless a case passes another one, by Restore to
// save the current data before it loads a copy.
QString script()
{
    return sourceDir() + QStringLiteral("/scripts/guarda.sh");
}

} // namespace

void tst_restore::init()
{
    db_ = std::make_unique<TestDatabase>(false);
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    // Kept before HOME is replaced, so that cleanup can put the real value back.
    savedHome_ = qgetenv("HOME");
    // The backup script writes under HOME and looks for media nowhere real.
    qputenv("HOME", home_->path().toUtf8());
    // The media folder is created empty and made the only media root the script is given.
    QDir(home_->path()).mkpath(QStringLiteral("media"));
    qputenv("TARQUEL_MEDIA_ROOTS", QString(home_->path() + QStringLiteral("/media")).toUtf8());
    // The test object lives across all cases, so the messages and the force flag from the case
    // before are cleared here.
    said_.clear();
    failures_.clear();
    forced_ = false;
    // Seeding comes last, once HOME and the media root point at the temporary directory.
    seed();
}

void tst_restore::cleanup()
{
    // The environment is put back first, so nothing later in the process sees a HOME inside the
    // removed directory.
    qputenv("HOME", savedHome_);
    qunsetenv("TARQUEL_MEDIA_ROOTS");
    db_.reset();
    home_.reset();
}

void tst_restore::seed()
{
    const int jose = db_->addCliente(QStringLiteral("Muñoz Ñandú, José"), QStringLiteral("4412"));
    // A name with a double quote, a backslash, a single quote and the characters "),('" that would
    // read as the start of another row in an INSERT if a dump or a load escaped it wrongly.
    const int pena = db_->addCliente(QStringLiteral("Peña \"el \\ Gordo\" O'Brien),('x"), {}, QStringLiteral("Hijos de"));
    db_->addCliente(QStringLiteral("Línea\npartida\tcon tab"), QStringLiteral("15 5555"), QStringLiteral("Otros"));
    const int cafe = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Café; con leche"), QStringLiteral("350"));
    const int alfajor = db_->addArticulo(QStringLiteral("ÑU-01"), QStringLiteral("Alfajor (maicena)"), QStringLiteral("220.5"));
    db_->addLinea(jose, cafe, QStringLiteral("2024-03-01"), QStringLiteral("2"));
    db_->addLinea(jose, alfajor, QStringLiteral("2024-03-01"), QStringLiteral("1"), QStringLiteral("2024-03-05"));
    db_->addLinea(pena, alfajor, QStringLiteral("2024-03-02"), QStringLiteral("0.5"));
}

// For each table, the SHOW CREATE TABLE text without its AUTO_INCREMENT counter, then one
// "table|field|field" text per row ordered by id. Because the counter is left out, two states
// match when the structure and the rows match, whatever the next id would be.
QStringList tst_restore::state(const QString& database)
{
    QStringList all;
    // Given a database name, the tables are read as `name`.table;
    // restoresIntoTheDatabaseTheSettingsName uses this to read the other database.
    const QString prefix = database.isEmpty() ? QString() : QLatin1Char('`') + database + QStringLiteral("`.");
    for (const QString& name : {QStringLiteral("clientes"), QStringLiteral("articulos"), QStringLiteral("clientesxarticulos")}) {
        const QString table = prefix + name;
        // The first row's second column holds the CREATE statement; value() yields empty text
        // rather than failing when the table is missing.
        all.append(db_->rows(QStringLiteral("SHOW CREATE TABLE ") + table).value(0).value(1)
                       .remove(QRegularExpression(QStringLiteral(" AUTO_INCREMENT=\\d+"))));
        for (const QStringList& row : db_->rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id")))
            all.append(name + QLatin1Char('|') + row.join(QLatin1Char('|')));
    }
    return all;
}

QString tst_restore::run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    // A program that never starts gives empty text, just as a failing one does.
    if (!process.waitForStarted())
        return {};
    // The write channel is closed after the input so that a program reading standard input sees
    // its end instead of waiting until the deadline.
    process.write(input);
    process.closeWriteChannel();
    const bool finished = finishedInTime(process);
    // Standard error is printed only when the program ran to the end and failed, to show why the
    // case that called it fails.
    if (finished && process.exitCode() != 0)
        qWarning().noquote() << program << "said" << process.readAllStandardError();
    return finished && process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

QStringList tst_restore::copies() const
{
    return QDir(home_->path() + QStringLiteral("/tarquel-respaldos"))
        .entryList({QStringLiteral("tarquel-*.sql.gz")}, QDir::Files, QDir::Name);
}

QString tst_restore::backup()
{
    // The names present before the script runs are removed from the list afterwards, which leaves
    // only what this run wrote.
    const QStringList before = copies();
    QProcess process;
    // The script's own messages are thrown away; only the file it writes matters.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(script(), {});
    const bool finished = finishedInTime(process);
    QStringList now = copies();
    for (const QString& old : before)
        now.removeAll(old);
    // Exactly one new copy is required. With none, or with two, the empty result makes the
    // caller's QVERIFY(!copy.isEmpty()) fail.
    if (!finished || process.exitCode() != 0 || now.size() != 1)
        return {};
    return home_->path() + QStringLiteral("/tarquel-respaldos/") + now.first();
}

int tst_restore::restore(const QString& file, const QString& backupScript)
{
    // Each line Restore reports goes to failures_ or to said_ according to its flag, so the cases
    // can check the wording and how many failures there were.
    Restore restore(file, backupScript.isEmpty() ? script() : backupScript, [this](const QString& line, bool failed) {
        (failed ? failures_ : said_).append(line);
    }, forced_);
    return restore.run();
}

void tst_restore::vouch(const QString& copy)
{
    QProcess sum;
    // The sum is taken in the copy's own folder, on its bare file name, so the sum file names the
    // copy the way sha256sum would check it from that folder.
    sum.setWorkingDirectory(QFileInfo(copy).path());
    // sha256sum's output goes straight into the file where CopyChecksum looks for the copy's sum.
    sum.setStandardOutputFile(CopyChecksum::sumFile(copy));
    // "--" keeps a file name that begins with '-' from being read as an option.
    sum.start(QStringLiteral("sha256sum"), {QStringLiteral("--"), QFileInfo(copy).fileName()});
    QVERIFY(sum.waitForFinished());
    QCOMPARE(sum.exitCode(), 0);
}

QString tst_restore::spoiltCopy(const QString& name, const QString& filter, bool compress)
{
    const QString path = home_->path() + QLatin1Char('/') + name;
    // The dump goes through the case's filter and then through gzip when compress is set. The
    // socket, database and path arrive as $1..$3 (with "dump" as $0), so they are never spliced
    // into the script text.
    const QString command =
        QStringLiteral("mariadb-dump --no-defaults -uroot -S \"$1\" --single-transaction --databases \"$2\" | %1 %2 > \"$3\"")
            .arg(filter, compress ? QStringLiteral("| gzip -c") : QString());
    QProcess shell;
    // pipefail makes a failing mariadb-dump fail the whole pipeline, instead of the exit code of
    // the last command hiding it.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command,
                                         QStringLiteral("dump"), TestDatabase::serverSocket(), db_->name(), path});
    return finishedInTime(shell) && shell.exitCode() == 0 ? path : QString();
}

void tst_restore::restoresTheRowsOfTheBackup()
{
    const QStringList atBackup = state();
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());

    // Every kind of change the program makes, and a table changed by hand.
    db_->exec(QStringLiteral("DELETE FROM clientes WHERE id = 1"));
    // The date is written without leading zeros, as older tills write them; the server stores it
    // normalised.
    db_->exec(QStringLiteral("UPDATE clientesxarticulos SET fechapago = '2024-4-1' WHERE fechapago = '0000-00-00'"));
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Nuevo', 10)"));
    // Dropping an index changes the SHOW CREATE text in state(), so the restore must bring back
    // the structure as well as the rows.
    db_->exec(QStringLiteral("ALTER TABLE clientes DROP INDEX clientes_telefono"));
    const QStringList changed = state();
    // Guards the case itself: had none of the changes shown up in state(), the restore below would
    // prove nothing.
    QVERIFY(changed != atBackup);

    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    QCOMPARE(state(), atBackup);
    // The newline and the tab in the third customer's name come back as they were, not escaped.
    QCOMPARE(db_->value(QStringLiteral("SELECT nombre FROM clientes WHERE id = 3")), QStringLiteral("Línea\npartida\tcon tab"));

    // The data as they were before the restore were saved first, and can be brought back.
    const QStringList made = copies();
    // Two copies: the one backup() made and the one Restore saved of the changed data before
    // loading.
    QCOMPARE(made.size(), 2);
    QVERIFY2(said_.filter(made.last()).size() == 1, qPrintable(said_.join(QLatin1Char('\n'))));
    // The counts follow seed(): three customers, two articles and three lines, the deleted
    // customer included.
    QVERIFY(said_.last().contains(QStringLiteral("clientes 3, articulos 2, clientesxarticulos 3 filas, las mismas que en la copia")));
    // Loading the copy Restore saved brings the changed data back, the dropped index included.
    QCOMPARE(restore(home_->path() + QStringLiteral("/tarquel-respaldos/") + made.last()), 0);
    QCOMPARE(state(), changed);
}

void tst_restore::restoresIntoTheDatabaseTheSettingsName()
{
    const QStringList atBackup = state();
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    // The copy of one school's database goes into a database of another name on a shared server.
    const QString other = db_->name() + QStringLiteral("_otra");
    db_->exec(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    for (const QString& table : {QStringLiteral("clientes"), QStringLiteral("articulos"), QStringLiteral("clientesxarticulos")})
        db_->exec(QStringLiteral("CREATE TABLE `%1`.%2 LIKE %2").arg(other, table));
    db_->setSetting(QStringLiteral("database/name"), other);
    // Changing the original database shows that the restore never writes there: state() must still
    // show it without articles.
    db_->exec(QStringLiteral("DELETE FROM articulos"));
    const QStringList source = state();

    const int result = restore(copy);
    const QStringList restored = state(other);
    // The database is dropped before the comparisons, because a failing QCOMPARE returns at once
    // and would otherwise leave it on the server.
    db_->exec(QStringLiteral("DROP DATABASE `%1`").arg(other));
    QCOMPARE(result, 0);
    QCOMPARE(restored, atBackup);
    QCOMPARE(state(), source);
}

void tst_restore::refusesWhatIsNoWholeCopy_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<QString>("why");
    // The filter compresses the dump itself and keeps only its first 600 bytes; compress is false
    // so that no second gzip wraps it.
    QTest::newRow("compressed file cut short") << "gzip -c | (head -c 600; cat >/dev/null)" << false << "dañado o cortado";
    // sed '$d' removes the dump's last line, the line a complete dump ends with.
    QTest::newRow("closing line missing") << "sed '$d'" << true << "falta la línea final";
    QTest::newRow("not compressed") << "cat" << false << "no es un archivo comprimido con gzip";
    QTest::newRow("not a dump") << "sed 's/^-- MariaDB dump/-- Algo/'" << true << "no es una copia de una base de datos";
    QTest::newRow("a foreign table") << "sed 's/`articulos`/`productos`/g'" << true << "tiene la tabla productos";
    // The range removes everything from clientes' CREATE TABLE line through the next line ending
    // in ';'.
    QTest::newRow("a table missing") << "sed '/^CREATE TABLE `clientes`/,/;$/d'" << true << "le falta la tabla clientes";
    QTest::newRow("two databases") << "sed 's/^CREATE DATABASE .*/&\\n&/'" << true << "tiene 2 bases de datos";
    // sed '$i' inserts its text before the dump's last line, so the dump still ends as a complete
    // one does; most rows below use this.
    QTest::newRow("a trigger") << "sed '$i DELIMITER ;;\\n/*!50003 CREATE*/ /*!50003 TRIGGER t BEFORE INSERT ON clientes FOR EACH ROW SET @x = 1 */;;\\nDELIMITER ;'"
                               << true << "disparadores";
    // Statements that would run with the restoring account's rights.
    QTest::newRow("a statement of its own") << "sed '$i GRANT ALL ON *.* TO intruso@localhost;'" << true
                                            << "una orden que una copia del programa no tiene (línea";
    QTest::newRow("a global setting") << "sed '$i /*!40101 SET GLOBAL general_log=1 */;'" << true
                                      << "una orden que una copia del programa no tiene";
    QTest::newRow("a row that calls a function") << "sed \"s/'7790001'/LOAD_FILE(0x2f)/\"" << true
                                                 << "una orden que una copia del programa no tiene";
    // The extra statement is put on the same line as the articles' INSERT, after its ';'.
    QTest::newRow("a second statement after a row") << "sed \"s/'ÑU-01',\\(.*\\);$/'ÑU-01',\\1; DROP TABLE clientes;/\"" << true
                                                    << "una orden que una copia del programa no tiene";
    // Doctored copies: each tries to run a command or SQL of its own.
    QTest::newRow("a client command, sandbox line gone") << "sed -e '1d' -e '$i UNLOCK TABLES; \\\\! touch salida.txt'" << true
                                                         << "una orden del cliente";
    QTest::newRow("a client command after a statement") << "sed 's/^UNLOCK TABLES;$/& \\\\! touch salida.txt/'" << true
                                                        << "una orden del cliente";
    QTest::newRow("SET STATEMENT ... FOR GRANT") << "sed '$i /*!40101 SET STATEMENT max_statement_time=0 FOR GRANT ALL ON *.* TO intruso@localhost WITH GRANT OPTION */;'"
                                                 << true << "SET STATEMENT";
    QTest::newRow("SET STATEMENT ... FOR CREATE USER") << "sed '$i /*M!100100 SET STATEMENT sql_mode=\\x27\\x27 FOR CREATE USER intruso@localhost */;'"
                                                       << true << "SET STATEMENT";
    QTest::newRow("a setting of the server") << "sed '$i /*!40101 SET @@GLOBAL.general_log=1 */;'" << true
                                              << "una orden que una copia del programa no tiene";
    // Only the SQL_MODE value changes; the statement around it stays as mariadb-dump writes it.
    QTest::newRow("a mode that changes how SQL is read") << "sed \"s/SQL_MODE='NO_AUTO_VALUE_ON_ZERO'/SQL_MODE='NO_BACKSLASH_ESCAPES'/\"" << true
                                                         << "SET sql_mode con un valor";
    QTest::newRow("two statements in a versioned comment") << "sed '$i /*!40101 SET NAMES utf8mb4; DROP TABLE clientes */;'" << true
                                                           << "un ';' dentro de un comentario con versión";
    QTest::newRow("a versioned GRANT") << "sed '$i /*!50000 GRANT ALL ON *.* TO intruso@localhost */;'" << true
                                       << "una orden que una copia del programa no tiene";
    QTest::newRow("DROP TABLE of another database") << "sed '$i DROP TABLE IF EXISTS `mysql`.`user`;'" << true
                                                    << "tiene la tabla mysql";
    QTest::newRow("INSERT INTO another table") << "sed '$i INSERT INTO `mysql`.`user` VALUES (1);'" << true
                                               << "tiene la tabla mysql";
    QTest::newRow("LOCK TABLES of another table") << "sed '$i LOCK TABLES `otra` WRITE;'" << true << "tiene la tabla otra";
    QTest::newRow("ALTER TABLE beyond its keys") << "sed '$i /*!40000 ALTER TABLE `clientes` ENGINE=CONNECT */;'" << true
                                                 << "un ALTER TABLE clientes";
    // The column becomes a generated one, computed from an expression on every read.
    QTest::newRow("a computed column") << "sed \"s/^  .cargo. varchar(100) NOT NULL DEFAULT ''/& AS (LOAD_FILE(0x2f657463))/\"" << true
                                       << "con algo que una tabla del programa no tiene (AS)";
    QTest::newRow("a default from an expression") << "sed \"s/^  .telefono. varchar(100) NOT NULL DEFAULT ''/  \\`telefono\\` varchar(100) NOT NULL DEFAULT (USER())/\"" << true
                                                  << "con algo que una tabla del programa no tiene";
    QTest::newRow("a table on another server") << "sed 's/ENGINE=InnoDB/ENGINE=CONNECT/'" << true << "el motor CONNECT";
    QTest::newRow("a table's files elsewhere") << "sed \"s/ENGINE=InnoDB/ENGINE=InnoDB DATA DIRECTORY='\\/tmp'/\"" << true
                                               << "con algo que una tabla del programa no tiene (DIRECTORY)";
    QTest::newRow("a row with a query") << "sed \"s/'7790001'/(SELECT authentication_string FROM mysql.user LIMIT 1)/\"" << true
                                        << "una orden que una copia del programa no tiene";
    QTest::newRow("a column's name as a value") << "sed \"s/'7790001'/1codigo/\"" << true
                                                << "una orden que una copia del programa no tiene";
    QTest::newRow("a double-quoted text") << "sed \"s/'7790001'/\\\"7790001\\\"/\"" << true << "comillas dobles";
    // Tables the program could not use: its statements name their columns.
    QTest::newRow("a column missing") << "sed '/^  `telefono` varchar/d'" << true
                                      << "a la tabla clientes le falta la columna telefono";
    QTest::newRow("a column more") << "sed \"s/^  .cargo. varchar(100) NOT NULL DEFAULT ''/&,\\n  \\`sobra\\` int(11) DEFAULT NULL/\"" << true
                                   << "la tabla clientes tiene la columna sobra, que el programa no tiene";
    // Only the column type changes, so the rows still load; the refusal comes from comparing types
    // with what the program stores.
    QTest::newRow("a price held as text") << "sed 's/^  .preciovta. decimal(14,2)/  `preciovta` varchar(20)/'" << true
                                          << "la columna articulos.preciovta es de tipo varchar y el programa guarda ahí decimal";
    QTest::newRow("a text in another character set") << "sed 's/SET NAMES utf8mb4/SET NAMES latin1/'" << true << "UTF-8";
}

void tst_restore::refusesWhatIsNoWholeCopy()
{
    QFETCH(QString, filter);
    QFETCH(bool, compress);
    QFETCH(QString, why);
    // Each copy is left in HOME itself, not among the copies that copies() lists.
    const QString copy = spoiltCopy(QStringLiteral("estropeada.sql.gz"), filter, compress);
    QVERIFY(!copy.isEmpty());
    // A row added after the copy was made would be lost if a refused copy had been loaded anyway,
    // so state() would show it.
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Después de la copia', 10)"));
    const QStringList before = state();

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(why), qPrintable(failures_.first()));
    QVERIFY(failures_.first().endsWith(QStringLiteral("Los datos no se tocaron.")));
    QCOMPARE(state(), before);
    // Refused before anything ran: not even the copy of the current data was made.
    QVERIFY(copies().isEmpty());
    // Nothing of what the doctored copies try happened.
    QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'intruso'")), QStringLiteral("0"));
    // A client command would run in the working directory, so both that directory and HOME are
    // checked for the file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("salida.txt")));
    QVERIFY(!QFileInfo::exists(home_->path() + QStringLiteral("/salida.txt")));
}

void tst_restore::aLoadThatFailsLeavesTheDataAsTheyWere()
{
    // Whole to every check, but the server refuses the last table's first row twice over: the
    // load stops after articulos and clientes went in.
    const QString copy = spoiltCopy(QStringLiteral("doble.sql.gz"),
                                    QStringLiteral("sed \"/^(1,1,1,'2024-03-01'/p\""));
    QVERIFY(!copy.isEmpty());
    // With a matching sum beside it, the copy passes every check and the load itself is what
    // fails.
    vouch(copy);
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Después de la copia', 10)"));
    db_->exec(QStringLiteral("DELETE FROM clientes WHERE id = 2"));
    const QStringList before = state();
    // The same as tableNames(); it shows that no staging table was left after the failed load.
    const auto tables = [this] {
        QStringList names;
        for (const QStringList& row : db_->rows(QStringLiteral("SHOW TABLES")))
            names.append(row.value(0));
        return names;
    };
    const QStringList tablesBefore = tables();

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(QStringLiteral("el servidor no aceptó filas de clientesxarticulos (ERROR 1062")),
             qPrintable(failures_.first()));
    QVERIFY(failures_.first().endsWith(QStringLiteral("Los datos no se tocaron.")));
    // The failure message quotes no row data, only the table and the server's error.
    QVERIFY2(!failures_.first().contains(QStringLiteral("Café")), qPrintable(failures_.first()));
    // The load did start, so the failure comes from the server and not from a check.
    QVERIFY(!said_.filter(QStringLiteral("Restaurando")).isEmpty());
    // Every table as it was, and nothing of the load left beside them.
    QCOMPARE(state(), before);
    QCOMPARE(tables(), tablesBefore);
    // The copy saved before the load is there all the same, and brings the same data back.
    const QStringList saved = copies();
    // Only the copy saved before the load is in tarquel-respaldos; the spoilt copy lies in HOME.
    QCOMPARE(saved.size(), 1);
    failures_.clear();
    QCOMPARE(restore(home_->path() + QStringLiteral("/tarquel-respaldos/") + saved.first()), 0);
    QCOMPARE(state(), before);
}

void tst_restore::checksumBesideTheCopy_data()
{
    QTest::addColumn<QString>("sum");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("words");
    QTest::newRow("present") << "as made" << false << 0 << "La suma de verificación de la copia coincide";
    QTest::newRow("missing") << "none" << false << 1 << "la copia no tiene su suma de verificación";
    QTest::newRow("different") << "another" << false << 1 << "la copia cambió desde que se hizo";
    QTest::newRow("missing, forced") << "none" << true << 0 << "se restaura porque se pidió --forzar";
    QTest::newRow("different, forced") << "another" << true << 0 << "se restaura porque se pidió --forzar";
}

void tst_restore::checksumBesideTheCopy()
{
    QFETCH(QString, sum);
    QFETCH(bool, force);
    QFETCH(int, result);
    QFETCH(QString, words);
    const QStringList atBackup = state();
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    // The backup script writes the sum beside each copy, and it matches before anything is
    // changed.
    QVERIFY(QFileInfo::exists(CopyChecksum::sumFile(copy)));
    QCOMPARE(CopyChecksum::verify(copy), CopyChecksum::Result::Matches);
    if (sum == QLatin1String("none")) {
        QVERIFY(QFile::remove(CopyChecksum::sumFile(copy)));
    } else if (sum == QLatin1String("another")) {
        // A price set to 0.01 in the copy, which is still a whole dump.
        const QString changed = spoiltCopy(QStringLiteral("cambiada.sql.gz"), QStringLiteral("sed 's/350.00)/0.01)/'"));
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::rename(changed, copy));
    }
    // Emptying the lines makes a restore that went ahead show up in state().
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos"));
    const QStringList before = state();
    forced_ = force;

    QCOMPARE(restore(copy), result);
    const QString all = (said_ + failures_).join(QLatin1Char('\n'));
    QVERIFY2(all.contains(words), qPrintable(all));
    if (result == 1) {
        // The refusal names the command that forces this very copy, with its full path, and no
        // copy of the current data is saved.
        QVERIFY2(all.contains(QStringLiteral("tarquel --restaurar --forzar ") + copy), qPrintable(all));
        QCOMPARE(state(), before);
        QCOMPARE(copies().size(), 1);
    } else if (sum != QLatin1String("another")) {
        QCOMPARE(state(), atBackup);
    } else {
        // A forced restore of the changed copy loads its rows, the changed price among them.
        QCOMPARE(db_->value(QStringLiteral("SELECT preciovta FROM articulos WHERE codigo = '7790001'")), QStringLiteral("0.01"));
    }
}

void tst_restore::aCopyOfAnotherFormSaysWhatTheTablesWillBe()
{
    // Another database's dump: MyISAM tables in latin1.
    const QString copy = spoiltCopy(QStringLiteral("otra.sql.gz"),
                                    QStringLiteral("sed -e 's/ENGINE=InnoDB/ENGINE=MyISAM/' -e 's/CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci/CHARSET=latin1/'"));
    QVERIFY(!copy.isEmpty());
    vouch(copy);
    // Only the row lines are kept, because the CREATE TABLE texts differ after this restore on
    // purpose.
    const QStringList rows = state().filter(QRegularExpression(QStringLiteral("^\\w+\\|")));

    QCOMPARE(restore(copy), 0);
    const QStringList notice = said_.filter(QStringLiteral("Atención: las tablas de la copia no son como las que crea el programa"));
    QCOMPARE(notice.size(), 1);
    QVERIFY2(notice.first().contains(QStringLiteral("clientes: MyISAM en lugar de InnoDB, latin1 en lugar de utf8mb4")),
             qPrintable(notice.first()));
    // Told before the load.
    QVERIFY(said_.indexOf(notice.first()) < said_.indexOf(QStringLiteral("Restaurando...")));
    QCOMPARE(state().filter(QRegularExpression(QStringLiteral("^\\w+\\|"))), rows);
    // The tables keep the copy's engine; the restore does not convert them.
    QCOMPARE(db_->value(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'clientes'")),
             QStringLiteral("MyISAM"));
}

void tst_restore::refusesWhileAnotherTillIsOpen()
{
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos"));
    const QStringList before = state();
    // A till on the same server and database, open under its name.
    db_->setSetting(QStringLiteral("caja/nombre"), QStringLiteral("Caja del patio ñ"));
    auto till = std::make_unique<Class1>();
    // Conectar opens a connection as a till would, which is what Restore finds and refuses on.
    till->Conectar();

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(QStringLiteral("hay cajas con el programa abierto en la base de datos %1: Caja del patio ñ;")
                                            .arg(db_->name())),
             qPrintable(failures_.first()));
    QCOMPARE(state(), before);
    QCOMPARE(copies().size(), 1);

    // Once the till is closed, the same restore goes ahead.
    till.reset();
    failures_.clear();
    QCOMPARE(restore(copy), 0);
    QVERIFY(failures_.isEmpty());
}

void tst_restore::refusesWhenTheCurrentDataCannotBeSaved()
{
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos"));
    const QStringList before = state();
    // A script that prints an error and exits with 1, given to Restore as the script that saves
    // the current data.
    const QString failing = home_->path() + QStringLiteral("/falla.sh");
    QFile file(failing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho 'ERROR: el disco está lleno'\nexit 1\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The data stay as they were, and the script's own message appears in the one failure.
    QCOMPARE(restore(copy, failing), 1);
    QCOMPARE(state(), before);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(QStringLiteral("no se pudo guardar antes una copia de los datos actuales (ERROR: el disco está lleno)")),
             qPrintable(failures_.first()));
}

void tst_restore::refusesWhileTheProgramHoldsItsFolder()
{
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    // The program's own server: no host and no socket.
    db_->setSetting(QStringLiteral("database/socket"), QString());
    QVERIFY(Settings::connection().usesPrivateServer());
    // Holding the data folder as the running program does must stop the restore before any server
    // is started.
    FolderLock program;
    QCOMPARE(program.take(Settings::dataHome()), FolderLock::Result::Taken);

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(Restore::programOpen), qPrintable(failures_.first()));
    // No server was started for it and no copy made.
    QVERIFY(!QFileInfo::exists(Settings::dataHome() + QStringLiteral("/mariadb")));
    QCOMPARE(copies().size(), 1);
}

QString tst_restore::copyOfVersion10()
{
    QString ignored;
    // Every table the program creates except the four named is left out with --ignore-table
    // db.table, which gives the tables a copy of version 1.0 holds.
    for (const QString& table : Schema::tables()) {
        if (table != QLatin1String("clientes") && table != QLatin1String("articulos")
            && table != QLatin1String("clientesxarticulos") && table != QLatin1String("operaciones"))
            ignored += QStringLiteral(" --ignore-table=%1.%2").arg(db_->name(), table);
    }
    const QString path = home_->path() + QStringLiteral("/tarquel-1.0.sql.gz");
    // The same dump as spoiltCopy's, gzipped, and no sum file is written beside it.
    const QString command = QStringLiteral("mariadb-dump --no-defaults -uroot -S \"$1\" --single-transaction%1 "
                                           "--databases \"$2\" | gzip -c > \"$3\"").arg(ignored);
    QProcess shell;
    shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command,
                                         QStringLiteral("dump"), TestDatabase::serverSocket(), db_->name(), path});
    return finishedInTime(shell) && shell.exitCode() == 0 ? path : QString();
}

QStringList tst_restore::tableNames()
{
    QStringList names;
    for (const QStringList& row : db_->rows(QStringLiteral("SHOW TABLES")))
        names.append(row.value(0));
    return names;
}

void tst_restore::aCopyOfVersion10BringsBackItsBooksWhole()
{
    // Peña owes line 3; José owes line 1.
    const QString copy = copyOfVersion10();
    QVERIFY(!copy.isEmpty());
    const QStringList atBackup = state();
    // Ids as text, as the store calls take them; seed() created José as 1 and Peña as 2.
    const QString pena = QStringLiteral("2");
    const QString jose = QStringLiteral("1");

    // Afterwards, on this version: line 3 annulled, José's line paid and the payment undone, a
    // new line sold and annulled (the highest key the journal names).
    Module1::AbrirConexion();
    QCOMPARE(Anulacion::anular(pena, {3}, QStringLiteral("error"), QDate(2026, 12, 13), Operacion::nuevaClave()).desenlace,
             Anulacion::Desenlace::Anulado);
    // A payment of 1000 settles everything José owes; the id of its journal row is needed to undo
    // it.
    Pago::registrar(jose, *Money::fromText(u"1000"), QDate(2026, 12, 13));
    const qint64 pago = db_->value(QStringLiteral("SELECT MAX(id) FROM diario WHERE tipo = 'pago'")).toLongLong();
    QCOMPARE(DeshacerPago::deshacer(pago, QStringLiteral("otra cuenta"), QDate(2026, 12, 13), Operacion::nuevaClave()).desenlace,
             DeshacerPago::Desenlace::Deshecho);
    const int sold = db_->addLinea(pena.toInt(), 1, QStringLiteral("2026-12-13"), QStringLiteral("1"));
    QCOMPARE(Anulacion::anular(pena, {sold}, QStringLiteral("error"), QDate(2026, 12, 13), Operacion::nuevaClave()).desenlace,
             Anulacion::Desenlace::Anulado);
    Module1::CerrarConexion();
    // The anulados table's highest id is the line sold and annulled last, which the check at the
    // end uses.
    const qint64 highestNamed = db_->value(QStringLiteral("SELECT MAX(id) FROM anulados")).toLongLong();
    QCOMPARE(highestNamed, qint64(sold));

    // A copy of version 1.0 has no sum beside it, so the restore must be forced, as
    // aCopyWithoutItsSumSaysWhereItMayComeFrom shows.
    forced_ = true;
    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    const QString all = said_.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("la copia no tiene las tablas diario, diarioitems, anulados")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("quedaron vacías")), qPrintable(all));

    // The copy's books and nothing else: the three tables as they were, the journal empty.
    QCOMPARE(state(), atBackup);
    for (const QString& table : {QStringLiteral("diario"), QStringLiteral("diarioitems"), QStringLiteral("anulados")})
        QCOMPARE(db_->value(QStringLiteral("SELECT COUNT(*) FROM ") + table), QStringLiteral("0"));
    // Every table of the program is there, and nothing of the restore beside them.
    QStringList expected = Schema::tables();
    QStringList present = tableNames();
    expected.sort();
    present.sort();
    QCOMPARE(present, expected);

    Module1::AbrirConexion();
    // The history lists line 3 once, unpaid; the account owes it; it can be annulled again.
    QStringList states;
    for (const Movimiento& row : HistoryRecords::historial(pena)) {
        if (row.clase == Movimiento::Clase::Item)
            states.append(row.estado);
    }
    QCOMPARE(states, QStringList({HistoryRecords::estadoImpago()}));
    QCOMPARE(SaleLineRecords::impagos(pena).size(), 1);
    QCOMPARE(Anulacion::anular(pena, {3}, QStringLiteral("error"), QDate(2026, 12, 14), Operacion::nuevaClave()).desenlace,
             Anulacion::Desenlace::Anulado);
    Module1::CerrarConexion();
    // A new line never takes a number the journal saved before the restore names.
    QVERIFY(db_->addLinea(pena.toInt(), 1, QStringLiteral("2026-12-14"), QStringLiteral("1")) > highestNamed);
}

void tst_restore::aCopyOfAnOlderFormIsLoadedByColumnName()
{
    const QStringList atStart = state();
    // Columns in another order and a whole number where the program keeps decimals.
    db_->exec(QStringLiteral("ALTER TABLE clientes MODIFY cargo VARCHAR(100) NOT NULL DEFAULT '' AFTER nombre"));
    db_->exec(QStringLiteral("ALTER TABLE articulos MODIFY preciovta INT NOT NULL DEFAULT 0"));
    const QString copy = spoiltCopy(QStringLiteral("antigua.sql.gz"), QStringLiteral("cat"));
    QVERIFY(!copy.isEmpty());
    vouch(copy);
    // The first row's price as the INT column holds it, compared after the restore with the same
    // row cast to a whole number.
    const QStringList prices = db_->rows(QStringLiteral("SELECT preciovta FROM articulos ORDER BY id")).value(0);
    db_->exec(QStringLiteral("DROP TABLE clientes"));
    db_->exec(QStringLiteral("DROP TABLE articulos"));
    // The tables are made again in the program's own form, which the restore must keep while it
    // loads the copy's columns by name.
    db_->exec(Schema::createStatement(QStringLiteral("clientes"), QStringLiteral("clientes")));
    db_->exec(Schema::createStatement(QStringLiteral("articulos"), QStringLiteral("articulos")));

    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    QVERIFY2(!said_.filter(QStringLiteral("las tablas articulos, clientes de la copia tienen las columnas del programa en otro orden")).isEmpty(),
             qPrintable(said_.join(QLatin1Char('\n'))));
    // The program's structure, and each value in its own column.
    const QStringList now = state();
    QCOMPARE(now.filter(QStringLiteral("CREATE TABLE `clientes`")), atStart.filter(QStringLiteral("CREATE TABLE `clientes`")));
    QCOMPARE(now.filter(QRegularExpression(QStringLiteral("^clientes\\|"))), atStart.filter(QRegularExpression(QStringLiteral("^clientes\\|"))));
    QCOMPARE(db_->value(QStringLiteral("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = 'articulos' AND COLUMN_NAME = 'preciovta'")),
             QStringLiteral("decimal"));
    QCOMPARE(db_->rows(QStringLiteral("SELECT CAST(preciovta AS SIGNED) FROM articulos ORDER BY id")).value(0), prices);
    // The program's own statements work on it.
    db_->exec(QStringLiteral("INSERT INTO clientes VALUES (NULL, 'Nuevo', '1', 0.00, 0.00, 'Otros')"));
}

void tst_restore::aLongInsertIsLoadedInParts()
{
    // Thousands of customers in one INSERT on one line: it goes to the server in parts, and
    // every row arrives once.
    db_->exec(QStringLiteral("INSERT INTO clientes (nombre, telefono, cargo) SELECT CONCAT('Alumno ', seq), seq, 'Alumnos' "
                             "FROM seq_1_to_12000"));
    const QString copy = spoiltCopy(QStringLiteral("larga.sql.gz"), QStringLiteral("cat"));
    QVERIFY(!copy.isEmpty());
    vouch(copy);
    const QString dumped = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), copy});
    // mariadb-dump writes all of them as one INSERT statement, the case this test needs.
    QCOMPARE(dumped.count(QStringLiteral("INSERT INTO `clientes`")), 1);
    const QStringList atBackup = state();
    // Deleting every customer above id 100 leaves rows that only the long INSERT brings back.
    db_->exec(QStringLiteral("DELETE FROM clientes WHERE id > 100"));

    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    QVERIFY2(said_.last().contains(QStringLiteral("clientes 12003")), qPrintable(said_.last()));
    QCOMPARE(state(), atBackup);
}

void tst_restore::aCopyWithoutItsSumSaysWhereItMayComeFrom()
{
    const QString copy = copyOfVersion10();
    QVERIFY(!copy.isEmpty());
    const QStringList before = state();
    // The copy has no sum, and without --forzar it is refused, the data untouched.
    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(QStringLiteral("Las copias de la versión 1.0 del programa no tienen suma")),
             qPrintable(failures_.first()));
    QVERIFY2(failures_.first().contains(QStringLiteral("tarquel --restaurar --forzar ") + copy), qPrintable(failures_.first()));
    QCOMPARE(state(), before);
}

void tst_restore::aRestoreCutOffLeavesNothingBehind()
{
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos WHERE id = 1"));
    const QStringList before = state();
    const QStringList tablesBefore = tableNames();

    // Another session reads clientes in a transaction it keeps open: the restore's swap waits
    // for it, and is cut off there, its staging tables made and full.
    QSqlDatabase reader = db_->otherConnection(QStringLiteral("lector"));
    QSqlQuery hold(reader);
    QVERIFY(hold.exec(QStringLiteral("START TRANSACTION")));
    QVERIFY(hold.exec(QStringLiteral("SELECT COUNT(*) FROM clientes")));
    QProcess killer;
    // Every 0.1 s for up to 1200 tries (about 120 s) the script looks for this database's
    // connection running RENAME TABLE, kills it and exits with 0; it exits with 1 if it never sees
    // one.
    const QString watch = QStringLiteral(
        "for i in $(seq 1 1200); do "
        "id=$(mariadb --no-defaults -uroot -S \"$1\" -N -e \"SELECT ID FROM information_schema.PROCESSLIST "
        "WHERE DB='$2' AND INFO LIKE 'RENAME TABLE%'\"); "
        "if [ -n \"$id\" ]; then mariadb --no-defaults -uroot -S \"$1\" -e \"KILL CONNECTION $id\"; exit 0; fi; "
        "sleep 0.1; done; exit 1");
    // "cortar" becomes $0, so the socket and the database name are $1 and $2 inside the script.
    killer.start(QStringLiteral("bash"), {QStringLiteral("-c"), watch, QStringLiteral("cortar"), TestDatabase::serverSocket(),
                                          db_->name()});
    QVERIFY(killer.waitForStarted());

    QCOMPARE(restore(copy), 1);
    // The killer must have found and killed the connection, which proves the restore failed at the
    // swap.
    QVERIFY(finishedInTime(killer));
    QCOMPARE(killer.exitCode(), 0);
    // Committing releases the reader's lock once the restore has given up.
    QVERIFY(hold.exec(QStringLiteral("COMMIT")));
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().endsWith(QStringLiteral("Los datos no se tocaron.")), qPrintable(failures_.first()));
    // Nothing of the load is left, though the connection it ran on was gone.
    QCOMPARE(state(), before);
    // Not even the staging tables made on the killed connection are left.
    QCOMPARE(tableNames(), tablesBefore);

    // A backup made now restores, and so does the copy saved before the cut-off restore.
    const QString after = backup();
    QVERIFY(!after.isEmpty());
    failures_.clear();
    QCOMPARE(restore(after), 0);
    QCOMPARE(state(), before);
}

void tst_restore::leftoversOfACrashAreDroppedAndNeverBlockACopy()
{
    const QStringList tablesBefore = tableNames();
    const QStringList before = state();
    // What a restore killed with its process leaves: staging tables, full, and a replaced one.
    const auto crash = [this] {
        db_->exec(QStringLiteral("CREATE TABLE restaurando_anulados LIKE anulados"));
        db_->exec(QStringLiteral("CREATE TABLE restaurando_clientes LIKE clientes"));
        db_->exec(QStringLiteral("INSERT INTO restaurando_clientes SELECT * FROM clientes"));
        db_->exec(QStringLiteral("CREATE TABLE anterior_articulos LIKE articulos"));
    };
    crash();
    // A copy that holds them (dumped by hand, as every table of the database) still restores,
    // and they are not loaded.
    const QString withLeftovers = spoiltCopy(QStringLiteral("con-restos.sql.gz"), QStringLiteral("cat"));
    QVERIFY(!withLeftovers.isEmpty());
    vouch(withLeftovers);
    QCOMPARE(restore(withLeftovers), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    // After the restore the leftovers are gone as well, and the table list is as it was before the
    // crash.
    QCOMPARE(tableNames(), tablesBefore);
    QCOMPARE(state(), before);

    // A backup made with them in place holds none of them, and restores.
    crash();
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    // The backup script leaves out restaurando_ and anterior_ tables while keeping the program's
    // own.
    const QString dumped = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), copy});
    QVERIFY(dumped.contains(QStringLiteral("CREATE TABLE `clientes`")));
    QVERIFY(!dumped.contains(QStringLiteral("restaurando_")));
    QVERIFY(!dumped.contains(QStringLiteral("anterior_")));

    // The next start drops them; one that a restore running now holds is left be.
    Module1::AbrirConexion();
    // The start drops leftovers that no restore holds.
    Schema::prepararBase(Module1::conexion().db());
    QCOMPARE(tableNames(), tablesBefore);
    crash();
    QSqlDatabase restoring = db_->otherConnection(QStringLiteral("restaurando"));
    QSqlQuery lock(restoring);
    // GET_LOCK with a wait of 0 takes the restore lock on another connection, as a running restore
    // does.
    QVERIFY(lock.exec(QStringLiteral("SELECT GET_LOCK(") + Schema::restoreLock() + QStringLiteral(", 0)")));
    Schema::prepararBase(Module1::conexion().db());
    // While that lock is held, the start leaves the staging table alone.
    QVERIFY(tableNames().contains(QStringLiteral("restaurando_clientes")));
    QVERIFY(lock.exec(QStringLiteral("DO RELEASE_LOCK(") + Schema::restoreLock() + QLatin1Char(')')));
    // Once the lock is released the next start drops them, and the copy made earlier still
    // restores.
    Schema::prepararBase(Module1::conexion().db());
    Module1::CerrarConexion();
    QCOMPARE(tableNames(), tablesBefore);
    failures_.clear();
    QCOMPARE(restore(copy), 0);
    QCOMPARE(state(), before);
}

QTEST_GUILESS_MAIN(tst_restore)
#include "tst_restore.moc"
