// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "db/dberror.h"

#include <QList>
#include <QString>
#include <QStringList>

// One database error as the operator is told of it: what happened, in plain Spanish, and what
// to do about it. The error's number goes with it in the report, for the technician.
struct DbExplanation {
    QList<int> numbers;
    QString what;
    QString todo;
    // Words of the client's or server's text that tell this case from others of the same
    // number (a timeout from a refusal, a wrong name from a wrong authority); empty: any text.
    QStringList hints;
};

// The one table of Spanish explanations of the database errors an operator can meet. No
// server or client text in English reaches the screen: an error not in the table gets a
// general explanation, and its own words go to the program's error output only.
class DbExplanations {
public:
    static const QList<DbExplanation>& all();

    // The number's entry for any text; nullptr when there is none.
    static const DbExplanation* find(int number);
    // The entry for the number whose hints the text holds, else the number's entry without
    // hints; nullptr when there is none.
    static const DbExplanation* find(int number, const QString& text);

    // What the operator reads for the error: the program's own text as it is, else the table's
    // explanation and what to do.
    static QString forError(const DbError& error);

    // Lock waits end after this many seconds (a session setting), well before the server's 50.
    static constexpr int lockWaitSeconds = 10;
};
