// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `tarquel --importar-clientes FILE` and `--importar-articulos FILE` run as the program itself,
// from a terminal, against the test database: the preview is printed, nothing is written
// without --si, and everything is written with it.
class tst_importcommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case gets a fresh TestDatabase, so row counts start from only what that case adds.
    void init();
    void cleanup();

    void previewThenConfirm();
    void articlesWithUpdate();
    void unreadableFileFails();

private:
    // The exit code starts at -1 until a finished run fills it in.
    struct Outcome {
        int code = -1;
        QString out;
        QString err;
    };
    // Runs the built program with the XDG directories of the test database, so its settings lead
    // to that database. The platform and display variables are removed, so the import has to work
    // with no display at all. If the program runs longer than 60 seconds, qFatal ends the whole
    // test run.
    Outcome run(const QStringList& arguments);
    // Always writes "lista.csv" in the shared temporary directory, truncating it first, so each
    // call replaces the file the last one wrote. If the file cannot be opened or is written short,
    // the test run stops.
    QString writeFile(const QByteArray& bytes);

    std::unique_ptr<TestDatabase> db;
    // The directory lives as long as the test object, so it is shared by every case.
    QTemporaryDir files;
};

void tst_importcommand::init()
{
    db = std::make_unique<TestDatabase>();
}

void tst_importcommand::cleanup()
{
    db.reset();
}

tst_importcommand::Outcome tst_importcommand::run(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), db->configHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), db->dataHome());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TARQUEL_BINARY_DIR") + QStringLiteral("/tarquel"), arguments);
    if (!program.waitForFinished(60000))
        qFatal("tarquel did not finish");
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

QString tst_importcommand::writeFile(const QByteArray& bytes)
{
    const QString path = files.filePath(QStringLiteral("lista.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_importcommand::previewThenConfirm()
{
    // An existing client with the same name and the same "Alumnos" cargo makes the first file line
    // count as "already present".
    db->addCliente(QStringLiteral("Perez Ana"), QStringLiteral("4001"), QStringLiteral("Alumnos"));
    // The file starts with a UTF-8 BOM and a header, uses CRLF line ends, and its fourth line has
    // no name, which the preview reports.
    const QString path =
        writeFile("\xEF\xBB\xBF" "Apellido y Nombre;Teléfono\r\nPerez Ana;4001\r\nNúñez Ángel;4002\r\n;4003\r\n");

    // Without --si: the preview and the counts, nothing written.
    const Outcome preview = run({QStringLiteral("--importar-clientes"), path, QStringLiteral("--grupo"), QStringLiteral("Alumnos")});
    QVERIFY2(preview.code == 0, qPrintable(preview.err));
    for (const QString& expected : {QStringLiteral("Codificación: UTF-8 con marca (BOM). Separador: punto y coma."),
                                    QStringLiteral("Apellido y Nombre: columna 1 (Apellido y Nombre)"),
                                    QStringLiteral("Cargo: ninguna"), QStringLiteral("línea 3: Núñez Ángel | 4002 |"),
                                    QStringLiteral("Clientes nuevos: 1"),
                                    QStringLiteral("Ya presentes (mismo nombre y cargo, se dejan como están): 1"),
                                    QStringLiteral("línea 4: falta el nombre"), QStringLiteral("repita la orden con --si")})
        QVERIFY2(preview.out.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + preview.out));
    // The preview wrote nothing, so only the client added above exists.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("1"));

    // The same command with --si writes; only Núñez Ángel is new, so one client is imported.
    const Outcome written = run({QStringLiteral("--importar-clientes"), path, QStringLiteral("--grupo"), QStringLiteral("Alumnos"),
                                 QStringLiteral("--si")});
    QVERIFY2(written.code == 0, qPrintable(written.err));
    QVERIFY2(written.out.contains(QStringLiteral("Se importaron 1 clientes.")), qPrintable(written.out));
    // The existing client is left as it was; the new one takes the --grupo value as its cargo.
    QCOMPARE(db->rows(QStringLiteral("SELECT nombre, telefono, cargo FROM clientes ORDER BY id")),
             (QList<QStringList>{{"Perez Ana", "4001", "Alumnos"}, {"Núñez Ángel", "4002", "Alumnos"}}));
}

void tst_importcommand::articlesWithUpdate()
{
    // Existing article 100 costs 12.50. The file uses comma decimals, and code 200 appears on two
    // lines, which is reported.
    db->addArticulo(QStringLiteral("100"), QStringLiteral("Pan"), QStringLiteral("12.50"));
    const QString path = writeFile("100;Pan francés;13,5\n200;Jugo;3,75\n200;Jugo grande;4\n");
    const Outcome written = run({QStringLiteral("--importar-articulos"), path, QStringLiteral("--actualizar"), QStringLiteral("--si")});
    QVERIFY2(written.code == 0, qPrintable(written.err));
    QVERIFY2(written.out.contains(QStringLiteral("el código 200 se repite en el archivo (líneas 2, 3)")), qPrintable(written.out));
    QVERIFY2(written.out.contains(QStringLiteral("Se importaron 1 artículos.")), qPrintable(written.out));
    // With --actualizar, article 100 takes the new name and price 13.50. Code 200 is reported as
    // repeated and the output counts one imported article; the query shows no article 200 in the
    // table.
    QCOMPARE(db->rows(QStringLiteral("SELECT codigo, nombre, CAST(preciovta AS CHAR) FROM articulos ORDER BY id")),
             (QList<QStringList>{{"100", "Pan francés", "13.50"}}));
}

void tst_importcommand::unreadableFileFails()
{
    // A file that cannot be read gives exit code 1 and an error message.
    const Outcome missing = run({QStringLiteral("--importar-clientes"), files.filePath(QStringLiteral("no.csv")),
                                 QStringLiteral("--si")});
    QCOMPARE(missing.code, 1);
    QVERIFY2(missing.err.startsWith(QStringLiteral("No se importó nada: no se pudo leer el archivo")), qPrintable(missing.err));
    // --importar-clientes without a file is a command-line mistake and gives exit code 2.
    const Outcome noFile = run({QStringLiteral("--importar-clientes")});
    QCOMPARE(noFile.code, 2);
    QVERIFY2(noFile.err.contains(QStringLiteral("Falta el archivo")), qPrintable(noFile.err));
    // Neither failed run wrote a client.
    QCOMPARE(db->value(QStringLiteral("SELECT COUNT(*) FROM clientes")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(tst_importcommand)
#include "tst_importcommand.moc"
