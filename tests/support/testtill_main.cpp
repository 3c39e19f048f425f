// SPDX-License-Identifier: GPL-3.0-or-later
// A second till on the test database: one payment or one sale through the program's own code,
// on a connection of its own (the settings come from XDG_CONFIG_HOME, as the test set them).
//
//   tarquel_testtill pay <cliente> <monto> <yyyy-mm-dd> [--hold]
//   tarquel_testtill sale <cliente> <yyyy-mm-dd> <articulo>:<cantidad>... [--hold]
//   tarquel_testtill annul <cliente> <yyyy-mm-dd> <item>... [--hold]
//   tarquel_testtill undo <payment entry> <yyyy-mm-dd> [--hold]
//
// --hold: with every change made and COMMIT not yet sent, prints "holding" and waits until
// another connection waits for one of its locks; then commits.
// Prints one line: "vuelto <change>", "cambiada", "guardada", "rechazada" (the sale's customer
// or an article was gone), "anulado", "no impago", "deshecho", "ya deshecho", "items cambiados"
// or "error <number> <text>".
#include "store/anulacion.h"
#include "store/deshacerpago.h"
#include "store/pago.h"
#include "db/class1.h"
#include "db/dberror.h"
#include "db/module1.h"
#include "db/sql.h"
#include "store/salesaver.h"
#include "tests/support/lockwaits.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QTextStream out(stdout);
    const bool hold = args.removeAll(QStringLiteral("--hold")) > 0;
    static const QStringList commands{QStringLiteral("pay"), QStringLiteral("sale"), QStringLiteral("annul"),
                                      QStringLiteral("undo")};
    if (args.size() < 4 || !commands.contains(args[1])) {
        QTextStream(stderr) << "usage: tarquel_testtill pay <cliente> <monto> <dia> | sale <cliente> <dia> <art>:<cant>...\n";
        return 2;
    }
    try {
        Module1::AbrirConexion();
        if (hold) {
            Sql::FaultPoint::set([&out](Sql::FaultPoint::Stage stage, const QString&) {
                if (stage != Sql::FaultPoint::Stage::BeforeCommit)
                    return;
                out << "holding" << Qt::endl;
                if (!LockWaits::waitForWaiter(Module1::conexion().db()))
                    throw DbError(-1, QStringLiteral("no other till came to wait"));
            });
        }
        if (args[1] == QLatin1String("pay")) {
            if (args.size() != 5)
                return 2;
            const Pago::Resultado pago = Pago::registrar(args[2], Money::fromText(args[3]).value_or(Money()),
                                                         QDate::fromString(args[4], Qt::ISODate), Operacion::nuevaClave());
            if (pago.desenlace == Pago::Desenlace::CuentaCambiada)
                out << "cambiada" << Qt::endl;
            else
                out << "vuelto " << pago.vuelto.text() << Qt::endl;
        } else if (args[1] == QLatin1String("annul")) {
            QList<qint64> items;
            for (qsizetype i = 4; i < args.size(); ++i)
                items.append(args[i].toLongLong());
            const Anulacion::Resultado hecho = Anulacion::anular(args[2], items, QStringLiteral("otra caja"),
                                                                 QDate::fromString(args[3], Qt::ISODate),
                                                                 Operacion::nuevaClave());
            out << (hecho.desenlace == Anulacion::Desenlace::NoImpago ? "no impago" : "anulado") << Qt::endl;
        } else if (args[1] == QLatin1String("undo")) {
            const DeshacerPago::Resultado hecho = DeshacerPago::deshacer(
                args[2].toLongLong(), QStringLiteral("otra caja"), QDate::fromString(args[3], Qt::ISODate),
                Operacion::nuevaClave());
            switch (hecho.desenlace) {
            case DeshacerPago::Desenlace::Deshecho:
            case DeshacerPago::Desenlace::DeshechoTrasCorte:
                out << "deshecho" << Qt::endl;
                break;
            case DeshacerPago::Desenlace::YaDeshecho:
                out << "ya deshecho" << Qt::endl;
                break;
            default:
                out << "items cambiados" << Qt::endl;
                break;
            }
        } else {
            QList<SaleLine> lines;
            for (qsizetype i = 4; i < args.size(); ++i) {
                const QStringList parts = args[i].split(QLatin1Char(':'));
                lines.append({parts.value(0), parts.value(1)});
            }
            SaleSaver::save(args[2], lines, QDate::fromString(args[3], Qt::ISODate));
            out << "guardada" << Qt::endl;
        }
    } catch (const DbError& error) {
        out << "error " << error.number() << ' ' << error.text() << Qt::endl;
        return 1;
    } catch (const SaleSaver::Rechazada&) {
        out << "rechazada" << Qt::endl;
        return 1;
    }
    Module1::CerrarConexion();
    return 0;
}
