// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/money.h"
#include "core/settings.h"
#include "db/operacion.h"
#include "db/operacionespendientes.h"
#include "store/pago.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Sales and payments whose outcome a till could not learn are looked up at the next start:
// what the message says of a stored key comes from the database, never from the till's file,
// which anyone with the account can edit; a key the database does not know is said not stored,
// the file's words shown as unconfirmed. The file and its folder are the account's alone.
class tst_pendientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aStoredKeyIsToldFromTheDatabase();
    void anUnknownKeyIsToldAsNotStored();
    void theFileAndItsFolderArePrivate();

private:
    // Notes a payment in the file as a till does, then edits it by hand.
    void noteEdited(const QString& clave, const QString& cliente, const QString& detalle);

    std::unique_ptr<TestDatabase> db;
    QString perez;
};

void tst_pendientes::init()
{
    db = std::make_unique<TestDatabase>();
    perez = QString::number(db->addCliente(u"Pérez, Juan"_s));
    const int cafe = db->addArticulo(u"111"_s, u"Café"_s, u"10"_s);
    db->addLinea(perez.toInt(), cafe, u"2026-12-01"_s, u"1"_s);
}

void tst_pendientes::cleanup()
{
    db.reset();
}

void tst_pendientes::noteEdited(const QString& clave, const QString& cliente, const QString& detalle)
{
    OperacionesPendientes::anotar({clave, u"pago"_s, perez, u"Pérez, Juan"_s, u"$ 10"_s,
                                   QDateTime(QDate(2026, 12, 13), QTime(10, 5))});
    QSettings file(OperacionesPendientes::filePath(), QSettings::IniFormat);
    file.beginGroup(clave);
    file.setValue(u"cliente"_s, cliente);
    file.setValue(u"detalle"_s, detalle);
    file.setValue(u"idCliente"_s, u"999"_s);
    file.endGroup();
    file.sync();
}

void tst_pendientes::aStoredKeyIsToldFromTheDatabase()
{
    const QString clave = Operacion::nuevaClave();
    QCOMPARE(Pago::registrar(perez, *Money::fromText(u"10"), QDate(2026, 12, 13), clave).desenlace, Pago::Desenlace::Pagado);
    noteEdited(clave, u"Gómez, Ana"_s, u"$ 999999999.99"_s);

    const QStringList said = OperacionesPendientes::resolver();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(u"El pago de Pérez, Juan del "_s), qPrintable(said.first()));
    QVERIFY2(said.first().endsWith(u" ($ 10): quedó registrado; no lo ingrese de nuevo."_s), qPrintable(said.first()));
    QVERIFY2(!said.first().contains(u"Gómez"_s) && !said.first().contains(u"999"_s), qPrintable(said.first()));
    QVERIFY(OperacionesPendientes::todas().isEmpty());
}

void tst_pendientes::anUnknownKeyIsToldAsNotStored()
{
    noteEdited(Operacion::nuevaClave(), u"Gómez, Ana"_s, u"$ 999999999.99"_s);

    const QStringList said = OperacionesPendientes::resolver();
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first(), u"El pago que esta caja anotó el 13/12/2026 10:05 no quedó registrado; ingréselo de nuevo si "
                           "corresponde. Según el archivo de esta caja (sin confirmar): Gómez, Ana, $ 999999999.99."_s);
    QVERIFY(OperacionesPendientes::todas().isEmpty());
}

void tst_pendientes::theFileAndItsFolderArePrivate()
{
    // A folder made open by someone else, as a configured server's till found it.
    const QString folder = QFileInfo(OperacionesPendientes::filePath()).path();
    QVERIFY(QDir().mkpath(folder));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder, open));
    const auto ownerOnly = [](const QString& path) {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        return !(QFileInfo(path).permissions() & others);
    };

    OperacionesPendientes::anotar({Operacion::nuevaClave(), u"venta"_s, perez, u"Pérez, Juan"_s, u"1 artículos, $ 10"_s,
                                   QDateTime::currentDateTime()});
    QVERIFY(ownerOnly(folder));
    QVERIFY(ownerOnly(OperacionesPendientes::filePath()));

    // Loosened again by hand: the next start closes them.
    QVERIFY(QFile::setPermissions(folder, open));
    QVERIFY(QFile::setPermissions(OperacionesPendientes::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    OperacionesPendientes::resolver();
    QVERIFY(ownerOnly(folder));
}

QTEST_GUILESS_MAIN(tst_pendientes)
#include "tst_pendientes.moc"
