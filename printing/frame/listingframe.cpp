// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/listingframe.h"

ListingFrame::ListingFrame(const QString& title, const QList<PrintItem>& headings)
    : ListingFrame(title, headings, Layout{})
{
}

ListingFrame::ListingFrame(const QString& title, const QList<PrintItem>& headings, const Layout& layout)
    : title_(title), headings_(headings), layout_(layout)
{
}

void ListingFrame::addRow(const QList<PrintItem>& items)
{
    rows_.append(items);
}

void ListingFrame::setTotal(const QString& amountText)
{
    total_ = amountText;
}

PrintDocument ListingFrame::document() const
{
    // Nothing else is set on the printer: each job sets its font afresh and the printer keeps
    // its own paper and resolution.
    PrintDocument job;
    job.setName(title_);
    job.setFontName(QStringLiteral("VERDANA"));
    job.setFontSize(titlePoints);
    job.printEmptyLine();
    job.printLine({{titleColumn, title_}});
    job.setFontSize(layout_.bodyPoints);
    job.printEmptyLine(3);
    job.printLine(headings_);
    job.printEmptyLine();
    for (const QList<PrintItem>& row : rows_)
        job.printLine(row);
    job.printEmptyLine();
    job.setFontSize(titlePoints);
    if (total_)
        job.printLine({{layout_.totalColumn, QStringLiteral("Total: $ ") + *total_, true}});
    job.setFontSize(layout_.bodyPoints);
    return job;
}
