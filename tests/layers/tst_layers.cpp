// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/layerincludes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The program's layers, lowest first: a folder includes its own headers and those of the
// layers below, never one above nor a folder beside it. The build gives each layer's library an
// include path holding its own folder alone; this reads the includes themselves, so that a
// relative path or a new folder cannot get round it either.
class tst_layers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProgramsIncludesStayInTheirLayers();
    void everyFolderOfTheProgramHasALayer();
    void includesThatReachUpAreFound_data();
    void includesThatReachUpAreFound();

private:
    static QList<QStringList> programLayers();
    static QString sourceDir();
};

// Folders in one inner list share a layer yet stay beside each other: sales may not include
// accounts, and server may not include store. A folder may include its own headers and those of
// any folder in an earlier list.
QList<QStringList> tst_layers::programLayers()
{
    return {
        {QStringLiteral("core")},
        {QStringLiteral("db")},
        {QStringLiteral("server"), QStringLiteral("store")},
        {QStringLiteral("backup"), QStringLiteral("exchange")},
        {QStringLiteral("toolkit")},
        {QStringLiteral("printing/frame")},
        {QStringLiteral("printing")},
        {QStringLiteral("catalogue"), QStringLiteral("sales"), QStringLiteral("accounts"), QStringLiteral("reports")},
        {QStringLiteral("shell")},
    };
}

QString tst_layers::sourceDir()
{
    return qEnvironmentVariable("TARQUEL_SOURCE_DIR");
}

void tst_layers::theProgramsIncludesStayInTheirLayers()
{
    // The source folder comes from TARQUEL_SOURCE_DIR; when it is unset, the path becomes
    // "/shell/main.cpp" and this fails, rather than passing over a tree with no files.
    QVERIFY(QFileInfo::exists(sourceDir() + QStringLiteral("/shell/main.cpp")));
    // Each include that breaks the rule comes back as "file: header", both relative to the source
    // folder, so an empty list is the pass.
    const QStringList found = LayerIncludes(sourceDir(), programLayers()).reachingUp();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void tst_layers::everyFolderOfTheProgramHasALayer()
{
    const QStringList found = LayerIncludes(sourceDir(), programLayers()).foldersWithoutLayer();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void tst_layers::includesThatReachUpAreFound_data()
{
    QTest::addColumn<QString>("file");
    // The header is the path, relative to the tree's root, that the include names once resolved;
    // it is empty for a system header, which names no file in the tree.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("reachesUp");

    QTest::newRow("a layer below") << "shell/menu.cpp" << "#include \"core/money.h\"" << "core/money.h" << false;
    QTest::newRow("its own folder") << "sales/sale.cpp" << "#include \"sales/till.h\"" << "sales/till.h" << false;
    // A bare name is resolved from the including file's folder, so "till.h" in sales/sale.cpp is
    // sales/till.h, its own folder.
    QTest::newRow("its own folder, bare") << "sales/sale.cpp" << "#include \"till.h\"" << "sales/till.h" << false;
    // printing/frame is a layer of its own below printing, so a listing may use the frame but not
    // the reverse.
    QTest::newRow("the print frame from a listing") << "printing/list.cpp" << "#include \"printing/frame/page.h\""
                                                   << "printing/frame/page.h" << false;
    QTest::newRow("a system header") << "core/money.cpp" << "#include <QString>" << "" << false;
    // Only a live directive counts: this names shell from core, the top from the bottom, yet is
    // not reported.
    QTest::newRow("a commented include") << "core/money.cpp" << "// #include \"shell/menu.h\"" << "shell/menu.h" << false;
    QTest::newRow("a layer above") << "core/money.cpp" << "#include \"toolkit/grid.h\"" << "toolkit/grid.h" << true;
    QTest::newRow("the top from the bottom") << "core/money.h" << "#include \"shell/menu.h\"" << "shell/menu.h" << true;
    QTest::newRow("a folder beside") << "sales/sale.cpp" << "#include \"accounts/account.h\"" << "accounts/account.h"
                                     << true;
    QTest::newRow("the books from the list files") << "exchange/import.cpp" << "#include \"store/pago.h\""
                                                  << "store/pago.h" << false;
    QTest::newRow("the books from the private server") << "server/start.cpp" << "#include \"store/pago.h\""
                                                      << "store/pago.h" << true;
    QTest::newRow("the connection from the money rules") << "core/money.cpp" << "#include \"db/sql.h\""
                                                        << "db/sql.h" << true;
    // Spaces after the hash and a "../" path are still read, and the header is reported in its
    // resolved form, shell/menu.h.
    QTest::newRow("up by a relative path") << "toolkit/grid.cpp" << "#  include \"../shell/menu.h\"" << "shell/menu.h"
                                           << true;
    QTest::newRow("a listing from the print frame") << "printing/frame/page.cpp" << "#include \"printing/list.h\""
                                                   << "printing/list.h" << true;
    // A folder missing from programLayers counts as reaching up, whatever the layer of the file
    // that includes it.
    QTest::newRow("a folder with no layer") << "sales/sale.cpp" << "#include \"extra/thing.h\"" << "extra/thing.h"
                                           << true;
}

void tst_layers::includesThatReachUpAreFound()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(QString, header);
    QFETCH(bool, reachesUp);

    // A small tree of the program's shape: the including file, and the header where it is named.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const auto write = [&](const QString& path, const QByteArray& text) {
        // Parent folders are made first, so nested paths such as printing/frame/page.cpp can be
        // written.
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(path).path()));
        QFile out(root.filePath(path));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    for (const QStringList& layer : programLayers()) {
        for (const QString& folder : layer)
            write(folder + QStringLiteral("/placeholder.h"), "#pragma once\n");
    }
    // Writing the header makes the include resolve to a real file, even in a folder with no layer
    // like extra.
    if (!header.isEmpty())
        write(header, "#pragma once\n");
    write(file, "#pragma once\n\n" + line.toUtf8() + "\n");

    QList<QStringList> layers = programLayers();
    const QStringList found = LayerIncludes(root.path(), layers).reachingUp();
    // For example, the relative-path row expects exactly "toolkit/grid.cpp: shell/menu.h", and the
    // other rows expect no finding, or exactly one.
    const QStringList expected = reachesUp ? QStringList{file + QStringLiteral(": ") + header} : QStringList{};
    QCOMPARE(found, expected);
}

// The checks read files only, so no GUI application is made.
QTEST_GUILESS_MAIN(tst_layers)
#include "tst_layers.moc"
