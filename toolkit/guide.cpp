// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/guide.h"

#include "toolkit/guidewindow.h"
#include "toolkit/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QStringList>

// Tries the installed layout before the build folder's and takes the first that exists; cleanPath
// folds the ".." away, so the returned path names the folder directly.
QString Guide::path(const QString& programDir)
{
    const QStringList candidates{programDir + QStringLiteral("/../share/tarquel/guia/index.html"),
                                 programDir + QStringLiteral("/guia/index.html")};
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString Guide::pageOf(const QString& indexPage, const QString& screen)
{
    // An empty index means no guide was found, and then no page is looked up.
    if (indexPage.isEmpty())
        return {};
    const QString own = QFileInfo(indexPage).absolutePath() + QLatin1Char('/') + screen + QStringLiteral(".html");
    // An empty screen name would look for a bare ".html", so it falls back to the index too; with
    // screen "ventas", "ventas.html" beside the index is used only if that file exists.
    return !screen.isEmpty() && QFileInfo::exists(own) ? own : indexPage;
}

bool Guide::show(QWidget* over, const QString& screen)
{
    const QString index = path(QCoreApplication::applicationDirPath());
    if (index.isEmpty()) {
        MsgBox::show(QStringLiteral("No se encuentra la guía del programa. Llame al técnico."), MsgBox::OkOnly, {},
                     over);
        return false;
    }
    GuideWindow::showAt(over, index, pageOf(index, screen));
    return true;
}

void Guide::attach(QWidget* window, const QString& screen)
{
    // The shortcut is a child of the window and the lambda uses the window as its context, so
    // neither outlives it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(help, &QShortcut::activated, window, [window, screen] { show(window, screen); });
}
