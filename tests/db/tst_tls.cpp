// SPDX-License-Identifier: GPL-3.0-or-later
// An encrypted connection to a server of the test's own, with certificates the test makes with
// openssl: the connection is encrypted, a server whose certificate another authority signed, or
// that names another host, is refused with a Spanish message, and users that require TLS or a
// client certificate get in. Against a host that offers no TLS and asks for the password in
// clear, no client of the program (the program, the restore, the import, the backup script)
// sends the password; a network that stalls during the TLS handshake is told as a lost connection.
#include "db/class1.h"
#include "db/clientoptions.h"
#include "db/dberror.h"
#include "db/dbexplanations.h"
#include "server/localserver.h"
#include "db/module1.h"
#include "core/osaccount.h"
#include "core/settings.h"
#include "db/schema.h"
#include "db/sql.h"
#include "backup/restore.h"
#include "shell/importcommand.h"
#include "tests/support/greetingserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising leaves sin_port at 0, which makes bind choose a free port on the loopback
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads and rewrites length, so it must be a variable that starts at the size of
    // the address.
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // getsockname hands back the port the kernel chose, in network byte order. The socket is
    // closed before returning so that the server can bind the same port.
    return ntohs(address.sin_port);
}

} // namespace

// QTest runs initTestCase once, then each slot below once per data row with cleanup after every
// row, and cleanupTestCase last. The certificates and the server made in initTestCase are shared
// by every test.
class tst_tls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void connects_data();
    void connects();
    void noPasswordBeforeTls_data();
    void noPasswordBeforeTls();
    void aStallDuringTheHandshakeIsALostConnection();

private:
    // Every certificate, key, settings file and copy lives in dir_, which QTemporaryDir removes
    // when the test object is destroyed.
    QString path(const QString& name) const { return dir_.filePath(name); }
    void openssl(const QStringList& arguments);
    // An authority, and a certificate of `name` signed by it.
    void makeAuthority(const QString& name);
    void makeSigned(const QString& name, const QString& authority, const QString& altNames);
    // A port of 0 stands for port_, the test's own server. extra is raw settings text placed after
    // the password line.
    void writeSettings(const QString& user, const QString& password, bool tls, const QString& ca, bool clientCert,
                       const QString& host = u"127.0.0.1"_s, quint16 port = 0, const QString& extra = {});
    // A copy of the database `cifrada`, as the restore takes it.
    QString copyOfTheDatabase();

    QTemporaryDir dir_;
    // The server is held by pointer so that initTestCase can create it once port_ and the
    // certificates exist.
    std::unique_ptr<LocalServer> server_;
    quint16 port_ = 0;
};

// A failed QVERIFY2 returns only from this helper, but the test is still marked failed. The
// message carries the command line and openssl's stderr.
void tst_tls::openssl(const QStringList& arguments)
{
    QProcess process;
    process.start(u"openssl"_s, arguments);
    QVERIFY2(process.waitForFinished(60000) && process.exitCode() == 0,
             qPrintable(arguments.join(u' ') + u": "_s + QString::fromLocal8Bit(process.readAllStandardError())));
}

void tst_tls::makeAuthority(const QString& name)
{
    // The authority is self-signed, has an unencrypted key (-nodes) and is valid for two days.
    // That is enough for one run.
    openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s,
             u"/CN="_s + name, u"-keyout"_s, path(name + u".key"_s), u"-out"_s, path(name + u".pem"_s)});
}

void tst_tls::makeSigned(const QString& name, const QString& authority, const QString& altNames)
{
    // The request carries only a CN. The names that hosts are checked against come from the
    // subjectAltName extension file written next.
    openssl({u"req"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-subj"_s, u"/CN="_s + name, u"-keyout"_s,
             path(name + u".key"_s), u"-out"_s, path(name + u".csr"_s)});
    QFile extensions(path(name + u".ext"_s));
    QVERIFY(extensions.open(QIODevice::WriteOnly));
    extensions.write(("subjectAltName=" + altNames + "\n").toUtf8());
    extensions.close();
    // -CAcreateserial makes the authority's serial file beside its .pem the first time the
    // authority signs a certificate.
    openssl({u"x509"_s, u"-req"_s, u"-days"_s, u"2"_s, u"-in"_s, path(name + u".csr"_s), u"-CA"_s,
             path(authority + u".pem"_s), u"-CAkey"_s, path(authority + u".key"_s), u"-CAcreateserial"_s,
             u"-extfile"_s, extensions.fileName(), u"-out"_s, path(name + u".pem"_s)});
    QFile::setPermissions(path(name + u".key"_s), QFile::ReadOwner | QFile::WriteOwner);
}

void tst_tls::initTestCase()
{
    QVERIFY(dir_.isValid());
    // "otra" signs nothing. It exists only as a wrong authority that a client can be told to
    // trust.
    makeAuthority(u"escuela"_s);
    makeAuthority(u"otra"_s);
    makeSigned(u"servidor"_s, u"escuela"_s, u"IP:127.0.0.1,DNS:localhost"_s);
    // caja1 is the client certificate for the REQUIRE X509 user. The server accepts it because
    // --ssl-ca names escuela.
    makeSigned(u"caja1"_s, u"escuela"_s, u"DNS:caja1"_s);

    // The port must be known before the server options are built, since --port and every settings
    // file use it.
    port_ = freePort();
    server_ = std::make_unique<LocalServer>(path(u"servidor"_s));
    // --skip-networking=0 turns TCP on beside the Unix socket, so the clients under test can reach
    // the server over the network.
    server_->setExtraOptions({u"--skip-networking=0"_s,
                              // 127.0.0.2 reaches the same server by an address its certificate does not name.
                              u"--bind-address=127.0.0.1,127.0.0.2"_s,
                              u"--port=%1"_s.arg(port_), u"--ssl-ca="_s + path(u"escuela.pem"_s),
                              u"--ssl-cert="_s + path(u"servidor.pem"_s), u"--ssl-key="_s + path(u"servidor.key"_s),
                              u"--innodb-buffer-pool-size=32M"_s});
    QVERIFY2(server_->start(), qPrintable(server_->errorMessage()));

    // Setup connects over the Unix socket as the OS account, under its own connection name. That
    // way it needs neither TLS nor the users it is about to create.
    QSqlDatabase admin = QSqlDatabase::addDatabase(u"QMYSQL"_s, u"tls-admin"_s);
    admin.setUserName(OsAccount::name());
    admin.setConnectOptions(u"UNIX_SOCKET="_s + server_->socketPath());
    QVERIFY2(admin.open(), qPrintable(admin.lastError().text()));
    QSqlQuery query(admin);
    // IF NOT EXISTS keeps each statement from failing if a user or the database is already there.
    // caja must use TLS (REQUIRE SSL), and cajax must also present a client certificate (REQUIRE
    // X509).
    for (const QString& statement :
         {u"CREATE DATABASE IF NOT EXISTS cifrada"_s,
          u"CREATE USER IF NOT EXISTS 'caja'@'%' IDENTIFIED BY 'pan,queso' REQUIRE SSL"_s,
          u"CREATE USER IF NOT EXISTS 'cajax'@'%' IDENTIFIED BY 'x' REQUIRE X509"_s,
          u"GRANT SELECT ON cifrada.* TO 'caja'@'%'"_s, u"GRANT SELECT ON cifrada.* TO 'cajax'@'%'"_s})
        QVERIFY2(query.exec(statement), qPrintable(statement + u": "_s + query.lastError().text()));
    Schema::load(admin, u"cifrada"_s);
    admin.close();
    QSqlDatabase::removeDatabase(u"tls-admin"_s);
    // QStandardPaths follows XDG_CONFIG_HOME and XDG_DATA_HOME on Linux, so the configuration and
    // data folders fall inside the temporary dir. writeSettings writes beneath config/tarquel
    // there.
    qputenv("XDG_CONFIG_HOME", path(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", path(u"data"_s).toLocal8Bit());
    QDir().mkpath(path(u"config/tarquel"_s));
}

void tst_tls::cleanupTestCase()
{
    // server_ is null if initTestCase stopped before creating it.
    if (server_)
        server_->stop();
}

void tst_tls::cleanup()
{
    // This runs after every row, so a connection opened in one row does not carry into the next.
    Module1::CerrarConexion();
}

void tst_tls::writeSettings(const QString& user, const QString& password, bool tls, const QString& ca,
                            bool clientCert, const QString& host, quint16 port, const QString& extra)
{
    // Truncate makes each call replace the whole file. Nothing from an earlier row remains.
    QFile conf(path(u"config/tarquel/tarquel.conf"_s));
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With user caja, password pan,queso and port 0, the text reads "user=caja" and
    // "password=pan,queso" with port=port_. The two-argument arg fills %3 and %4 in one pass, so a
    // % in the user name is not filled again.
    QString text = u"[database]\nhost=%1\nport=%2\nname=cifrada\nuser=%3\npassword=%4\n"_s.arg(host).arg(
        port ? port : port_).arg(user, password) + extra;
    if (tls)
        text += u"tls=true\n"_s;
    if (!ca.isEmpty())
        text += u"ca="_s + path(ca + u".pem"_s) + u"\n"_s;
    if (clientCert)
        text += u"cert="_s + path(u"caja1.pem"_s) + u"\nkey="_s + path(u"caja1.key"_s) + u"\n"_s;
    conf.write(text.toUtf8());
    conf.close();
    // The file holds a password, so it is left readable by its owner only.
    conf.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void tst_tls::connects_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<bool>("clientCert");
    QTest::addColumn<QString>("host");
    // The value is compared with DbError::number(); 0 expects an encrypted connection.
    QTest::addColumn<int>("refusedWith");  // 0: it connects, encrypted
    QTest::addColumn<QString>("explained");  // a piece of what the operator reads when refused

    QTest::newRow("TLS with the school's authority")
        << "caja" << "pan,queso" << true << "escuela" << false << "127.0.0.1" << 0 << "";
    // TLS is off here, yet a CA alone is expected to produce an encrypted connection.
    QTest::newRow("an authority alone turns TLS on")
        << "caja" << "pan,queso" << false << "escuela" << false << "127.0.0.1" << 0 << "";
    QTest::newRow("client certificate for REQUIRE X509")
        << "cajax" << "x" << true << "escuela" << true << "127.0.0.1" << 0 << "";
    QTest::newRow("REQUIRE X509 without a certificate")
        << "cajax" << "x" << true << "escuela" << false << "127.0.0.1" << 1045 << "rechazó el usuario o la contraseña";
    QTest::newRow("another authority's server is refused")
        << "caja" << "pan,queso" << true << "otra" << false << "127.0.0.1" << 2026
        << "no es de la autoridad configurada";
    QTest::newRow("a certificate for another name is refused")
        << "caja" << "pan,queso" << true << "escuela" << false << "127.0.0.2" << 2026
        << "no lleva el nombre ni la dirección con que esta caja lo llama";
    // No TLS and no CA: the server itself refuses caja, because caja is required to use SSL.
    QTest::newRow("REQUIRE SSL in clear is refused")
        << "caja" << "pan,queso" << false << "" << false << "127.0.0.1" << 1045 << "rechazó el usuario o la contraseña";
}

void tst_tls::connects()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, tls);
    QFETCH(QString, ca);
    QFETCH(bool, clientCert);
    QFETCH(QString, host);
    QFETCH(int, refusedWith);
    QFETCH(QString, explained);
    writeSettings(user, password, tls, ca, clientCert, host);

    // Each row takes exactly one of two paths. A successful open must mean refusedWith is 0, and
    // an exception must carry that number and an explanation containing the expected text.
    try {
        Module1::AbrirConexion();
        QCOMPARE(refusedWith, 0);
        // Ssl_cipher has a non-empty value only on an encrypted session.
        QSqlQuery query = Sql::consulta(u"SHOW SESSION STATUS LIKE 'Ssl_cipher'"_s);
        QVERIFY(query.next());
        QVERIFY2(!query.value(1).toString().isEmpty(), "the connection is not encrypted");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), refusedWith);
        const QString said = DbExplanations::forError(error);
        QVERIFY2(said.contains(explained), qPrintable(said));
    }

    // The client the backup and the restore run gets the same settings, with the same outcome.
    // (In clear the client offers TLS by itself, so only the rows that ask for TLS are compared.)
    if (!tls && ca.isEmpty())
        return;
    // ClientOptions turns the same settings into mariadb command-line arguments.
    ClientOptions options(Settings::connection(), Settings::privateSocketPath());
    QVERIFY(options.ok());
    QProcess client;
    // -N drops the header, so a success prints one line: "Ssl_cipher", a tab, then the cipher.
    client.start(u"mariadb"_s, options.arguments()
                                   + QStringList{u"-N"_s, u"-e"_s, u"SHOW SESSION STATUS LIKE 'Ssl_cipher'"_s});
    QVERIFY(client.waitForFinished(30000));
    const QString output = QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    // "Ssl_cipher\t" is 11 characters. Anything longer means the cipher value is not empty.
    if (refusedWith == 0)
        QVERIFY2(client.exitCode() == 0 && output.startsWith(u"Ssl_cipher\t"_s) && output.size() > 11,
                 qPrintable(output + QString::fromUtf8(client.readAllStandardError())));
    else
        QVERIFY(client.exitCode() != 0);
}

QString tst_tls::copyOfTheDatabase()
{
    // The dump goes over the Unix socket as the OS account, independent of the TLS settings under
    // test.
    const QString copy = path(u"cifrada.sql.gz"_s);
    QProcess shell;
    // pipefail makes a failed mariadb-dump fail the whole pipe, not just gzip. The values are
    // passed as $1 to $3, with "dump" as $0, so paths never become part of the script text.
    shell.start(u"bash"_s, {u"-o"_s, u"pipefail"_s, u"-c"_s,
                            u"mariadb-dump --no-defaults -u \"$1\" -S \"$2\" --single-transaction --databases cifrada "
                            "| gzip -c > \"$3\""_s,
                            u"dump"_s, OsAccount::name(), server_->socketPath(), copy});
    // An empty string means the dump failed or took longer than 60 seconds.
    return shell.waitForFinished(60000) && shell.exitCode() == 0 ? copy : QString();
}

void tst_tls::noPasswordBeforeTls_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("explained");  // what the program says; empty: the backup script

    QTest::newRow("the program") << "program" << true << "no ofrece conexión cifrada (TLS) y esta caja la exige";
    QTest::newRow("the restore") << "restore" << true << "no ofrece conexión cifrada (TLS) y esta caja la exige";
    QTest::newRow("the import") << "import" << true << "no ofrece conexión cifrada (TLS) y esta caja la exige";
    QTest::newRow("the backup script") << "script" << true << "";
    // Without TLS and without a CA, the program is still expected to keep the password from a
    // server reached over the network.
    QTest::newRow("the program without TLS, over the network")
        << "program" << false << "no la envía sin una conexión cifrada";
}

void tst_tls::noPasswordBeforeTls()
{
    QFETCH(QString, client);
    QFETCH(bool, tls);
    QFETCH(QString, explained);
    // The password is distinctive, so finding it among the bytes the fake server received is
    // unambiguous.
    const QString password = u"una-clave;larga"_s;
    GreetingServer rogue(GreetingServer::Kind::ClearTextOnly);
    // The fake server speaks only in clear. A CA is configured only on the rows that ask for TLS.
    writeSettings(u"caja"_s, password, tls, tls ? u"escuela"_s : QString(), false, u"127.0.0.1"_s, rogue.port());

    QStringList failures;
    // Only failure lines are kept. For the restore and the import they become the text checked
    // against explained.
    const auto report = [&failures](const QString& line, bool failed) {
        if (failed)
            failures.append(line);
    };
    QString said;  // what the program told
    if (client == u"program"_s) {
        try {
            Module1::AbrirConexion();
            QFAIL("the program logged in to a server that offers no TLS");
        } catch (const DbError& error) {
            said = DbExplanations::forError(error);
        }
    } else if (client == u"restore"_s) {
        const QString copy = copyOfTheDatabase();
        QVERIFY(!copy.isEmpty());
        Restore restore(copy, QString(), report, true);
        // The restore and the import are both expected to return 1 and report through report.
        QCOMPARE(restore.run(), 1);
        said = failures.join(u' ');
    } else if (client == u"import"_s) {
        QFile csv(path(u"clientes.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The accented names are written as UTF-8 bytes.
        csv.write("Apellidos;Nombre;Curso\nMu\xc3\xb1oz;Jos\xc3\xa9;3A\n");
        csv.close();
        ImportCommand import(ImportCommand::Kind::Customers, csv.fileName(), true, ImportOptions{}, report);
        QCOMPARE(import.run(), 1);
        said = failures.join(u' ');
    } else {
        // The script runs with HOME and the media roots in a throwaway directory. Only a non-zero
        // exit is checked, since explained is empty for this row.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QDir(home.path()).mkpath(u"media"_s);
        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"TARQUEL_MEDIA_ROOTS"_s, home.path() + u"/media"_s);
        script.setProcessEnvironment(environment);
        script.start(qEnvironmentVariable("TARQUEL_SOURCE_DIR") + u"/scripts/guarda.sh"_s, QStringList());
        QVERIFY(script.waitForFinished(60000));
        QVERIFY(script.exitCode() != 0);
    }

    // The client did reach the host, and did not tell it the password.
    QVERIFY(rogue.connections() > 0);
    // The received bytes are percent-encoded in the failure message, so binary protocol bytes stay
    // printable.
    const QByteArray sent = rogue.received();
    QVERIFY2(!sent.contains(password.toUtf8()), sent.toPercentEncoding().constData());
    // An empty explained is contained in any string, so the script row checks only the password
    // and the connection count.
    QVERIFY2(said.contains(explained), qPrintable(said));
}

void tst_tls::aStallDuringTheHandshakeIsALostConnection()
{
    GreetingServer stalled(GreetingServer::Kind::StallsAfterGreeting);
    // timeout=2 is appended as extra, so the stalled handshake ends after a short wait instead of
    // hanging the test.
    writeSettings(u"caja"_s, u"pan,queso"_s, true, u"escuela"_s, false, u"127.0.0.1"_s, stalled.port(),
                  u"timeout=2\n"_s);
    try {
        Module1::AbrirConexion();
        QFAIL("connected through a stalled network");
    } catch (const DbError& error) {
        const QString said = DbExplanations::forError(error);
        QVERIFY2(said.startsWith(u"Se perdió la conexión con el servidor de la base de datos"_s),
                 qPrintable(QString::number(error.number()) + u" "_s + said));
        // A stall must not be reported as a certificate problem.
        QVERIFY2(!said.contains(u"certificado"_s), qPrintable(said));
    }
    // The client asked for TLS and got no further.
    QVERIFY(stalled.connections() > 0);
    // The settings' password must not have reached the stalled server either.
    QVERIFY(!stalled.received().contains("pan,queso"));
}

// QTEST_MAIN supplies main(): it creates the application object and runs the slots of tst_tls.
QTEST_MAIN(tst_tls)
#include "tst_tls.moc"
