// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/errorreport.h"

#include "db/dbexplanations.h"
#include "toolkit/msgbox.h"

void ErrorReport::show(int number, const QString& description, QWidget* parent)
{
    // Every report uses the Critical style and the Tarquel title, with a blank line between the
    // number and the description.
    MsgBox::show(QStringLiteral("Error %1\n\n%2").arg(number).arg(description), MsgBox::Critical,
                 QStringLiteral("Tarquel"), parent);
}

void ErrorReport::show(const DbError& error, QWidget* parent)
{
    // The description comes from DbExplanations rather than the error's own text.
    show(error.number(), DbExplanations::forError(error), parent);
}
