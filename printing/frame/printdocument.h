// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One text of a printed line and the character column it starts at (1 is the left margin).
struct PrintItem {
    int column = 1;
    QString text;
    // Kept on one line: where it does not fit after its column it moves left to end at the
    // right margin (a total and its amount read together).
    bool whole = false;
};

// A print job written down step by step before anything reaches the printer: font changes,
// lines of items at character columns, and empty lines, in the order they are printed.
// Building the whole job first means a failure while gathering its contents prints nothing.
class PrintDocument {
public:
    enum class Step { FontName, FontSize, Line, EmptyLine };

    struct Operation {
        Step step;
        QString fontName;
        double points = 0;
        QList<PrintItem> items;
    };

    // The job's name in the printer's queue.
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    void setFontName(const QString& family);
    void setFontSize(double points);
    void printLine(const QList<PrintItem>& items);
    void printEmptyLine(int count = 1);

    const QList<Operation>& operations() const { return operations_; }

private:
    QString name_;
    QList<Operation> operations_;
};
