// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

#include <QTemporaryDir>
#include <QTest>

// The options answered before any window or server exists.
class tst_commandline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void request_data();
    void request();
    void restoreTakesTheFileAfterIt_data();
    void restoreTakesTheFileAfterIt();
    void versionNamesTheProgramAndItsVersion();
    void helpNamesTheOptionsAndTheSettingsFile();
    void argvIsReadAsLocalText();
};

void tst_commandline::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expected");
    const int run = int(CommandLine::Request::Run);
    const int help = int(CommandLine::Request::Help);
    const int version = int(CommandLine::Request::Version);
    QTest::newRow("nothing") << QStringList{"tarquel"} << run;
    QTest::newRow("no program name either") << QStringList{} << run;
    QTest::newRow("--version") << QStringList{"tarquel", "--version"} << version;
    QTest::newRow("-v") << QStringList{"tarquel", "-v"} << version;
    QTest::newRow("--help") << QStringList{"tarquel", "--help"} << help;
    QTest::newRow("-h") << QStringList{"tarquel", "-h"} << help;
    QTest::newRow("after a Qt option") << QStringList{"tarquel", "-platform", "xcb", "--version"} << version;
    QTest::newRow("help wins over version") << QStringList{"tarquel", "--version", "--help"} << help;
    QTest::newRow("help wins, either order") << QStringList{"tarquel", "-h", "-v"} << help;
    // Qt's own options and anything unknown go on to the application.
    QTest::newRow("Qt option") << QStringList{"tarquel", "-platform", "offscreen"} << run;
    QTest::newRow("unknown option") << QStringList{"tarquel", "--verbose"} << run;
    QTest::newRow("near miss") << QStringList{"tarquel", "--versions"} << run;
    QTest::newRow("the program's own name is no option") << QStringList{"--help"} << run;
    QTest::newRow("after --") << QStringList{"tarquel", "--", "--help"} << run;
    const int restore = int(CommandLine::Request::Restore);
    const int invalid = int(CommandLine::Request::Invalid);
    QTest::newRow("--restaurar FILE") << QStringList{"tarquel", "--restaurar", "copia.sql.gz"} << restore;
    QTest::newRow("--restaurar=FILE") << QStringList{"tarquel", "--restaurar=copia.sql.gz"} << restore;
    QTest::newRow("--restaurar without a file") << QStringList{"tarquel", "--restaurar"} << invalid;
    QTest::newRow("--restaurar= without a file") << QStringList{"tarquel", "--restaurar="} << invalid;
    // A request that only prints wins over one that writes.
    QTest::newRow("help wins over a restore") << QStringList{"tarquel", "--restaurar", "c.gz", "-h"} << help;
    QTest::newRow("version wins over a restore") << QStringList{"tarquel", "-v", "--restaurar", "c.gz"} << version;
    QTest::newRow("restore after --") << QStringList{"tarquel", "--", "--restaurar", "c.gz"} << run;
}

void tst_commandline::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expected);
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(int(commandLine.request()), expected);
    QCOMPARE(commandLine.answer().isEmpty(),
             expected == int(CommandLine::Request::Run) || expected == int(CommandLine::Request::Restore));
}

void tst_commandline::restoreTakesTheFileAfterIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("separate") << QStringList{"tarquel", "--restaurar", "/media/USB/tarquel-2024.sql.gz"}
                              << "/media/USB/tarquel-2024.sql.gz";
    QTest::newRow("joined") << QStringList{"tarquel", "--restaurar=copia con blancos.sql.gz"} << "copia con blancos.sql.gz";
    QTest::newRow("a name like an option") << QStringList{"tarquel", "--restaurar", "-v"} << "-v";
    QTest::newRow("after a Qt option") << QStringList{"tarquel", "-platform", "offscreen", "--restaurar", "c.gz"} << "c.gz";
}

void tst_commandline::restoreTakesTheFileAfterIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    const CommandLine commandLine(QStringLiteral("1.0"), arguments);
    QCOMPARE(commandLine.request(), CommandLine::Request::Restore);
    QCOMPARE(commandLine.restoreFile(), file);
}

void tst_commandline::versionNamesTheProgramAndItsVersion()
{
    const CommandLine commandLine(QStringLiteral("2.3.1"), {QStringLiteral("tarquel"), QStringLiteral("--version")});
    QCOMPARE(commandLine.answer(), QStringLiteral("Tarquel 2.3.1 - Sistema de Cuentas Corrientes\n"));
}

void tst_commandline::helpNamesTheOptionsAndTheSettingsFile()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString text = CommandLine(QStringLiteral("1.0"), {QStringLiteral("tarquel"), QStringLiteral("-h")}).answer();
    qputenv("XDG_CONFIG_HOME", saved);

    QVERIFY(text.startsWith(QStringLiteral("Uso: tarquel [opciones]\n")));
    QVERIFY(text.contains(QStringLiteral("Tarquel 1.0")));
    QVERIFY(text.contains(QStringLiteral("-h, --help")));
    QVERIFY(text.contains(QStringLiteral("-v, --version")));
    QVERIFY(text.contains(QStringLiteral("--restaurar ARCHIVO")));
    QVERIFY2(text.contains(QStringLiteral("Configuración: ") + config.path() + QStringLiteral("/tarquel/tarquel.conf\n")),
             qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
}

void tst_commandline::argvIsReadAsLocalText()
{
    const char* argv[] = {"tarquel", "--help", "\xc3\xb1" "and\xc3\xba"};
    QCOMPARE(CommandLine::fromArgv(3, argv),
             (QStringList{QStringLiteral("tarquel"), QStringLiteral("--help"), QStringLiteral("ñandú")}));
}

QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
