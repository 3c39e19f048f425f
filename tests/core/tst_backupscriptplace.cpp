// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Where the program looks for the backup script: beside itself in a build folder,
// in <prefix>/libexec/tarquel when installed, and wherever the settings file says.
class tst_backupscriptplace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { qputenv("XDG_CONFIG_HOME", savedConfigHome); }
    void defaultPlace_data();
    void defaultPlace();
    void settingsFileWins();

private:
    void touch(const QString& relativePath);

    // A fresh prefix for every case, so no file lingers from the row before.
    std::unique_ptr<QTemporaryDir> prefix;
    QByteArray savedConfigHome;
};

void tst_backupscriptplace::init()
{
    prefix = std::make_unique<QTemporaryDir>();
    QVERIFY(prefix->isValid());
    QVERIFY(QDir(prefix->path()).mkpath(QStringLiteral("bin")));
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QString(prefix->path() + QStringLiteral("/config")).toUtf8());
}

void tst_backupscriptplace::touch(const QString& relativePath)
{
    const QString path = prefix->path() + QLatin1Char('/') + relativePath;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void tst_backupscriptplace::defaultPlace_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build folder") << QStringList{"bin/guarda.sh"} << "bin/guarda.sh";
    QTest::newRow("installed") << QStringList{"libexec/tarquel/guarda.sh"} << "libexec/tarquel/guarda.sh";
    QTest::newRow("beside wins") << QStringList{"bin/guarda.sh", "libexec/tarquel/guarda.sh"} << "bin/guarda.sh";
    // Missing everywhere: the installed place, so the operator's report names where it belongs.
    QTest::newRow("missing") << QStringList{} << "libexec/tarquel/guarda.sh";
}

void tst_backupscriptplace::defaultPlace()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    for (const QString& file : present)
        touch(file);
    QCOMPARE(Settings::defaultBackupScript(prefix->path() + QStringLiteral("/bin")),
             prefix->path() + QLatin1Char('/') + expected);
}

void tst_backupscriptplace::settingsFileWins()
{
    QCOMPARE(Settings::backupScript(), Settings::defaultBackupScript(QCoreApplication::applicationDirPath()));
    {
        QSettings file(Settings::filePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("backup/script"), QStringLiteral("/opt/escuela/respaldo.sh"));
    }
    QCOMPARE(Settings::backupScript(), QStringLiteral("/opt/escuela/respaldo.sh"));
}

QTEST_GUILESS_MAIN(tst_backupscriptplace)
#include "tst_backupscriptplace.moc"
