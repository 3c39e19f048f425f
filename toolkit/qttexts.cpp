// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool QtTexts::installSpanish(QCoreApplication* application)
{
    // Kept by the application, loaded once however often this is asked.
    if (application->findChild<QTranslator*>(QStringLiteral("qtTexts")))
        return true;
    auto* translator = new QTranslator(application);
    translator->setObjectName(QStringLiteral("qtTexts"));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the widgets' and dialogs' texts.
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
