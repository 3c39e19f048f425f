// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/printdocument.h"

void PrintDocument::setFontName(const QString& family)
{
    // Each step fills only the fields its kind uses; the others keep their defaults.
    operations_.append({Step::FontName, family, 0, {}});
}

void PrintDocument::setFontSize(double points)
{
    operations_.append({Step::FontSize, {}, points, {}});
}

void PrintDocument::printLine(const QList<PrintItem>& items)
{
    operations_.append({Step::Line, {}, 0, items});
}

void PrintDocument::printEmptyLine(int count)
{
    // A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i)
        operations_.append({Step::EmptyLine, {}, 0, {}});
}
