// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/module1.h"
#include "db/schema.h"
#include "core/settings.h"
#include "shell/inicio.h"
#include "shell/preparecommand.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QScopeGuard>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// A database made by version 1.0 (the tables of its schema, filled with rows, kept as a file),
// opened by this version as the program opens a database at start: it gets every table, column
// and index that a database made now has, loses no row, and its tables keep their columns as
// they were.
class tst_upgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openingA10DatabaseAddsWhatIsNewAndKeepsEveryRow_data();
    void openingA10DatabaseAddsWhatIsNewAndKeepsEveryRow();
    void aTillWithTheReadmeGrantsNamesTheMissingTablesAndTheCommand();
    void everyOldLineGetsItsPriceOnce();

private:
    using Rows = QList<QStringList>;
    // The tables, the columns and the indexes of a database, one line each.
    Rows tables(const QString& database) const;
    Rows columns(const QString& database) const;
    Rows indexes(const QString& database) const;
    // Every row of every table of the test database, by table.
    QMap<QString, Rows> contents() const;
    void loadRelease10();
    // A database as this version makes it on a new install, to compare with.
    void makeFreshDatabase();
    // Opens the test database as the program does at start (the main menu's first load).
    void openAsAtStart(MessageRecorder& boxes);

    std::unique_ptr<TestDatabase> db;
    QString fresh;
};

void tst_upgrade::init()
{
    db = std::make_unique<TestDatabase>(false);
    loadRelease10();
    makeFreshDatabase();
}

void tst_upgrade::cleanup()
{
    db->exec(QStringLiteral("DROP DATABASE IF EXISTS `") + fresh + QStringLiteral("`"));
    db.reset();
}

void tst_upgrade::loadRelease10()
{
    // The test database starts with this version's tables: the 1.0 file puts its own instead.
    for (const QStringList& table : tables(db->name()))
        db->exec(QStringLiteral("DROP TABLE `") + table.first() + QStringLiteral("`"));
    QFile file(qEnvironmentVariable("TARQUEL_SOURCE_DIR") + QStringLiteral("/tests/shell/upgrade/tarquel-1.0.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the 1.0 database file %s", qPrintable(file.fileName()));
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("--")))
            text += line + QLatin1Char('\n');
    }
    // Statements end at a semicolon that ends a line; none of the file's values holds one there.
    for (const QString& statement : text.split(QRegularExpression(QStringLiteral(";\\s*\\n")))) {
        if (!statement.trimmed().isEmpty())
            db->exec(statement);
    }
}

void tst_upgrade::makeFreshDatabase()
{
    fresh = db->name() + QStringLiteral("_nueva");
    const QString connection = QStringLiteral("fresh-") + fresh;
    {
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        server.setUserName(QStringLiteral("root"));
        server.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + TestDatabase::serverSocket());
        if (!server.open())
            qFatal("cannot reach the test server: %s", qPrintable(server.lastError().text()));
        // A new install: the schema at the private server's first start, then the menu's
        // first load.
        Schema::load(server, fresh);
        Schema::prepararBase(server);
        server.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void tst_upgrade::openAsAtStart(MessageRecorder& boxes)
{
    inicio menu;
    QVERIFY2(menu.Form_Load(), boxes.calls().isEmpty() ? "" : qPrintable(boxes.calls().first().text));
    Module1::CerrarConexion();
}

tst_upgrade::Rows tst_upgrade::tables(const QString& database) const
{
    return db->rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=? "
                                   "ORDER BY TABLE_NAME"),
                    {database});
}

tst_upgrade::Rows tst_upgrade::columns(const QString& database) const
{
    return db->rows(QStringLiteral("SELECT TABLE_NAME,ORDINAL_POSITION,COLUMN_NAME,COLUMN_TYPE,IS_NULLABLE,"
                                   "IFNULL(COLUMN_DEFAULT,'(ninguno)'),EXTRA,IFNULL(COLLATION_NAME,'') "
                                   "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=? "
                                   "ORDER BY TABLE_NAME,ORDINAL_POSITION"),
                    {database});
}

tst_upgrade::Rows tst_upgrade::indexes(const QString& database) const
{
    return db->rows(QStringLiteral("SELECT TABLE_NAME,INDEX_NAME,NON_UNIQUE,SEQ_IN_INDEX,COLUMN_NAME,IFNULL(SUB_PART,'') "
                                   "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=? "
                                   "ORDER BY TABLE_NAME,INDEX_NAME,SEQ_IN_INDEX"),
                    {database});
}

QMap<QString, tst_upgrade::Rows> tst_upgrade::contents() const
{
    QMap<QString, Rows> result;
    for (const QStringList& table : tables(db->name())) {
        // Every value as the server writes it: the zero date stays '0000-00-00', decimals keep
        // their places.
        const Rows names = db->rows(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                                   "TABLE_SCHEMA=? AND TABLE_NAME=? ORDER BY ORDINAL_POSITION"),
                                    {db->name(), table.first()});
        QStringList asText;
        for (const QStringList& name : names)
            asText << QStringLiteral("IFNULL(CAST(`%1` AS CHAR),'NULL')").arg(name.first());
        result.insert(table.first(),
                      db->rows(QStringLiteral("SELECT ") + asText.join(QLatin1Char(',')) + QStringLiteral(" FROM `")
                               + table.first() + QStringLiteral("` ORDER BY 1")));
    }
    return result;
}

void tst_upgrade::openingA10DatabaseAddsWhatIsNewAndKeepsEveryRow_data()
{
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("withoutTransactions");
    QTest::addColumn<QString>("notice");
    QTest::newRow("opened once") << 1 << QString() << QString();
    // Every later start finds nothing to add and changes nothing.
    QTest::newRow("opened three times") << 3 << QString() << QString();
    // Older installs held tables as MyISAM: the start says so and upgrades it all the same.
    QTest::newRow("a MyISAM table") << 1 << QStringLiteral("clientesxarticulos")
                                    << QStringLiteral("La tabla clientesxarticulos no admite transacciones");
}

void tst_upgrade::openingA10DatabaseAddsWhatIsNewAndKeepsEveryRow()
{
    QFETCH(int, starts);
    QFETCH(QString, withoutTransactions);
    QFETCH(QString, notice);
    if (!withoutTransactions.isEmpty())
        db->exec(QStringLiteral("ALTER TABLE `") + withoutTransactions + QStringLiteral("` ENGINE=MyISAM"));

    const QMap<QString, Rows> before = contents();
    const Rows columnsBefore = columns(db->name());
    QCOMPARE(before.keys(), QStringList({"articulos", "clientes", "clientesxarticulos", "operaciones"}));
    QCOMPARE(before.value("clientes").size(), 4);
    QCOMPARE(before.value("clientesxarticulos").size(), 6);

    MessageRecorder boxes;
    for (int start = 0; start < starts; ++start)
        openAsAtStart(boxes);

    QStringList shown;
    for (const MsgBoxCall& call : boxes.calls())
        shown << call.text;
    if (notice.isEmpty()) {
        QCOMPARE(shown, QStringList());
    } else {
        QCOMPARE(shown.size(), starts);
        QVERIFY2(shown.first().startsWith(notice), qPrintable(shown.first()));
    }

    // Everything a database made now has.
    QCOMPARE(tables(db->name()), tables(fresh));
    QCOMPARE(columns(db->name()), columns(fresh));
    QCOMPARE(indexes(db->name()), indexes(fresh));

    // Every row of 1.0, as it was.
    const QMap<QString, Rows> after = contents();
    for (auto table = before.cbegin(); table != before.cend(); ++table)
        QCOMPARE(after.value(table.key()), table.value());

    // Additions only: the tables of 1.0 keep exactly their columns, in their places, of their
    // types. None gets a new one either: every version adds their rows by position.
    Rows columnsOf10Tables;
    for (const QStringList& column : columns(db->name())) {
        if (before.contains(column.first()))
            columnsOf10Tables << column;
    }
    QCOMPARE(columnsOf10Tables, columnsBefore);
}

void tst_upgrade::aTillWithTheReadmeGrantsNamesTheMissingTablesAndTheCommand()
{
    // A shared server upgraded under the tills: their user holds exactly the README's grants.
    const QString user = QStringLiteral("caja_%1").arg(QCoreApplication::applicationPid());
    const QString account = QStringLiteral("'%1'@'localhost'").arg(user);
    db->exec(QStringLiteral("DROP USER IF EXISTS ") + account);
    db->exec(QStringLiteral("CREATE USER %1 IDENTIFIED BY 'una-clave-larga'").arg(account));
    db->exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, LOCK TABLES ON `%1`.* TO %2").arg(db->name(), account));
    db->setSetting(QStringLiteral("database/user"), user);
    db->setSetting(QStringLiteral("database/password"), QStringLiteral("una-clave-larga"));
    // The file holds a password: the operator's alone, as the README says.
    QVERIFY(QFile::setPermissions(Settings::filePath(), QFile::ReadOwner | QFile::WriteOwner));
    const auto cleanupUser = qScopeGuard([&] { db->exec(QStringLiteral("DROP USER IF EXISTS ") + account); });

    {
        MessageRecorder boxes;
        inicio menu;
        QVERIFY(!menu.Form_Load());
        Module1::CerrarConexion();
        QCOMPARE(boxes.calls().size(), 1);
        const QString said = boxes.calls().first().text;
        QVERIFY2(said.contains(QStringLiteral("le faltan tablas que necesita esta versión del programa: diario, diarioitems, anulados")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("tarquel --preparar-base")), qPrintable(said));
        // Rights the user holds are never named as the fix.
        QVERIFY2(!said.contains(QStringLiteral("SELECT, INSERT")), qPrintable(said));
    }

    // The technician runs the command once with the administrator's account; the password is
    // asked for and used for that one connection.
    const auto settingsFile = [] {
        QFile file(Settings::filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray settingsBefore = settingsFile();
    QStringList lines;
    QStringList prompts;
    PrepareCommand prepare(
        QStringLiteral("root"), [&lines](const QString& line, bool) { lines.append(line); },
        [&prompts](const QString& prompt) -> std::optional<QString> {
            prompts.append(prompt);
            return QString();
        });
    QCOMPARE(prepare.run(), 0);
    QCOMPARE(prompts.size(), 1);
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("se crearon las tablas")), qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(settingsFile(), settingsBefore);

    // Then the till starts with its own user.
    MessageRecorder boxes;
    openAsAtStart(boxes);
    QCOMPARE(tables(db->name()), tables(fresh));
}

void tst_upgrade::everyOldLineGetsItsPriceOnce()
{
    MessageRecorder boxes;
    openAsAtStart(boxes);
    // Each line of 1.0 keeps the price its article had as the upgrade first ran; line 4 names an
    // article that no longer exists and has none. The row of id 0 says it is done.
    const Rows priced{{u"0"_s, u"0.00"_s},         {u"1"_s, u"350.50"_s}, {u"2"_s, u"420.00"_s},
                      {u"3"_s, u"0.05"_s},         {u"5"_s, u"350.50"_s}, {u"9"_s, u"999999999999.99"_s}};
    const QString kept = u"SELECT id,CAST(preciovta AS CHAR) FROM preciosventa ORDER BY id"_s;
    QCOMPARE(db->rows(kept), priced);

    // The price changes on a till of 1.0, which also stores a sale the way it does, by position
    // and with no price of its own: until a start gives it one, the line reads its article's price.
    db->exec(u"UPDATE articulos SET preciovta=400 WHERE id=1"_s);
    db->exec(u"INSERT INTO clientesxarticulos VALUES (NULL,'3','1',?,'1','0000-00-00')"_s,
             {QDate::currentDate().toString(Qt::ISODate)});
    const QString newLine = db->value(u"SELECT MAX(id) FROM clientesxarticulos"_s);
    QCOMPARE(db->value(u"SELECT COUNT(*) FROM preciosventa WHERE id=?"_s, {newLine}), u"0"_s);

    // The next start prices the new line at the article's price now, and no other line again.
    openAsAtStart(boxes);
    openAsAtStart(boxes);
    QCOMPARE(boxes.calls().size(), 0);
    Rows now = priced;
    now.append(QStringList{newLine, u"400.00"_s});
    QCOMPARE(db->rows(kept), now);
}

QTEST_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
