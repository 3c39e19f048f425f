// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/folderlock.h"
#include "data/restore.h"
#include "data/settings.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A backup copy brought back with Restore against the test server (a configured server, by
// its socket): the rows come back exactly, the current data are saved first, and a copy that
// is not a whole copy of this program's database is refused with nothing touched.
class tst_restore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh database and a fresh temporary HOME for each test; cleanup undoes both along with
    // the environment changes.
    void init();
    void cleanup();
    void restoresTheRowsOfTheBackup();
    void restoresIntoTheDatabaseTheSettingsName();
    void refusesWhatIsNoWholeCopy_data();
    void refusesWhatIsNoWholeCopy();
    void aLoadThatFailsSaysSoAndTheSavedCopyBringsTheDataBack();
    void refusesWhenTheCurrentDataCannotBeSaved();
    void refusesWhileTheProgramHoldsItsFolder();

private:
    // Fills the tables with names and texts full of quotes, backslashes, newlines, tabs,
    // semicolons and non-ASCII letters that the dump and the restore checks must carry unchanged.
    void seed();
    // Everything about the data a restore must bring back, one text a row.
    QStringList state(const QString& database = {});
    // Runs the backup script as the Back-Up picture does; returns the copy it wrote.
    QString backup();
    // Names of the backup copies in the backup folder of the temporary HOME, sorted by name.
    QStringList copies() const;
    // Runs Restore on file and returns what run() returns, sorting each reported line into said_
    // or failures_.
    int restore(const QString& file, const QString& script = {});
    // A gzip file from the dump of the test database, passed through a shell filter first.
    QString spoiltCopy(const QString& name, const QString& filter, bool compress = true);
    // Runs a program with input on its standard input and returns its output, or an empty text if
    // it cannot start or exits nonzero.
    QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<QTemporaryDir> home_;
    // HOME as it was before init, put back by cleanup.
    QByteArray savedHome_;
    QStringList said_;
    QStringList failures_;
};

namespace {

QString sourceDir()
{
    // The scripts are found under the source tree named by TARQUEL_SOURCE_DIR.
    return qEnvironmentVariable("TARQUEL_SOURCE_DIR");
}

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
    // HOME is saved before being replaced so that cleanup can restore it for the tests that
    // follow.
    savedHome_ = qgetenv("HOME");
    // The backup script writes under HOME and looks for media nowhere real.
    qputenv("HOME", home_->path().toUtf8());
    QDir(home_->path()).mkpath(QStringLiteral("media"));
    qputenv("TARQUEL_MEDIA_ROOTS", QString(home_->path() + QStringLiteral("/media")).toUtf8());
    said_.clear();
    failures_.clear();
    // Seeding comes last, once the database and the environment are ready, so every test starts
    // from the same rows.
    seed();
}

void tst_restore::cleanup()
{
    qputenv("HOME", savedHome_);
    qunsetenv("TARQUEL_MEDIA_ROOTS");
    // The database goes before the temporary home folder.
    db_.reset();
    home_.reset();
}

void tst_restore::seed()
{
    const int jose = db_->addCliente(QStringLiteral("Muñoz Ñandú, José"), QStringLiteral("4412"));
    // The name carries a double quote, a backslash, a single quote and "),('", which would break
    // any quoting that simply pasted values into SQL.
    const int pena = db_->addCliente(QStringLiteral("Peña \"el \\ Gordo\" O'Brien),('x"), {}, QStringLiteral("Hijos de"));
    db_->addCliente(QStringLiteral("Línea\npartida\tcon tab"), QStringLiteral("15 5555"), QStringLiteral("Otros"));
    const int cafe = db_->addArticulo(QStringLiteral("7790001"), QStringLiteral("Café; con leche"), QStringLiteral("350"));
    const int alfajor = db_->addArticulo(QStringLiteral("ÑU-01"), QStringLiteral("Alfajor (maicena)"), QStringLiteral("220.5"));
    db_->addLinea(jose, cafe, QStringLiteral("2024-03-01"), QStringLiteral("2"));
    db_->addLinea(jose, alfajor, QStringLiteral("2024-03-01"), QStringLiteral("1"), QStringLiteral("2024-03-05"));
    db_->addLinea(pena, alfajor, QStringLiteral("2024-03-02"), QStringLiteral("0.5"));
}

QStringList tst_restore::state(const QString& database)
{
    QStringList all;
    // With a database name given, each table is written as `name`.table, so the same checks can
    // read another database.
    const QString prefix = database.isEmpty() ? QString() : QLatin1Char('`') + database + QStringLiteral("`.");
    for (const QString& name : {QStringLiteral("clientes"), QStringLiteral("articulos"), QStringLiteral("clientesxarticulos")}) {
        const QString table = prefix + name;
        // The second column of SHOW CREATE TABLE is the table's definition. Its AUTO_INCREMENT=n
        // clause is removed because the counter moves with every insert, while the compared
        // structure should not.
        all.append(db_->rows(QStringLiteral("SHOW CREATE TABLE ") + table).value(0).value(1)
                       .remove(QRegularExpression(QStringLiteral(" AUTO_INCREMENT=\\d+"))));
        // Rows sorted by id, with fields joined by '|', make the list comparable row by row.
        for (const QStringList& row : db_->rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id")))
            all.append(name + QLatin1Char('|') + row.join(QLatin1Char('|')));
    }
    return all;
}

QString tst_restore::run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    // -1 waits with no time limit.
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        qWarning().noquote() << program << "said" << process.readAllStandardError();
    // Standard error was read for the warning above, and standard output is read only on success.
    return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

QStringList tst_restore::copies() const
{
    return QDir(home_->path() + QStringLiteral("/tarquel-respaldos"))
        .entryList({QStringLiteral("tarquel-*.sql.gz")}, QDir::Files, QDir::Name);
}

QString tst_restore::backup()
{
    // Comparing the copy list before and after the script requires exactly one new copy. No new
    // copy, several new copies or a nonzero exit all give an empty path.
    const QStringList before = copies();
    QProcess process;
    // The script's standard output is thrown away so that it does not mix with the test's own
    // output.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(script(), {});
    process.waitForFinished(-1);
    QStringList now = copies();
    for (const QString& old : before)
        now.removeAll(old);
    if (process.exitCode() != 0 || now.size() != 1)
        return {};
    return home_->path() + QStringLiteral("/tarquel-respaldos/") + now.first();
}

int tst_restore::restore(const QString& file, const QString& backupScript)
{
    // Restore reports each line with a failed flag. An empty backupScript means the real
    // guarda.sh.
    Restore restore(file, backupScript.isEmpty() ? script() : backupScript, [this](const QString& line, bool failed) {
        (failed ? failures_ : said_).append(line);
    });
    return restore.run();
}

QString tst_restore::spoiltCopy(const QString& name, const QString& filter, bool compress)
{
    const QString path = home_->path() + QLatin1Char('/') + name;
    // Socket, database and output path reach bash as $1 to $3, after "dump" as $0, so the paths
    // never need quoting inside the command text. The filter, and gzip when compress is set, are
    // placed into the pipeline.
    const QString command =
        QStringLiteral("mariadb-dump --no-defaults -uroot -S \"$1\" --single-transaction --databases \"$2\" | %1 %2 > \"$3\"")
            .arg(filter, compress ? QStringLiteral("| gzip -c") : QString());
    QProcess shell;
    // With pipefail, a failure of mariadb-dump or of any filter stage makes the exit nonzero, and
    // spoiltCopy then returns an empty path.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command,
                                         QStringLiteral("dump"), TestDatabase::serverSocket(), db_->name(), path});
    shell.waitForFinished(-1);
    return shell.exitCode() == 0 ? path : QString();
}

void tst_restore::restoresTheRowsOfTheBackup()
{
    const QStringList atBackup = state();
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());

    // Every kind of change the program makes, and a table changed by hand.
    db_->exec(QStringLiteral("DELETE FROM clientes WHERE id = 1"));
    db_->exec(QStringLiteral("UPDATE clientesxarticulos SET fechapago = '2024-4-1' WHERE fechapago = '0000-00-00'"));
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Nuevo', 10)"));
    // Adding a column changes the table's definition, so state also differs in its SHOW CREATE
    // part.
    db_->exec(QStringLiteral("ALTER TABLE clientes ADD COLUMN sobra INT"));
    const QStringList changed = state();
    QVERIFY(changed != atBackup);

    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    // After the restore the state matches the backup again: row 1 is back, the payment dates are
    // reset, the new article is gone and the extra column has been dropped.
    QCOMPARE(state(), atBackup);
    QCOMPARE(db_->value(QStringLiteral("SELECT nombre FROM clientes WHERE id = 3")), QStringLiteral("Línea\npartida\tcon tab"));

    // The data as they were before the restore were saved first, and can be brought back.
    const QStringList made = copies();
    // One copy comes from backup() and one was made by Restore from the changed data before
    // loading; the test takes the last one by name as Restore's.
    QCOMPARE(made.size(), 2);
    QVERIFY2(said_.filter(made.last()).size() == 1, qPrintable(said_.join(QLatin1Char('\n'))));
    // Seed made 3 clientes, 2 articulos and 3 lines, and the final message must report those
    // counts as matching the copy.
    QVERIFY(said_.last().contains(QStringLiteral("clientes 3, articulos 2, clientesxarticulos 3 filas, las mismas que en la copia")));
    QCOMPARE(restore(home_->path() + QStringLiteral("/tarquel-respaldos/") + made.last()), 0);
    // Loading the saved copy brings back the changed state, extra column included.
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
    db_->exec(QStringLiteral("DELETE FROM articulos"));
    // source is the test database after emptying articulos, and the restore must leave it exactly
    // as it is.
    const QStringList source = state();

    const int result = restore(copy);
    const QStringList restored = state(other);
    // The database is dropped before any QCOMPARE, because a failing compare returns from the test
    // and would leave the extra database behind.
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
    // The filter compresses the dump itself, so compress is false. head keeps 600 bytes, and cat
    // drains the rest so that the earlier stages do not die on a closed pipe, which pipefail would
    // turn into a failed spoiltCopy.
    QTest::newRow("compressed file cut short") << "gzip -c | (head -c 600; cat >/dev/null)" << false << "dañado o cortado";
    // sed '$d' deletes the dump's last line.
    QTest::newRow("closing line missing") << "sed '$d'" << true << "falta la línea final";
    // Plain SQL is left under a .gz name.
    QTest::newRow("not compressed") << "cat" << false << "no es un archivo comprimido con gzip";
    QTest::newRow("not a dump") << "sed 's/^-- MariaDB dump/-- Algo/'" << true << "no es una copia de una base de datos";
    QTest::newRow("a foreign table") << "sed 's/`articulos`/`productos`/g'" << true << "tiene la tabla productos";
    QTest::newRow("a table missing") << "sed '/^CREATE TABLE `clientes`/,/;$/d'" << true << "le falta la tabla clientes";
    // The CREATE DATABASE line is written twice.
    QTest::newRow("two databases") << "sed 's/^CREATE DATABASE .*/&\\n&/'" << true << "tiene 2 bases de datos";
    // sed '$i' inserts the text before the dump's last line, here a trigger wrapped in DELIMITER
    // lines.
    QTest::newRow("a trigger") << "sed '$i DELIMITER ;;\\n/*!50003 CREATE*/ /*!50003 TRIGGER t BEFORE INSERT ON clientes FOR EACH ROW SET @x = 1 */;;\\nDELIMITER ;'"
                               << true << "disparadores";
    // Statements that would run with the restoring account's rights.
    QTest::newRow("a statement of its own") << "sed '$i GRANT ALL ON *.* TO intruso@localhost;'" << true
                                            << "una orden que una copia del programa no tiene (línea";
    QTest::newRow("a global setting") << "sed '$i /*!40101 SET GLOBAL general_log=1 */;'" << true
                                      << "una orden que una copia del programa no tiene";
    // A row's quoted value is replaced with a function call.
    QTest::newRow("a row that calls a function") << "sed \"s/'7790001'/LOAD_FILE(0x2f)/\"" << true
                                                 << "una orden que una copia del programa no tiene";
    // A second statement is appended on the same line, after the ÑU-01 row's closing semicolon.
    QTest::newRow("a second statement after a row") << "sed \"s/'ÑU-01',\\(.*\\);$/'ÑU-01',\\1; DROP TABLE clientes;/\"" << true
                                                    << "una orden que una copia del programa no tiene";
}

void tst_restore::refusesWhatIsNoWholeCopy()
{
    QFETCH(QString, filter);
    QFETCH(bool, compress);
    QFETCH(QString, why);
    const QString copy = spoiltCopy(QStringLiteral("estropeada.sql.gz"), filter, compress);
    QVERIFY(!copy.isEmpty());
    // This row is added after the copy was written, so any partial load would show up in state.
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Después de la copia', 10)"));
    const QStringList before = state();

    // A refusal returns 1 with exactly one failure line, and that line ends with the sentence
    // saying nothing was touched.
    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(why), qPrintable(failures_.first()));
    QVERIFY(failures_.first().endsWith(QStringLiteral("Los datos no se tocaron.")));
    QCOMPARE(state(), before);
    // Refused before anything ran: not even the copy of the current data was made.
    QVERIFY(copies().isEmpty());
}

void tst_restore::aLoadThatFailsSaysSoAndTheSavedCopyBringsTheDataBack()
{
    // Whole to every check, but the server refuses a row twice over: the load stops halfway.
    const QString copy = spoiltCopy(QStringLiteral("doble.sql.gz"), QStringLiteral("sed \"/^(1,'7790001'/p\""));
    QVERIFY(!copy.isEmpty());
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Después de la copia', 10)"));
    const QStringList before = state();

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(QStringLiteral("falló: ERROR ")), qPrintable(failures_.first()));
    // The failure line quotes the server's error but not the row data being loaded.
    QVERIFY2(!failures_.first().contains(QStringLiteral("Café")), qPrintable(failures_.first()));
    // A Restaurando line shows that loading had begun before the failure.
    QVERIFY(!said_.filter(QStringLiteral("Restaurando")).isEmpty());
    const QStringList saved = copies();
    // backup() was not called in this test, so the only copy is the one Restore saved before
    // loading.
    QCOMPARE(saved.size(), 1);

    failures_.clear();
    QCOMPARE(restore(home_->path() + QStringLiteral("/tarquel-respaldos/") + saved.first()), 0);
    // Restoring that saved copy brings back the data as they were before the failed load.
    QCOMPARE(state(), before);
}

void tst_restore::refusesWhenTheCurrentDataCannotBeSaved()
{
    const QString copy = backup();
    QVERIFY(!copy.isEmpty());
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos"));
    const QStringList before = state();
    const QString failing = home_->path() + QStringLiteral("/falla.sh");
    QFile file(failing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script prints an error and exits 1; Restore must stop before loading anything and quote
    // the script's output in its failure line.
    file.write("#!/bin/sh\necho 'ERROR: el disco está lleno'\nexit 1\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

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
    FolderLock program;
    // The data home is locked as a running program would lock it, and Restore must see that lock
    // and refuse.
    QCOMPARE(program.take(Settings::dataHome()), FolderLock::Result::Taken);

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(Restore::programOpen), qPrintable(failures_.first()));
    // No server was started for it and no copy made.
    QVERIFY(!QFileInfo::exists(Settings::dataHome() + QStringLiteral("/mariadb")));
    // The single copy is the one backup() made at the start, so Restore added none.
    QCOMPARE(copies().size(), 1);
}

QTEST_GUILESS_MAIN(tst_restore)
#include "tst_restore.moc"
