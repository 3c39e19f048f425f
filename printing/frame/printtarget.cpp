// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/printtarget.h"

namespace {

// One setting shared by every job in the process; an empty string means the default printer, which
// is also where it starts.
QString& targetFile()
{
    static QString file;
    return file;
}

} // namespace

void PrintTarget::printToPdf(const QString& file)
{
    targetFile() = file;
}

void PrintTarget::printToDefaultPrinter()
{
    targetFile().clear();
}

QString PrintTarget::pdfFile()
{
    return targetFile();
}
