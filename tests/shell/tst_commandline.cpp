// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"
#include "shell/commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <QTemporaryDir>
#include <QTest>

// The options answered before any window or server exists.
class tst_commandline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives an argument list and the request it must produce; the request is stored as an
    // int because the column is declared as int.
    void request_data();
    void request();
    void restoreTakesTheFileAfterIt_data();
    void restoreTakesTheFileAfterIt();
    void importTakesTheFileAndItsChoices_data();
    void importTakesTheFileAndItsChoices();
    void versionNamesTheProgramAndItsVersion();
    void helpNamesTheOptionsAndTheSettingsFile();
    void helpListsEverySettingsSection();
    void everyKeyReadIsAKnownKey();
    void manualPageNamesEveryKeyAndTable();
    void mistakeIsSaidInSpanishBeforeTheHelp_data();
    void mistakeIsSaidInSpanishBeforeTheHelp();
    void programRefusesAMistakeWithoutADisplay();
    void argvIsReadAsLocalText();
};

// The rows fix the order of precedence. Help beats version, and version beats restore, import and
// --preparar-base. An unknown option makes a writing request Invalid, and so do two writing
// requests together. Everything after "--" is left unread.
void tst_commandline::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expected");
    // The enum values are cast once here so that every row below can use the same int column.
    const int run = int(CommandLine::Request::Run);
    const int help = int(CommandLine::Request::Help);
    const int version = int(CommandLine::Request::Version);
    QTest::newRow("nothing") << QStringList{"tarquel"} << run;
    // An empty list has no program name to skip and nothing to read, so it still means Run.
    QTest::newRow("no program name either") << QStringList{} << run;
    QTest::newRow("--version") << QStringList{"tarquel", "--version"} << version;
    QTest::newRow("-v") << QStringList{"tarquel", "-v"} << version;
    QTest::newRow("--help") << QStringList{"tarquel", "--help"} << help;
    QTest::newRow("-h") << QStringList{"tarquel", "-h"} << help;
    // -platform takes "xcb" as its value, so reading goes on past it and still finds --version.
    QTest::newRow("after a Qt option") << QStringList{"tarquel", "-platform", "xcb", "--version"} << version;
    QTest::newRow("help wins over version") << QStringList{"tarquel", "--version", "--help"} << help;
    QTest::newRow("help wins, either order") << QStringList{"tarquel", "-h", "-v"} << help;
    // Qt's own options go on to the application, in any of the forms Qt reads.
    QTest::newRow("Qt option") << QStringList{"tarquel", "-platform", "offscreen"} << run;
    QTest::newRow("Qt option, two dashes") << QStringList{"tarquel", "--platform", "offscreen"} << run;
    QTest::newRow("Qt option joined") << QStringList{"tarquel", "-style=fusion"} << run;
    QTest::newRow("Qt flag") << QStringList{"tarquel", "-reverse"} << run;
    // "-style" takes "-x" as its value, so "-x" is never checked as an option of its own.
    QTest::newRow("a Qt option's value is no option") << QStringList{"tarquel", "-style", "-x"} << run;
    // Anything else is a mistake, answered with the help.
    QTest::newRow("unknown option") << QStringList{"tarquel", "--verbose"} << int(CommandLine::Request::Invalid);
    QTest::newRow("near miss") << QStringList{"tarquel", "--versions"} << int(CommandLine::Request::Invalid);
    QTest::newRow("single dash") << QStringList{"tarquel", "-bogus"} << int(CommandLine::Request::Invalid);
    QTest::newRow("unknown after a Qt option") << QStringList{"tarquel", "-platform", "xcb", "--bogus"}
                                               << int(CommandLine::Request::Invalid);
    // The earlier mistake does not stop the reading: the later -h is still found and gives Help.
    QTest::newRow("help wins over a mistake") << QStringList{"tarquel", "--bogus", "-h"} << help;
    // Once "--" is seen, nothing after it is treated as an option, so the unknown option is not a
    // mistake.
    QTest::newRow("unknown after --") << QStringList{"tarquel", "--", "--bogus"} << run;
    // The first element is always taken as the program name and skipped, even when it looks like
    // --help.
    QTest::newRow("the program's own name is no option") << QStringList{"--help"} << run;
    QTest::newRow("after --") << QStringList{"tarquel", "--", "--help"} << run;
    const int restore = int(CommandLine::Request::Restore);
    const int invalid = int(CommandLine::Request::Invalid);
    QTest::newRow("--restaurar FILE") << QStringList{"tarquel", "--restaurar", "copia.sql.gz"} << restore;
    QTest::newRow("--restaurar=FILE") << QStringList{"tarquel", "--restaurar=copia.sql.gz"} << restore;
    // --restaurar needs a value; at the end of the list there is none, so the request is Invalid.
    QTest::newRow("--restaurar without a file") << QStringList{"tarquel", "--restaurar"} << invalid;
    // An empty value after '=' counts as no file at all.
    QTest::newRow("--restaurar= without a file") << QStringList{"tarquel", "--restaurar="} << invalid;
    // A request that only prints wins over one that writes.
    QTest::newRow("help wins over a restore") << QStringList{"tarquel", "--restaurar", "c.gz", "-h"} << help;
    QTest::newRow("version wins over a restore") << QStringList{"tarquel", "-v", "--restaurar", "c.gz"} << version;
    QTest::newRow("restore after --") << QStringList{"tarquel", "--", "--restaurar", "c.gz"} << run;
    // A mistake anywhere in the line takes precedence over a restore.
    QTest::newRow("a mistake stops a restore") << QStringList{"tarquel", "--restaurar", "c.gz", "--bogus"} << invalid;
    // --forzar is never taken as the file name, so the argument after it, c.gz, becomes the file.
    QTest::newRow("--restaurar --forzar FILE") << QStringList{"tarquel", "--restaurar", "--forzar", "c.gz"} << restore;
    QTest::newRow("--forzar without a file") << QStringList{"tarquel", "--restaurar", "--forzar"} << invalid;
    // --forzar on its own requests nothing and is not a mistake.
    QTest::newRow("--forzar alone") << QStringList{"tarquel", "--forzar"} << run;
    const int customers = int(CommandLine::Request::ImportCustomers);
    const int articles = int(CommandLine::Request::ImportArticles);
    QTest::newRow("--importar-clientes FILE") << QStringList{"tarquel", "--importar-clientes", "a.csv"} << customers;
    // --si is a known flag, so here it neither makes the line Invalid nor changes the request.
    QTest::newRow("--importar-articulos FILE --si") << QStringList{"tarquel", "--importar-articulos", "a.csv", "--si"}
                                                    << articles;
    QTest::newRow("--importar-clientes without a file") << QStringList{"tarquel", "--importar-clientes"} << invalid;
    QTest::newRow("help wins over an import") << QStringList{"tarquel", "--importar-clientes", "a.csv", "--help"} << help;
    // Only one writing request is accepted at a time; asking for two makes the line Invalid.
    QTest::newRow("a restore and an import at once")
        << QStringList{"tarquel", "--restaurar", "c.gz", "--importar-clientes", "a.csv"} << invalid;
    const int prepare = int(CommandLine::Request::PrepareDatabase);
    QTest::newRow("--preparar-base") << QStringList{"tarquel", "--preparar-base"} << prepare;
    // --usuario takes the argument that follows it as the administrator's name.
    QTest::newRow("--preparar-base --usuario NAME") << QStringList{"tarquel", "--preparar-base", "--usuario", "admin"} << prepare;
    QTest::newRow("help wins over --preparar-base") << QStringList{"tarquel", "--preparar-base", "-h"} << help;
    QTest::newRow("--preparar-base and a restore at once")
        << QStringList{"tarquel", "--preparar-base", "--restaurar", "c.gz"} << invalid;
}

// Besides the request itself, this checks that answer() is empty exactly when the program goes on
// to do work. It is non-empty for Help, Version and Invalid, the requests that only print. It also
// checks adminUser() for the database-preparation rows.
void tst_commandline::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expected);
    // The version string only shows up in printed answers, so any value will do here.
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(int(commandLine.request()), expected);
    QCOMPARE(commandLine.answer().isEmpty(),
             expected == int(CommandLine::Request::Run) || expected == int(CommandLine::Request::Restore)
                 || expected == int(CommandLine::Request::ImportCustomers)
                 || expected == int(CommandLine::Request::ImportArticles)
                 || expected == int(CommandLine::Request::PrepareDatabase));
    // Only the --preparar-base rows check the user. The row with "--usuario admin" gives "admin";
    // without --usuario the default is "root".
    if (expected == int(CommandLine::Request::PrepareDatabase))
        QCOMPARE(commandLine.adminUser(), arguments.contains(QStringLiteral("--usuario")) ? QStringLiteral("admin")
                                                                                           : QStringLiteral("root"));
}

// Import options can come in any order around the import option. When they are absent, the request
// is not confirmed, the group is empty and nothing is updated.
void tst_commandline::importTakesTheFileAndItsChoices_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("updates");
    QTest::newRow("preview only") << QStringList{"tarquel", "--importar-clientes", "alumnos.csv"} << "alumnos.csv" << false
                                  << "" << false;
    // --si and --grupo count even before --importar-clientes. The group value "Hijos de" and the
    // path with a blank come through whole.
    QTest::newRow("confirmed, with a group, in any order")
        << QStringList{"tarquel", "--si", "--grupo", "Hijos de", "--importar-clientes", "/tmp/a b.csv"} << "/tmp/a b.csv"
        << true << "Hijos de" << false;
    QTest::newRow("articles updating present codes")
        << QStringList{"tarquel", "--importar-articulos", "p.csv", "--actualizar"} << "p.csv" << false << "" << true;
}

// Each accessor is checked on its own, so a row shows which single choice was read wrongly.
void tst_commandline::importTakesTheFileAndItsChoices()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(bool, confirmed);
    QFETCH(QString, group);
    QFETCH(bool, updates);
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(commandLine.importFile(), file);
    QCOMPARE(commandLine.importConfirmed(), confirmed);
    QCOMPARE(commandLine.importGroup(), group);
    QCOMPARE(commandLine.importUpdates(), updates);
}

// The file is either the argument after --restaurar or the text after '='. It is kept exactly as
// given, blanks included. --forzar may stand anywhere and only sets forced().
void tst_commandline::restoreTakesTheFileAfterIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("forced");
    QTest::newRow("separate") << QStringList{"tarquel", "--restaurar", "/media/USB/tarquel-2024.sql.gz"}
                              << "/media/USB/tarquel-2024.sql.gz" << false;
    QTest::newRow("joined") << QStringList{"tarquel", "--restaurar=copia con blancos.sql.gz"} << "copia con blancos.sql.gz" << false;
    // Right after --restaurar, "-v" is used as the file name and does not ask for the version; -v
    // placed before --restaurar would.
    QTest::newRow("a name like an option") << QStringList{"tarquel", "--restaurar", "-v"} << "-v" << false;
    QTest::newRow("after a Qt option") << QStringList{"tarquel", "-platform", "offscreen", "--restaurar", "c.gz"} << "c.gz" << false;
    QTest::newRow("forced before the option") << QStringList{"tarquel", "--forzar", "--restaurar", "c.gz"} << "c.gz" << true;
    QTest::newRow("forced between option and file") << QStringList{"tarquel", "--restaurar", "--forzar", "c.gz"} << "c.gz" << true;
    QTest::newRow("forced after the file") << QStringList{"tarquel", "--restaurar=c.gz", "--forzar"} << "c.gz" << true;
}

void tst_commandline::restoreTakesTheFileAfterIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(bool, forced);
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(commandLine.request(), CommandLine::Request::Restore);
    QCOMPARE(commandLine.restoreFile(), file);
    QCOMPARE(commandLine.forced(), forced);
}

// The version answer is "Tarquel ", the given version, then " - Sistema de Cuentas Corrientes" and
// a newline.
void tst_commandline::versionNamesTheProgramAndItsVersion()
{
    const CommandLine commandLine(QStringLiteral("2.3.1"), {QStringLiteral("tarquel"), QStringLiteral("--version")});
    QCOMPARE(commandLine.answer(), QStringLiteral("Tarquel 2.3.1 - Sistema de Cuentas Corrientes\n"));
}

// XDG_CONFIG_HOME points at a temporary directory, so the settings path shown in the help can be
// predicted: <dir>/tarquel/tarquel.conf.
void tst_commandline::helpNamesTheOptionsAndTheSettingsFile()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The help text is built here while the override is in place. The old value is put back before
    // any check, because a failing QVERIFY returns early and would otherwise leave the override
    // set for later cases.
    const QString text = CommandLine(QStringLiteral("1.0"), {QStringLiteral("tarquel"), QStringLiteral("-h")}).answer();
    qputenv("XDG_CONFIG_HOME", saved);

    QVERIFY(text.startsWith(QStringLiteral("Uso: tarquel [opciones]\n")));
    QVERIFY(text.contains(QStringLiteral("Tarquel 1.0")));
    QVERIFY(text.contains(QStringLiteral("-h, --help")));
    QVERIFY(text.contains(QStringLiteral("-v, --version")));
    QVERIFY(text.contains(QStringLiteral("--restaurar ARCHIVO")));
    QVERIFY(text.contains(QStringLiteral("--importar-clientes ARCHIVO")));
    QVERIFY(text.contains(QStringLiteral("--importar-articulos ARCHIVO")));
    // On failure the whole help text is printed, so the actual settings line can be seen.
    QVERIFY2(text.contains(QStringLiteral("Configuración: ") + config.path() + QStringLiteral("/tarquel/tarquel.conf\n")),
             qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
}

// Each key from Settings::keys() has the form "section/name". The help must list the name under a
// line beginning "  [section] ", and the key lists must fit 80 columns.
void tst_commandline::helpListsEverySettingsSection()
{
    const QString text = CommandLine(QStringLiteral("1.0"), {QStringLiteral("tarquel"), QStringLiteral("--help")}).answer();
    QStringList sections;
    for (const QString& key : Settings::keys()) {
        // section(…, 0, 0) is the text before the first slash; section(…, 1) is everything after
        // it.
        const QString section = key.section(QLatin1Char('/'), 0, 0);
        const QString name = key.section(QLatin1Char('/'), 1);
        // The section's list of keys (its line, and the lines that follow a line ending in a
        // comma) names the key as a word of its own.
        const qsizetype at = text.indexOf(QStringLiteral("  [%1] ").arg(section));
        QVERIFY2(at >= 0, qPrintable(section + QLatin1Char('\n') + text));
        const QStringList lines = text.mid(at).split(QLatin1Char('\n'));
        // The names start after the first ']' on the section's line.
        QString listed = lines.first().mid(lines.first().indexOf(QLatin1Char(']')) + 1);
        // The list continues onto the next line for as long as the line before it ends in a comma.
        for (qsizetype i = 1; i < lines.size() && lines.at(i - 1).endsWith(QLatin1Char(',')); ++i)
            listed += lines.at(i);
        // For example, "  [database] port,\n    tls" gives the listed text " port,    tls". With
        // all blanks removed it becomes "port,tls", which splits into "port" and "tls", so a name
        // is matched as a whole word and not as part of a longer name.
        const QStringList names = listed.simplified().remove(QLatin1Char(' ')).split(QLatin1Char(','));
        QVERIFY2(names.contains(name), qPrintable(key + QLatin1Char('\n') + listed));
        sections.append(section);
    }
    // The lists of keys fit a terminal's width.
    for (const QString& line : text.mid(text.indexOf(QStringLiteral("Configuración: "))).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("  [")) || line.endsWith(QLatin1Char(',')))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
    // Requiring these four sections keeps the check meaningful: if Settings::keys() came back
    // short or empty, the loop above would pass without checking anything.
    for (const char* section : {"database", "backup", "pantalla", "caja"})
        QVERIFY2(sections.contains(QLatin1String(section)), section);
}

// The readers read every key through the list --help shows (one read and not listed throws):
// a settings file that sets every key of that list is read whole, without a fault.
void tst_commandline::everyKeyReadIsAKnownKey()
{
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("tarquel")));
    QFile file(config.path() + QStringLiteral("/tarquel/tarquel.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QString section;
    for (const QString& key : Settings::keys()) {
        // A "[section]" header is written each time a key's section differs from the previous
        // key's.
        if (key.section(QLatin1Char('/'), 0, 0) != section) {
            section = key.section(QLatin1Char('/'), 0, 0);
            file.write(QStringLiteral("[%1]\n").arg(section).toUtf8());
        }
        const QString name = key.section(QLatin1Char('/'), 1);
        // "port" and "timeout" get "7" because they are read as numbers, and "tls" gets "true"
        // because it is read as a flag. Every other key gets "x", which the checks below look for.
        const QString value = name == QLatin1String("port") || name == QLatin1String("timeout") ? QStringLiteral("7")
                              : name == QLatin1String("tls")                                     ? QStringLiteral("true")
                                                                                                 : QStringLiteral("x");
        file.write(QStringLiteral("%1=%2\n").arg(name, value).toUtf8());
    }
    file.close();
    // The override makes the Settings readers open the file written above.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Inside the try block, a throw from any reader turns into a test failure. The environment is
    // restored first, because QFAIL returns from the function.
    try {
        const ConnectionSettings connection = Settings::connection();
        QCOMPARE(connection.host, QStringLiteral("x"));
        QCOMPARE(connection.readTimeout, 7);
        QVERIFY(connection.tls);
        QCOMPARE(Settings::backupScript(), QStringLiteral("x"));
        QCOMPARE(Settings::screenScale(), QStringLiteral("x"));
        QCOMPARE(Settings::tillName(), QStringLiteral("x"));
        // Only the call's reads matter here; the result is ignored, and the call passes as long as
        // it does not throw.
        Settings::exposedSecrets();
    } catch (const std::exception& fault) {
        qputenv("XDG_CONFIG_HOME", saved);
        QFAIL(fault.what());
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

// The manual page names every key of the settings file and every table the program makes.
void tst_commandline::manualPageNamesEveryKeyAndTable()
{
    // TARQUEL_SOURCE_DIR gives the source tree that holds the manual-page template and the
    // database schema.
    const QString source = qEnvironmentVariable("TARQUEL_SOURCE_DIR");
    QFile page(source + QStringLiteral("/packaging/tarquel.1.in"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    for (const QString& key : Settings::keys()) {
        // Each key must appear as a line of its own, ".B [section] name".
        const QString entry = QStringLiteral(".B [%1] %2\n").arg(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1));
        QVERIFY2(manual.contains(entry), qPrintable(key));
    }
    QFile schema(source + QStringLiteral("/db/schema.sql"));
    QVERIFY(schema.open(QIODevice::ReadOnly));
    // The pattern captures the name of each table the schema creates; each name must then appear
    // in the manual as a ".B name" line.
    const QRegularExpression table(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
    int tables = 0;
    for (const QRegularExpressionMatch& match : table.globalMatch(QString::fromUtf8(schema.readAll()))) {
        ++tables;
        QVERIFY2(manual.contains(QStringLiteral(".B %1\n").arg(match.captured(1))), qPrintable(match.captured(1)));
    }
    // At least three tables must be found, so a pattern that matched nothing cannot pass the test.
    QVERIFY(tables >= 3);
    // The page must not say "tres tablas".
    QVERIFY(!manual.contains(QStringLiteral("tres tablas")));
}

// Each row gives the first line of the answer, which comes before the help text.
void tst_commandline::mistakeIsSaidInSpanishBeforeTheHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("first");
    QTest::newRow("unknown") << QStringList{"tarquel", "--bogus"} << "tarquel: opción desconocida: --bogus";
    // Only the first unknown option is named, even when there are more.
    QTest::newRow("first of two") << QStringList{"tarquel", "-x", "--y"} << "tarquel: opción desconocida: -x";
    QTest::newRow("restore without a file") << QStringList{"tarquel", "--restaurar"}
                                            << "Falta el archivo de la copia: tarquel --restaurar ARCHIVO";
}

// An Invalid answer is the message, a blank line, then the same text that helpText() returns.
void tst_commandline::mistakeIsSaidInSpanishBeforeTheHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, first);
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(commandLine.request(), CommandLine::Request::Invalid);
    QCOMPARE(commandLine.answer(), first + QStringLiteral("\n\n") + commandLine.helpText());
}

// The real program is run with no display and with the platform forced to xcb. Exit code 2 and the
// message on standard error then show that the mistake is answered before any window is opened.
// LANG=C.UTF-8 makes the accented output UTF-8, which matches how it is decoded here.
void tst_commandline::programRefusesAMistakeWithoutADisplay()
{
    const QString program = qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/tarquel");
    // Without a built program beside the tests, the case is skipped rather than failed.
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built beside the tests");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--bogus")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 2 is the exit code for a mistake on the command line.
    QCOMPARE(process.exitCode(), 2);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(errors.startsWith(QStringLiteral("tarquel: opción desconocida: --bogus\n")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("Uso: tarquel [opciones]")), qPrintable(errors));
    // The help goes to standard error along with the mistake, so standard output stays empty.
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void tst_commandline::argvIsReadAsLocalText()
{
    // The literal is split in two because a \x escape goes on through every hex digit that
    // follows; "\xb1" followed by "and" would read the "a" as part of the escape.
    const char* argv[] = {"tarquel", "--help", "\xc3\xb1" "and\xc3\xba"};
    // fromArgv decodes each argument as local 8-bit text, so the UTF-8 bytes come out as "ñandú"
    // when the local encoding is UTF-8.
    QCOMPARE(CommandLine::fromArgv(3, argv),
             (QStringList{QStringLiteral("tarquel"), QStringLiteral("--help"), QStringLiteral("ñandú")}));
}

// The tests are run under QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
