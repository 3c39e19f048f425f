// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: a password is read exactly as written, whatever it holds, and gets the
// till in; a file holding a password or a key that other accounts may read is warned about.
#include "db/class1.h"
#include "db/clientoptions.h"
#include "db/module1.h"
#include "core/settings.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlField>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class tst_settingsfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void passwordAsWritten_data();
    void passwordAsWritten();
    void exposedSecrets_data();
    void exposedSecrets();

private:
    QString confPath() const { return db_->configHome() + u"/tarquel/tarquel.conf"_s; }
    // Appends raw lines to the settings file the fixture wrote.
    void appendLines(const QString& lines);

    std::unique_ptr<TestDatabase> db_;
};

void tst_settingsfile::init()
{
    db_ = std::make_unique<TestDatabase>(false);
}

void tst_settingsfile::cleanup()
{
    Module1::CerrarConexion();
    db_.reset();
}

void tst_settingsfile::appendLines(const QString& lines)
{
    QFile conf(confPath());
    QVERIFY(conf.open(QIODevice::Append));
    conf.write(lines.toUtf8());
}

void tst_settingsfile::passwordAsWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("password");

    QTest::newRow("comma") << "password=pan,queso" << "pan,queso";
    QTest::newRow("semicolon") << "password=pan;queso" << "pan;queso";
    QTest::newRow("double quotes") << "password=\"pan queso\"" << "\"pan queso\"";
    QTest::newRow("single quote") << "password=it's" << "it's";
    QTest::newRow("blanks at both ends") << "password= pan queso " << " pan queso ";
    QTest::newRow("backslash and equals") << "password=a\\nb=c\\" << "a\\nb=c\\";
    QTest::newRow("hash and accents") << "password=#ñandú" << "#ñandú";
    QTest::newRow("Windows line end") << "password=pan,queso\r" << "pan,queso";
}

void tst_settingsfile::passwordAsWritten()
{
    QFETCH(QString, line);
    QFETCH(QString, password);
    const QString user = u"caja_%1"_s.arg(QTest::currentDataTag()).replace(u' ', u'_');
    db_->setSetting(u"database/user"_s, user);
    // The fixture's file ends in the [database] section.
    appendLines(line + u"\n"_s);
    QCOMPARE(Settings::connection().password, password);

    // The server takes it: the till gets in with it, and so does the client the restore runs.
    QSqlField literal(u"p"_s, QMetaType(QMetaType::QString));
    literal.setValue(password);
    QSqlDatabase other = db_->otherConnection(u"admin"_s);
    const QString quoted = other.driver()->formatValue(literal);
    db_->exec(u"CREATE OR REPLACE USER '%1'@'localhost' IDENTIFIED BY %2"_s.arg(user, quoted));
    db_->exec(u"GRANT SELECT ON `%1`.* TO '%2'@'localhost'"_s.arg(db_->name(), user));
    Module1::AbrirConexion();
    QSqlQuery who = Sql::consulta(u"SELECT CURRENT_USER()"_s);
    QVERIFY(who.next());
    QCOMPARE(who.value(0).toString(), user + u"@localhost"_s);

    ClientOptions options(Settings::connection(), Settings::privateSocketPath());
    QVERIFY(options.ok());
    QProcess client;
    client.start(u"mariadb"_s, options.arguments() + QStringList{u"-N"_s, u"-e"_s, u"SELECT CURRENT_USER()"_s});
    QVERIFY(client.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()).trimmed(), user + u"@localhost"_s);
    db_->exec(u"DROP USER '%1'@'localhost'"_s.arg(user));
}

void tst_settingsfile::exposedSecrets_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("mode");  // of the settings file, octal
    QTest::addColumn<QStringList>("named");  // the files the warnings name

    const QString conf = u"tarquel.conf"_s;
    QTest::newRow("password, 0600") << "password=secreto" << 0600 << QStringList();
    QTest::newRow("password, 0644") << "password=secreto" << 0644 << QStringList{conf};
    QTest::newRow("password, 0640") << "password=secreto" << 0640 << QStringList{conf};
    QTest::newRow("no password, 0644") << "user=caja" << 0644 << QStringList();
    QTest::newRow("empty password, 0644") << "password=" << 0644 << QStringList();
    QTest::newRow("key readable by others") << "key=%KEY%" << 0600 << QStringList{u"caja.key"_s};
}

void tst_settingsfile::exposedSecrets()
{
    QFETCH(QString, lines);
    QFETCH(int, mode);
    QFETCH(QStringList, named);
    const QString key = db_->configHome() + u"/caja.key"_s;
    QFile keyFile(key);
    QVERIFY(keyFile.open(QIODevice::WriteOnly));
    keyFile.write("-----BEGIN PRIVATE KEY-----\n");
    keyFile.close();
    keyFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    appendLines(QString(lines).replace(u"%KEY%"_s, key) + u"\n"_s);
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (mode & 040)
        permissions |= QFile::ReadGroup;
    if (mode & 04)
        permissions |= QFile::ReadOther;
    QVERIFY(QFile::setPermissions(confPath(), permissions));

    const QStringList warnings = Settings::exposedSecrets();
    QCOMPARE(warnings.size(), named.size());
    for (qsizetype i = 0; i < named.size(); ++i) {
        QVERIFY2(warnings[i].contains(named[i]) && warnings[i].contains(u"otras cuentas de esta computadora pueden "
                                                                           "leerlo"_s)
                     && warnings[i].contains(u"chmod 600"_s),
                 qPrintable(warnings[i]));
    }
}

QTEST_MAIN(tst_settingsfile)
#include "tst_settingsfile.moc"
