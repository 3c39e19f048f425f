// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"
#include "backup/copychecksum.h"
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
    if (process.waitForFinished(childDeadline))
        return process.exitStatus() == QProcess::NormalExit;
    qWarning().noquote() << process.program() << "was still running after" << childDeadline / 1000 << "s: stopped";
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

private:
    void seed();
    // Everything about the data a restore must bring back, one text a row.
    QStringList state(const QString& database = {});
    // Runs the backup script as the Back-Up picture does; returns the copy it wrote.
    QString backup();
    QStringList copies() const;
    int restore(const QString& file, const QString& script = {});
    // A gzip file from the dump of the test database, passed through a shell filter first.
    QString spoiltCopy(const QString& name, const QString& filter, bool compress = true);
    QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    // Writes the checksum of a copy beside it, as the backup script does for the copies it checked.
    void vouch(const QString& copy);
    bool forced_ = false;

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<QTemporaryDir> home_;
    QByteArray savedHome_;
    QStringList said_;
    QStringList failures_;
};

namespace {

QString sourceDir()
{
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
    savedHome_ = qgetenv("HOME");
    // The backup script writes under HOME and looks for media nowhere real.
    qputenv("HOME", home_->path().toUtf8());
    QDir(home_->path()).mkpath(QStringLiteral("media"));
    qputenv("TARQUEL_MEDIA_ROOTS", QString(home_->path() + QStringLiteral("/media")).toUtf8());
    said_.clear();
    failures_.clear();
    forced_ = false;
    seed();
}

void tst_restore::cleanup()
{
    qputenv("HOME", savedHome_);
    qunsetenv("TARQUEL_MEDIA_ROOTS");
    db_.reset();
    home_.reset();
}

void tst_restore::seed()
{
    const int jose = db_->addCliente(QStringLiteral("Muñoz Ñandú, José"), QStringLiteral("4412"));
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
    const QString prefix = database.isEmpty() ? QString() : QLatin1Char('`') + database + QStringLiteral("`.");
    for (const QString& name : {QStringLiteral("clientes"), QStringLiteral("articulos"), QStringLiteral("clientesxarticulos")}) {
        const QString table = prefix + name;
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
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    const bool finished = finishedInTime(process);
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
    const QStringList before = copies();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(script(), {});
    const bool finished = finishedInTime(process);
    QStringList now = copies();
    for (const QString& old : before)
        now.removeAll(old);
    if (!finished || process.exitCode() != 0 || now.size() != 1)
        return {};
    return home_->path() + QStringLiteral("/tarquel-respaldos/") + now.first();
}

int tst_restore::restore(const QString& file, const QString& backupScript)
{
    Restore restore(file, backupScript.isEmpty() ? script() : backupScript, [this](const QString& line, bool failed) {
        (failed ? failures_ : said_).append(line);
    }, forced_);
    return restore.run();
}

void tst_restore::vouch(const QString& copy)
{
    QProcess sum;
    sum.setWorkingDirectory(QFileInfo(copy).path());
    sum.setStandardOutputFile(CopyChecksum::sumFile(copy));
    sum.start(QStringLiteral("sha256sum"), {QStringLiteral("--"), QFileInfo(copy).fileName()});
    QVERIFY(sum.waitForFinished());
    QCOMPARE(sum.exitCode(), 0);
}

QString tst_restore::spoiltCopy(const QString& name, const QString& filter, bool compress)
{
    const QString path = home_->path() + QLatin1Char('/') + name;
    const QString command =
        QStringLiteral("mariadb-dump --no-defaults -uroot -S \"$1\" --single-transaction --databases \"$2\" | %1 %2 > \"$3\"")
            .arg(filter, compress ? QStringLiteral("| gzip -c") : QString());
    QProcess shell;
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
    db_->exec(QStringLiteral("UPDATE clientesxarticulos SET fechapago = '2024-4-1' WHERE fechapago = '0000-00-00'"));
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Nuevo', 10)"));
    db_->exec(QStringLiteral("ALTER TABLE clientes ADD COLUMN sobra INT"));
    const QStringList changed = state();
    QVERIFY(changed != atBackup);

    QCOMPARE(restore(copy), 0);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join(QLatin1Char('\n'))));
    QCOMPARE(state(), atBackup);
    QCOMPARE(db_->value(QStringLiteral("SELECT nombre FROM clientes WHERE id = 3")), QStringLiteral("Línea\npartida\tcon tab"));

    // The data as they were before the restore were saved first, and can be brought back.
    const QStringList made = copies();
    QCOMPARE(made.size(), 2);
    QVERIFY2(said_.filter(made.last()).size() == 1, qPrintable(said_.join(QLatin1Char('\n'))));
    QVERIFY(said_.last().contains(QStringLiteral("clientes 3, articulos 2, clientesxarticulos 3 filas, las mismas que en la copia")));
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
    db_->exec(QStringLiteral("DELETE FROM articulos"));
    const QStringList source = state();

    const int result = restore(copy);
    const QStringList restored = state(other);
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
    QTest::newRow("compressed file cut short") << "gzip -c | (head -c 600; cat >/dev/null)" << false << "dañado o cortado";
    QTest::newRow("closing line missing") << "sed '$d'" << true << "falta la línea final";
    QTest::newRow("not compressed") << "cat" << false << "no es un archivo comprimido con gzip";
    QTest::newRow("not a dump") << "sed 's/^-- MariaDB dump/-- Algo/'" << true << "no es una copia de una base de datos";
    QTest::newRow("a foreign table") << "sed 's/`articulos`/`productos`/g'" << true << "tiene la tabla productos";
    QTest::newRow("a table missing") << "sed '/^CREATE TABLE `clientes`/,/;$/d'" << true << "le falta la tabla clientes";
    QTest::newRow("two databases") << "sed 's/^CREATE DATABASE .*/&\\n&/'" << true << "tiene 2 bases de datos";
    QTest::newRow("a trigger") << "sed '$i DELIMITER ;;\\n/*!50003 CREATE*/ /*!50003 TRIGGER t BEFORE INSERT ON clientes FOR EACH ROW SET @x = 1 */;;\\nDELIMITER ;'"
                               << true << "disparadores";
    // Statements that would run with the restoring account's rights.
    QTest::newRow("a statement of its own") << "sed '$i GRANT ALL ON *.* TO intruso@localhost;'" << true
                                            << "una orden que una copia del programa no tiene (línea";
    QTest::newRow("a global setting") << "sed '$i /*!40101 SET GLOBAL general_log=1 */;'" << true
                                      << "una orden que una copia del programa no tiene";
    QTest::newRow("a row that calls a function") << "sed \"s/'7790001'/LOAD_FILE(0x2f)/\"" << true
                                                 << "una orden que una copia del programa no tiene";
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
    QTest::newRow("a text in another character set") << "sed 's/SET NAMES utf8mb4/SET NAMES latin1/'" << true << "UTF-8";
}

void tst_restore::refusesWhatIsNoWholeCopy()
{
    QFETCH(QString, filter);
    QFETCH(bool, compress);
    QFETCH(QString, why);
    const QString copy = spoiltCopy(QStringLiteral("estropeada.sql.gz"), filter, compress);
    QVERIFY(!copy.isEmpty());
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
    vouch(copy);
    db_->exec(QStringLiteral("INSERT INTO articulos VALUES (NULL, '999', 'Después de la copia', 10)"));
    db_->exec(QStringLiteral("DELETE FROM clientes WHERE id = 2"));
    const QStringList before = state();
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
    QVERIFY2(!failures_.first().contains(QStringLiteral("Café")), qPrintable(failures_.first()));
    QVERIFY(!said_.filter(QStringLiteral("Restaurando")).isEmpty());
    // Every table as it was, and nothing of the load left beside them.
    QCOMPARE(state(), before);
    QCOMPARE(tables(), tablesBefore);
    // The copy saved before the load is there all the same, and brings the same data back.
    const QStringList saved = copies();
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
    db_->exec(QStringLiteral("DELETE FROM clientesxarticulos"));
    const QStringList before = state();
    forced_ = force;

    QCOMPARE(restore(copy), result);
    const QString all = (said_ + failures_).join(QLatin1Char('\n'));
    QVERIFY2(all.contains(words), qPrintable(all));
    if (result == 1) {
        QVERIFY2(all.contains(QStringLiteral("tarquel --restaurar --forzar ") + copy), qPrintable(all));
        QCOMPARE(state(), before);
        QCOMPARE(copies().size(), 1);
    } else if (sum != QLatin1String("another")) {
        QCOMPARE(state(), atBackup);
    } else {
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
    const QStringList rows = state().filter(QRegularExpression(QStringLiteral("^\\w+\\|")));

    QCOMPARE(restore(copy), 0);
    const QStringList notice = said_.filter(QStringLiteral("Atención: las tablas de la copia no son como las que crea el programa"));
    QCOMPARE(notice.size(), 1);
    QVERIFY2(notice.first().contains(QStringLiteral("clientes: MyISAM en lugar de InnoDB, latin1 en lugar de utf8mb4")),
             qPrintable(notice.first()));
    // Told before the load.
    QVERIFY(said_.indexOf(notice.first()) < said_.indexOf(QStringLiteral("Restaurando...")));
    QCOMPARE(state().filter(QRegularExpression(QStringLiteral("^\\w+\\|"))), rows);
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
    const QString failing = home_->path() + QStringLiteral("/falla.sh");
    QFile file(failing);
    QVERIFY(file.open(QIODevice::WriteOnly));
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
    QCOMPARE(program.take(Settings::dataHome()), FolderLock::Result::Taken);

    QCOMPARE(restore(copy), 1);
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(Restore::programOpen), qPrintable(failures_.first()));
    // No server was started for it and no copy made.
    QVERIFY(!QFileInfo::exists(Settings::dataHome() + QStringLiteral("/mariadb")));
    QCOMPARE(copies().size(), 1);
}

QTEST_GUILESS_MAIN(tst_restore)
#include "tst_restore.moc"
