// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/sessionid.h"
#include "db/sql.h"
#include "tests/support/testdatabase.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

#include <memory>

// Tests the program's single shared connection holder from Module1 against a TestDatabase fixture
// built fresh for each case. The fixture is made with false, and openAndClose finds the holder
// closed at the start, so each case that needs the program connection opens it with AbrirConexion.
// Statements go through Sql::consulta and Sql::cambio, failures arrive as DbError carrying the
// server's number and text, and results are checked through the fixture's own value, rows and exec
// helpers. Transaccion cases rely on the shared enCurso state, and the SessionId cases use extra
// connections from otherConnection to see which server session gets ended.
class tst_connection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(false); }
    void cleanup() { db.reset(); }

    void openAndClose();
    void oneSharedHolder();
    void secondConectarReplacesTheFirst();
    void badSettingReportsTheServerError_data();
    void badSettingReportsTheServerError();
    void valuesAreStoredAndFoundAsTyped_data();
    void valuesAreStoredAndFoundAsTyped();
    void failedStatementCarriesTheServerError();
    void droppedConnectionIsOpenedAgain();
    void transactionIsAllOrNothing();
    void nestedTransactionIsRefused();
    void datesAreDaysAndZeroDateIsStorable();
    void zeroDateWorksWhateverTheServerDefault();
    void oldSessionIsEndedOnlyWhenItIsTheOneMarked_data();
    void oldSessionIsEndedOnlyWhenItIsTheOneMarked();
    void anotherUsersSessionNeedsConnectionAdmin();

private:
    static QString connectionId();
    std::unique_ptr<TestDatabase> db;
};

// Asks the server for the session number of the program connection through Sql::consulta, so it
// reflects whatever session the holder is on at the time of the call. An empty string means the
// query returned no row; comparing two results tells whether statements stayed on one session or a
// new one was opened.
QString tst_connection::connectionId()
{
    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT CONNECTION_ID() AS n"));
    return query.next() ? query.value(QStringLiteral("n")).toString() : QString();
}

void tst_connection::openAndClose()
{
    QVERIFY(!Module1::conexion().db().isOpen());
    Module1::AbrirConexion();
    QVERIFY(Module1::conexion().db().isOpen());
    // The database opened is the one the fixture created under its own name, not some other
    // configured database.
    QCOMPARE(Module1::conexion().db().databaseName(), db->name());
    Module1::CerrarConexion();
    QVERIFY(!Module1::conexion().db().isOpen());
}

// The reference is taken once, before opening, and keeps seeing every later change, so
// AbrirConexion, the statements and CerrarConexion all change this same object in place.
void tst_connection::oneSharedHolder()
{
    // AbrirConexion, the statements and CerrarConexion all act on the one holder.
    Class1& holder = Module1::conexion();
    QVERIFY(!holder.db().isOpen());
    Module1::AbrirConexion();
    QVERIFY(holder.db().isOpen());
    const QString opened = holder.db().connectionName();
    const QString server = connectionId();
    QVERIFY(!server.isEmpty());
    QCOMPARE(Module1::conexion().db().connectionName(), opened);
    // Two CONNECTION_ID reads in a row give the same number: statements reuse the open session and
    // do not open one of their own.
    QCOMPARE(connectionId(), server);
    Module1::CerrarConexion();
    QVERIFY(!holder.db().isOpen());
    // Closing also leaves Module1::id_seleccionado empty.
    QVERIFY(Module1::id_seleccionado().isEmpty());
}

// Calling Conectar on a holder that is already open must give a new session, drop the old Qt
// connection name and end the old server session.
void tst_connection::secondConectarReplacesTheFirst()
{
    Module1::AbrirConexion();
    const QString firstName = Module1::conexion().db().connectionName();
    const QString firstId = connectionId();
    Module1::conexion().Conectar();
    QVERIFY(Module1::conexion().db().isOpen());
    // The old name no longer registered with QSqlDatabase shows that Conectar removed the old
    // connection and not just closed it.
    QVERIFY(!QSqlDatabase::contains(firstName));
    QVERIFY(connectionId() != firstId);
    // The first session is gone from the server.
    QTRY_COMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"), {firstId}),
                 QStringLiteral("0"));
}

// Each row breaks one setting and gives the error number AbrirConexion must report for it: an
// unknown database name, a socket with no server behind it, or a wrong password.
void tst_connection::badSettingReportsTheServerError_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("unknown database") << "database/name" << "no_such_database" << 1049;
    QTest::newRow("no server on the socket") << "database/socket" << "/nonexistent/mariadb.sock" << 2002;
    QTest::newRow("wrong password") << "database/password" << "not-the-password" << 1045;
}

void tst_connection::badSettingReportsTheServerError()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, number);
    // setSetting stores the bad value before anything opens, so the failure happens inside
    // AbrirConexion.
    db->setSetting(key, value);
    try {
        Module1::AbrirConexion();
        QFAIL("the connection opened with a bad setting");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), number);
        QVERIFY(!error.text().isEmpty());
        // The password is never part of a report.
        QVERIFY(!error.text().contains(QStringLiteral("not-the-password")));
    }
}

// Names with apostrophes, backslashes and accented letters; the second row would delete every
// customer if it were ever spliced into SQL text as a literal instead of bound.
void tst_connection::valuesAreStoredAndFoundAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe and backslash") << "O'Brien \\ Hijos";
    QTest::newRow("quote ends literal") << "a'; DELETE FROM clientes; --";
    QTest::newRow("accents") << "Núñez, José María";
    QTest::newRow("backslash at the end") << "Pérez\\";
}

void tst_connection::valuesAreStoredAndFoundAsTyped()
{
    QFETCH(QString, name);
    Module1::AbrirConexion();
    // A second customer gives the LIKE search something to leave out and gives the final count a
    // row besides the inserted one.
    db->addCliente(QStringLiteral("Otro"));
    Sql::cambio(QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?);"),
                {name, QStringLiteral("555"), QStringLiteral("Docentes")});
    // The fixture reads the name back by a literal phone number, so the stored value is checked
    // apart from the program's own query path.
    QCOMPARE(db->value(QStringLiteral("SELECT nombre FROM clientes WHERE telefono = '555'")), name);

    // The pattern is the first three characters plus %, bound like the name: "O'B%" for the first
    // row, "Pér%" for the last. Exactly one match shows the quote or backslash inside the pattern
    // did not change the statement.
    QSqlQuery found = Sql::consulta(QStringLiteral("SELECT * FROM clientes WHERE nombre  LIKE ? ORDER BY nombre;"),
                                    {QString(name.left(3) + QLatin1Char('%'))});
    QStringList names;
    while (found.next())
        names << found.value(QStringLiteral("nombre")).toString();
    QCOMPARE(names, QStringList{name});
    // A count of 2 means the text of the second row stored as a name and did not run as a DELETE.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("2"));
}

// A query on a table that does not exist raises DbError with the missing-table number and server
// text that names the table, and a later query on the same holder still runs.
void tst_connection::failedStatementCarriesTheServerError()
{
    Module1::AbrirConexion();
    try {
        Sql::consulta(QStringLiteral("SELECT * FROM no_such_table"));
        QFAIL("a bad statement ran");
    } catch (const DbError& error) {
        QCOMPARE(error.number(), 1146);
        QVERIFY(error.text().contains(QStringLiteral("no_such_table")));
    }
    // The connection stays usable.
    QVERIFY(!connectionId().isEmpty());
}

// KILL through the fixture ends the program's session from outside; the next Sql::consulta must
// open a new session and run, not throw.
void tst_connection::droppedConnectionIsOpenedAgain()
{
    Module1::AbrirConexion();
    db->addCliente(QStringLiteral("García"));
    const QString before = connectionId();
    db->exec(QStringLiteral("KILL ") + before);

    QSqlQuery query = Sql::consulta(QStringLiteral("SELECT nombre FROM clientes"));
    QVERIFY(query.next());
    QCOMPARE(query.value(QStringLiteral("nombre")).toString(), QStringLiteral("García"));
    // A different CONNECTION_ID proves a new session was opened rather than the old one surviving.
    QVERIFY(connectionId() != before);

    // A change after the drop is stored as well.
    db->exec(QStringLiteral("KILL ") + connectionId());
    // Sql::cambio recovers the same way: the count of 2, García plus Luna, shows the insert after
    // the second KILL was stored.
    Sql::cambio(QStringLiteral("INSERT INTO clientes VALUES (NULL,?,?,0.00,0.00,?);"),
                {QStringLiteral("Luna"), QString(), QStringLiteral("Otros")});
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("2"));
}

// Opening a Transaccion while one is in progress throws std::logic_error and leaves the outer one
// running; the outer block ends without confirmar, so its article insert is rolled back.
void tst_connection::nestedTransactionIsRefused()
{
    Module1::AbrirConexion();
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);");
    {
        Transaccion outer;
        Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("Alfajor"), QStringLiteral("2.5")});
        // The constructor throws, so the refused object never exists and no destructor of its own
        // runs that could end the outer transaction.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Transaccion());
        QVERIFY(Transaccion::enCurso());
        // Not committed by the refused one: the outer one still rolls back.
    }
    QVERIFY(!Transaccion::enCurso());
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("0"));
    {
        // A new transaction starts normally afterwards and, confirmed, keeps its one row, so the
        // refusal left nothing behind.
        Transaccion next;
        Sql::cambio(insert, {QStringLiteral("2"), QStringLiteral("Jugo"), QStringLiteral("1")});
        next.confirmar();
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("1"));
}

// One failing statement without confirmar undoes the insert before it too, giving 0 rows; two
// inserts with confirmar keep both, giving 2, and no transaction is left in progress.
void tst_connection::transactionIsAllOrNothing()
{
    Module1::AbrirConexion();
    const QString insert = QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?);");
    {
        Transaccion t;
        Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("Alfajor"), QStringLiteral("2.5")});
        // The macro catches the DbError, so the block ends normally and only the destructor, with
        // no confirmar, decides the rollback.
        QVERIFY_THROWS_EXCEPTION(DbError, Sql::cambio(QStringLiteral("INSERT INTO nowhere VALUES (1)")));
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("0"));
    {
        Transaccion t;
        Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("Alfajor"), QStringLiteral("2.5")});
        Sql::cambio(insert, {QStringLiteral("2"), QStringLiteral("Jugo"), QStringLiteral("3")});
        t.confirmar();
    }
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM articulos")), QStringLiteral("2"));
    QVERIFY(!Transaccion::enCurso());
}

// The last column takes the all-zero date as a value; it must store and then be found by equality.
void tst_connection::datesAreDaysAndZeroDateIsStorable()
{
    Module1::AbrirConexion();
    const QString insert = QStringLiteral("INSERT INTO clientesxarticulos VALUES (NULL,?,?,?,?,?);");
    Sql::cambio(insert, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2005-03-07"), QStringLiteral("2"),
                         QStringLiteral("0000-00-00")});
    const QString unpaid = QStringLiteral("SELECT COUNT(*) FROM clientesxarticulos WHERE fechapago = ?");
    QCOMPARE(db->value(unpaid, {QStringLiteral("0000-00-00")}), QStringLiteral("1"));

    // The date given without leading zeros, 2005-3-7, is stored as the day 2005-03-07: the padded
    // search on fechapago and the unpadded search on fecha each find the one row.
    Sql::cambio(QStringLiteral("UPDATE clientesxarticulos SET fechapago=? WHERE id=?;"),
                {QStringLiteral("2005-3-7"), QStringLiteral("1")});
    QCOMPARE(db->value(unpaid, {QStringLiteral("0000-00-00")}), QStringLiteral("0"));
    QSqlQuery paid = Sql::consulta(QStringLiteral("SELECT COUNT(*) AS n FROM clientesxarticulos WHERE fechapago=?"),
                                   {QStringLiteral("2005-03-07")});
    QVERIFY(paid.next());
    QCOMPARE(paid.value(QStringLiteral("n")).toInt(), 1);
    paid = Sql::consulta(QStringLiteral("SELECT COUNT(*) AS n FROM clientesxarticulos WHERE fecha=?"),
                         {QStringLiteral("2005-3-7")});
    QVERIFY(paid.next());
    QCOMPARE(paid.value(QStringLiteral("n")).toInt(), 1);
}

// The global sql_mode is made strict, forbidding zero dates, before the program connects, so the
// zero-date insert works only if the program session sets a mode of its own.
void tst_connection::zeroDateWorksWhateverTheServerDefault()
{
    const QString strict = QStringLiteral("STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,TRADITIONAL");
    const QString before = db->value(QStringLiteral("SELECT @@GLOBAL.sql_mode"));
    db->exec(QStringLiteral("SET GLOBAL sql_mode = ?"), {strict});
    // If opening fails, the global mode is put back before rethrowing, so later cases do not run
    // under the strict mode.
    try {
        Module1::AbrirConexion();
    } catch (...) {
        db->exec(QStringLiteral("SET GLOBAL sql_mode = ?"), {before});
        throw;
    }
    // The session took its mode when it connected, so restoring the global one here does not
    // change what the insert below runs under.
    db->exec(QStringLiteral("SET GLOBAL sql_mode = ?"), {before});
    Sql::cambio(QStringLiteral("INSERT INTO clientesxarticulos VALUES (NULL,?,?,?,?,?);"),
                {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2005-3-7"), QStringLiteral("1"),
                 QStringLiteral("0000-00-00")});
    // CAST AS CHAR shows the stored text: the unpadded date reads back padded and the zero date
    // reads back as it was written.
    QCOMPARE(db->rows(QStringLiteral("SELECT CAST(fecha AS CHAR), CAST(fechapago AS CHAR) FROM clientesxarticulos")),
             (QList<QStringList>{{QStringLiteral("2005-03-07"), QStringLiteral("0000-00-00")}}));
}

// Only the first row has a number and a lock that both belong to a session still present; each
// other row changes one of these, and each expects nothing ended.
void tst_connection::oldSessionIsEndedOnlyWhenItIsTheOneMarked_data()
{
    QTest::addColumn<QString>("number");  // whose session number: marked, other, observer
    QTest::addColumn<QString>("lock");    // whose lock: marked, none
    QTest::addColumn<bool>("markedClosed");
    QTest::addColumn<bool>("ended");
    QTest::newRow("the marked session, still there") << "marked" << "marked" << false << true;
    QTest::newRow("the marked session, closed since") << "marked" << "marked" << true << false;
    // As after a server started again: the number belongs to a session of the new run.
    QTest::newRow("a live number without its lock") << "other" << "none" << false << false;
    QTest::newRow("another session's number with the lock") << "other" << "marked" << false << false;
    QTest::newRow("the session asking") << "observer" << "none" << false << false;
}

void tst_connection::oldSessionIsEndedOnlyWhenItIsTheOneMarked()
{
    QFETCH(QString, number);
    QFETCH(QString, lock);
    QFETCH(bool, markedClosed);
    QFETCH(bool, ended);
    // Returns the session number of the given connection, or 0 if the query fails or gives no row.
    const auto idOf = [](QSqlDatabase connection) {
        QSqlQuery query(connection);
        return query.exec(QStringLiteral("SELECT CONNECTION_ID()")) && query.next() ? query.value(0).toLongLong() : 0;
    };
    const auto alive = [&](qint64 id) {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=?"), {id})
               == QStringLiteral("1");
    };
    QSqlDatabase marked = db->otherConnection(QStringLiteral("marked"));
    QSqlDatabase other = db->otherConnection(QStringLiteral("other"));
    QSqlDatabase observer = db->otherConnection(QStringLiteral("observer"));
    // mark records the marked connection's session number with a lock name, and the number is
    // checked against that connection's own CONNECTION_ID.
    const SessionId mark = SessionId::mark(marked);
    QVERIFY(mark.isValid());
    QCOMPARE(mark.id(), idOf(marked));
    const qint64 markedId = mark.id();
    const qint64 otherId = idOf(other);
    // Closing the marked connection and waiting until the server no longer lists it gives the case
    // of a number whose session is gone.
    if (markedClosed) {
        marked.close();
        QTRY_VERIFY(!alive(markedId));
    }

    // Picks the number under test from the row's first column: the marked one, the other
    // connection's, or the observer's own.
    const qint64 id = number == QStringLiteral("marked") ? markedId : number == QStringLiteral("other") ? otherId : idOf(observer);
    const QString lockName = lock == QStringLiteral("marked") ? mark.lockName()
                                                              : QStringLiteral("tarquel/sesion/nadie");
    // endFrom runs from the observer and returns whether it ended a session; the other and
    // observer sessions are then checked to be alive in each row.
    QCOMPARE(SessionId(id, lockName).endFrom(observer), ended);
    if (ended)
        QTRY_VERIFY(!alive(markedId));
    QVERIFY(alive(otherId));
    QVERIFY(alive(idOf(observer)));
}

// Tills that log in as users of their own end each other's old sessions only with the right the
// README names.
void tst_connection::anotherUsersSessionNeedsConnectionAdmin()
{
    // Each run's two till users carry the last 8 characters of the fixture's database name and get
    // every right on that database only, not CONNECTION ADMIN.
    const QString suffix = db->name().right(8);
    const QString tillA = QStringLiteral("caja_a_") + suffix;
    const QString tillB = QStringLiteral("caja_b_") + suffix;
    const QString password = QStringLiteral("pan,queso");
    for (const QString& user : {tillA, tillB}) {
        db->value(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'").arg(user, password));
        db->value(QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'localhost'").arg(db->name(), user));
    }
    // Builds a QMYSQL connection for a till user over the fixture's socket under a fixed
    // connection name, which removeDatabase drops at the end.
    const auto login = [&](const QString& user, const QString& connection) {
        QSqlDatabase till = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        till.setUserName(user);
        till.setPassword(password);
        till.setDatabaseName(db->name());
        till.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + TestDatabase::serverSocket());
        return till;
    };
    const auto alive = [&](qint64 id) {
        return db->value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID=?"), {id})
               == QStringLiteral("1");
    };
    {
        QSqlDatabase a = login(tillA, QStringLiteral("caja_a"));
        QVERIFY2(a.open(), qPrintable(a.lastError().text()));
        const SessionId old = SessionId::mark(a);
        QVERIFY(old.isValid());

        QSqlDatabase b = login(tillB, QStringLiteral("caja_b"));
        QVERIFY2(b.open(), qPrintable(b.lastError().text()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No se pudo terminar la sesión anterior")));
        // Without CONNECTION ADMIN, till B cannot end till A's marked session: endFrom returns
        // false, a warning is logged, and the session stays.
        QVERIFY(!old.endFrom(b));
        QVERIFY(alive(old.id()));
        // B is closed and opened again after the grant so that the session it uses carries the
        // added right.
        b.close();

        db->value(QStringLiteral("GRANT CONNECTION ADMIN ON *.* TO '%1'@'localhost'").arg(tillB));
        QVERIFY2(b.open(), qPrintable(b.lastError().text()));
        QVERIFY(old.endFrom(b));
        QTRY_VERIFY(!alive(old.id()));
        a.close();
        b.close();
    }
    // Removed only after the block ends, once no QSqlDatabase copies of these connections are left
    // in scope.
    QSqlDatabase::removeDatabase(QStringLiteral("caja_a"));
    QSqlDatabase::removeDatabase(QStringLiteral("caja_b"));
    for (const QString& user : {tillA, tillB})
        db->value(QStringLiteral("DROP USER '%1'@'localhost'").arg(user));
}

QTEST_GUILESS_MAIN(tst_connection)
#include "tst_connection.moc"
