// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetricsF>
#include <QList>
#include <QString>

// Fits one printed item between its column and the right margin. Text that would run past the
// margin continues on the next line at the same column, broken between words. A word too wide
// for the room from its column is never lost: an amount or a date stays whole and ends at the
// right margin; any other word is broken between its letters. Widths are measured with the
// fonts that draw the text, so letters the main font lacks count at the width they print.
class LineFitter {
public:
    struct Piece {
        bool newLine = false;  // starts on the line below the one before
        double x = 0;
        QString text;
    };

    LineFitter(const QFontMetricsF& metrics, double rightEdge);

    // The pieces of a text whose column starts at `start`, on a line printed up to `current`.
    // A line already past the column sends the whole item to the next line.
    QList<Piece> place(const QString& text, double start, double current) const;
    // Where the line ends after the last piece.
    double end(const Piece& last) const { return last.x + metrics_.horizontalAdvance(last.text); }

    // An item that ends within this distance of the next column (or the margin) still fits: a
    // fraction of a device pixel.
    static constexpr double tolerance = 0.5;

private:
    bool fits(double x, const QString& text) const;
    // The longest run of whole letters from the start of the word that fits in the room.
    qsizetype fittingLetters(const QString& word, double room) const;

    QFontMetricsF metrics_;
    double right_;
};
