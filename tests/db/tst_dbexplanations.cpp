// SPDX-License-Identifier: GPL-3.0-or-later
// Every database error an operator can meet reaches the screen in Spanish, with its number and
// what to do; the server's English never does.
#include "db/dbexplanations.h"
#include "db/module1.h"
#include "db/sql.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/testdatabase.h"
#include "toolkit/errorreport.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Checks the Spanish text an operator reads for database errors: every table entry, a number with
// no entry, text from a trigger or a constraint, the program's own text, and real errors raised by
// the server. Each case goes through reported, so what is compared is the message box text.
class tst_dbexplanations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void everyEntry_data();
    void everyEntry();
    void unknownNumberIsStillSpanish();
    void triggerWordsAreShown();
    void programOwnTextIsShownAsItIs();
    void fromTheServer_data();
    void fromTheServer();
    void lockWaitEndsSoonAndNamesTheOtherTill();

private:
    // What the operator reads when `failing` throws.
    QString reported(const std::function<void()>& failing);

    std::unique_ptr<TestDatabase> db_;
};

void tst_dbexplanations::init()
{
    db_ = std::make_unique<TestDatabase>();
}

void tst_dbexplanations::cleanup()
{
    db_.reset();
}

// Runs failing under ErrorReport::guard while a MessageRecorder catches the message boxes shown.
// It returns the text of the single box, or an empty string if guard returned true or the number
// of boxes was not exactly one, so a case that throws nothing or shows two boxes fails its
// comparison.
QString tst_dbexplanations::reported(const std::function<void()>& failing)
{
    MessageRecorder boxes;
    if (ErrorReport::guard(failing) || boxes.calls().size() != 1)
        return {};
    return boxes.calls().first().text;
}

// Each row pairs an error number with a server's English text and a piece of the Spanish that must
// appear. The same number recurs with different texts, 2002 and 2026 for instance, so the
// explanation depends on the text as well as the number.
void tst_dbexplanations::everyEntry_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("spanish");  // a piece of what the operator reads

    QTest::newRow("no server") << 2002 << "Can't connect to local server" << "No se pudo conectar";
    QTest::newRow("server refuses over TCP") << 2003 << "Can't connect to server on '10.0.0.1' (111)"
                                             << "rechazó la conexión";
    QTest::newRow("refused while connecting with a timeout") << 2002 << "Can't connect to server on '10.0.0.1' (115)"
                                                             << "rechazó la conexión";
    QTest::newRow("no answer in time") << 2002 << "Can't connect to server on '10.0.0.1' (110)"
                                       << "no respondió a tiempo al conectar";
    QTest::newRow("unknown host") << 2005 << "Unknown server host 'x' (-2)" << "nadie conoce el nombre";
    QTest::newRow("server gone") << 2006 << "Server has gone away" << "Se perdió la conexión";
    QTest::newRow("lost connection") << 2013 << "Lost connection to server during query" << "Se perdió la conexión";
    QTest::newRow("lock wait") << 1205 << "Lock wait timeout exceeded; try restarting transaction"
                               << "otra caja está cobrando a este cliente; intente de nuevo";
    QTest::newRow("deadlock after the retries") << 1213 << "Deadlock found when trying to get lock"
                                                << "No se guardó nada: intente de nuevo";
    QTest::newRow("access denied") << 1045 << "Access denied for user 'caja'@'10.0.0.2'"
                                   << "rechazó el usuario o la contraseña";
    QTest::newRow("database denied") << 1044 << "Access denied for user 'caja' to database 'x'" << "no tiene permiso";
    QTest::newRow("command denied") << 1142 << "UPDATE command denied to user" << "no tiene permiso";
    QTest::newRow("column denied") << 1143 << "SELECT command denied to user for column" << "no tiene permiso";
    QTest::newRow("unknown database") << 1049 << "Unknown database 'tarquel'" << "no existe en el servidor";
    QTest::newRow("missing table") << 1146 << "Table 'tarquel.operaciones' doesn't exist"
                                  << "Falta una tabla en la base de datos: operaciones.";
    QTest::newRow("value too long") << 1406 << "Data too long for column 'nombre' at row 1" << "más largo";
    QTest::newRow("character the table cannot hold") << 1366 << "Incorrect string value: '\\xF0\\x9F\\x98\\x80'"
                                                    << "juego de caracteres";
    QTest::newRow("another authority") << 2026 << "TLS/SSL error: self-signed certificate in certificate chain"
                                       << "no es de la autoridad configurada";
    QTest::newRow("authority unknown") << 2026 << "SSL connection error: certificate verify failed"
                                       << "no es de la autoridad configurada";
    QTest::newRow("another name") << 2026 << "TLS/SSL error: Validation of SSL server certificate failed"
                                  << "no lleva el nombre ni la dirección";
    QTest::newRow("no TLS on the server") << 2026 << "TLS/SSL error: SSL is required, but the server does not support it"
                                          << "no ofrece conexión cifrada";
    QTest::newRow("a stall while TLS is agreed") << 2026 << "TLS/SSL error: Connection timed out (110)"
                                                 << "Se perdió la conexión";
    QTest::newRow("another TLS fault") << 2026 << "TLS/SSL error: No such file or directory"
                                       << "No se pudo establecer la conexión cifrada (TLS)";
    QTest::newRow("password in clear refused")
        << 5010 << "Authentication plugin 'mysql_clear_password' couldn't be found in restricted_auth plugin list."
        << "no la envía sin una conexión cifrada";
    QTest::newRow("server wants TLS") << 4036 << "Connections using insecure transport are prohibited"
                                      << "sólo acepta conexiones cifradas";
    QTest::newRow("server wants TLS (MySQL)") << 3159 << "Connections using insecure transport are prohibited"
                                              << "sólo acepta conexiones cifradas";
    QTest::newRow("too many connections") << 1040 << "Too many connections" << "no acepta más conexiones";
    QTest::newRow("too many for the user") << 1203 << "User already has more than 'max_user_connections'"
                                           << "no acepta más conexiones";
}

void tst_dbexplanations::everyEntry()
{
    QFETCH(int, number);
    QFETCH(QString, english);
    QFETCH(QString, spanish);
    const DbExplanation* entry = DbExplanations::find(number);
    QVERIFY(entry);
    QVERIFY(!entry->what.isEmpty() && !entry->todo.isEmpty());

    const QString said = reported([&] { throw DbError(number, english); });
    QVERIFY2(said.startsWith(u"Error %1\n\n"_s.arg(number)), qPrintable(said));
    QVERIFY2(said.contains(spanish), qPrintable(said));
    QVERIFY2(!said.contains(english), qPrintable(said));
}

// A number with no entry still gets the general Spanish message, and the server's English is
// dropped from it.
void tst_dbexplanations::unknownNumberIsStillSpanish()
{
    const QString said = reported([] { throw DbError(1054, u"Unknown column 'x' in 'field list'"_s); });
    QCOMPARE(said, u"Error 1054\n\nLa base de datos rechazó la operación y no se guardó nada. Anote el número del "
                   "error y avise al técnico."_s);
}

// Here part of the server text is kept: the trigger's own words for 1644 are shown as they are,
// and for 4025 only the rule name, sin_chicle, is taken out of the server text.
void tst_dbexplanations::triggerWordsAreShown()
{
    QCOMPARE(reported([] { throw DbError(1644, u"pago rechazado"_s); }),
             u"Error 1644\n\nLa base de datos rechazó la operación: pago rechazado. No se guardó nada."_s);
    QCOMPARE(reported([] { throw DbError(4025, u"CONSTRAINT `sin_chicle` failed for `t`.`clientesxarticulos`"_s); }),
             u"Error 4025\n\nLa base de datos no aceptó un valor: no cumple la regla sin_chicle. No se guardó nada."_s);
}

// DbError::propio carries text the program wrote itself; it is shown unchanged after the number,
// even though 2002 has a table entry of its own.
void tst_dbexplanations::programOwnTextIsShownAsItIs()
{
    const QString own = u"La base de datos del programa se detuvo y no se pudo iniciar de nuevo."_s;
    QCOMPARE(reported([&] { throw DbError::propio(2002, own); }), u"Error 2002\n\n"_s + own);
}

// Rows may alter the fixture's database, change a setting, or do neither; the program then runs a
// statement, or with none, only opens its connection.
void tst_dbexplanations::fromTheServer_data()
{
    QTest::addColumn<QString>("setUp");  // run on the fixture's connection first; may be empty
    QTest::addColumn<QString>("settingKey");
    QTest::addColumn<QString>("settingValue");
    QTest::addColumn<QString>("statement");  // run by the program; empty: the connection alone
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");

    QTest::newRow("missing table") << "" << "" << "" << "SELECT * FROM articulos_viejos" << "" << 1146;
    // With nombre cut to 5 characters, the 11-character "Garcia, Ana" is too long for the column.
    QTest::newRow("older database's shorter column")
        << "ALTER TABLE clientes MODIFY nombre VARCHAR(5)" << "" << ""
        << "INSERT INTO clientes (nombre, telefono, cargo) VALUES (?, '', '')" << "Garcia, Ana" << 1406;
    // latin1 has no place for the emoji, so the insert fails on that character.
    QTest::newRow("older database's character set")
        << "ALTER TABLE clientes CONVERT TO CHARACTER SET latin1" << "" << ""
        << "INSERT INTO clientes (nombre, telefono, cargo) VALUES (?, '', '')" << u"Ana \U0001F600"_s << 1366;
    QTest::newRow("unknown database") << "" << "database/name" << "no_hay_tal_base" << "" << "" << 1049;
    QTest::newRow("wrong password") << "" << "database/password" << "equivocada" << "" << "" << 1045;
}

void tst_dbexplanations::fromTheServer()
{
    QFETCH(QString, setUp);
    QFETCH(QString, settingKey);
    QFETCH(QString, settingValue);
    QFETCH(QString, statement);
    QFETCH(QString, value);
    QFETCH(int, number);
    if (!setUp.isEmpty())
        db_->exec(setUp);
    if (!settingKey.isEmpty())
        db_->setSetting(settingKey, settingValue);

    // The lambda records the number and rethrows, so the same error also reaches guard and its
    // message box.
    int seen = 0;
    const QString said = reported([&] {
        try {
            // With no statement the case fails while opening, which the bad setting causes.
            if (statement.isEmpty())
                Module1::AbrirConexion();
            else
                Sql::cambio(statement, value.isEmpty() ? QVariantList() : QVariantList{value});
        } catch (const DbError& error) {
            seen = error.number();
            throw;
        }
    });
    QCOMPARE(seen, number);
    const DbExplanation* entry = DbExplanations::find(number);
    // A missing table is named, for the technician.
    const QString what = number == 1146 ? entry->what.chopped(1) + u": articulos_viejos."_s : entry->what;
    QCOMPARE(said, u"Error %1\n\n%2 %3"_s.arg(number).arg(what, entry->todo));
}

// Another connection holds Ana's customer row FOR UPDATE in an open transaction, so the program's
// UPDATE on that row has to wait and then give up.
void tst_dbexplanations::lockWaitEndsSoonAndNamesTheOtherTill()
{
    const int ana = db_->addCliente(u"Garcia, Ana"_s);
    QSqlDatabase other = db_->otherConnection(u"otra"_s);
    QSqlQuery holder(other);
    QVERIFY(holder.exec(u"START TRANSACTION"_s));
    QVERIFY(holder.exec(u"SELECT id FROM clientes WHERE id=%1 FOR UPDATE"_s.arg(ana)));

    // The timer runs around reported alone, so it measures how long the program waited before the
    // error reached the screen.
    QElapsedTimer timer;
    timer.start();
    const QString said =
        reported([&] { Sql::cambio(u"UPDATE clientes SET telefono='1' WHERE id=?"_s, {ana}); });
    // The wait must reach lockWaitSeconds less one second and stay under 30 s; if lockWaitSeconds
    // were 5, anything from 4000 to 29999 ms passes.
    const qint64 waited = timer.elapsed();
    // The lock is let go before the checks so that a failing check does not leave the row held.
    holder.exec(u"ROLLBACK"_s);
    QVERIFY2(said.startsWith(u"Error 1205\n\n"_s) && said.contains(u"otra caja está cobrando a este cliente"_s),
             qPrintable(said));
    // The session's own wait, not the server's 50 s.
    QVERIFY2(waited >= (DbExplanations::lockWaitSeconds - 1) * 1000 && waited < 30000, qPrintable(QString::number(waited)));
}

QTEST_MAIN(tst_dbexplanations)
#include "tst_dbexplanations.moc"
