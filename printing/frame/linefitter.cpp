// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/frame/linefitter.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// A word printed as an amount or a date: digits with their signs and separators.
bool isAmountOrDate(const QString& word)
{
    static const QString signs = QStringLiteral(".,-+/:$%");
    bool digit = false;
    for (const QChar c : word) {
        if (c.isDigit())
            digit = true;
        else if (!signs.contains(c))
            return false;
    }
    return digit;
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == QLatin1Char(' '))
        --length;
    return text.left(length);
}

// A word with the blanks in front of it.
struct Word {
    QString blanks;
    QString text;
};

QList<Word> words(const QString& text, QString& trailingBlanks)
{
    QList<Word> found;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto notBlank = [](QChar c) { return c != QLatin1Char(' '); };
        const qsizetype wordStart = std::find_if(text.cbegin() + i, text.cend(), notBlank) - text.cbegin();
        if (wordStart == text.size()) {
            trailingBlanks = text.mid(i);
            break;
        }
        const qsizetype wordEnd = std::find(text.cbegin() + wordStart, text.cend(), QLatin1Char(' ')) - text.cbegin();
        found.append({text.mid(i, wordStart - i), text.mid(wordStart, wordEnd - wordStart)});
        i = wordEnd;
    }
    return found;
}

} // namespace

LineFitter::LineFitter(const QFontMetricsF& metrics, double rightEdge) : metrics_(metrics), right_(rightEdge) {}

bool LineFitter::fits(double x, const QString& text) const
{
    return x + metrics_.horizontalAdvance(withoutTrailingBlanks(text)) <= right_ + tolerance;
}

qsizetype LineFitter::fittingLetters(const QString& word, double room) const
{
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
    qsizetype fitting = 0;
    for (qsizetype next = letters.toNextBoundary(); next > 0; next = letters.toNextBoundary()) {
        if (metrics_.horizontalAdvance(word.left(next)) > room + tolerance)
            break;
        fitting = next;
    }
    // At least one letter a line, however narrow the room.
    if (fitting == 0) {
        letters.toStart();
        fitting = std::max<qsizetype>(letters.toNextBoundary(), 1);
    }
    return fitting;
}

QList<LineFitter::Piece> LineFitter::place(const QString& text, double start, double current) const
{
    QList<Piece> pieces;
    const bool pastColumn = current > start + tolerance;
    // The right end of what the line holds so far; nothing on a line this item begins.
    double occupied = pastColumn ? 0 : current;
    Piece piece{pastColumn, start, {}};

    auto nextLine = [&] {
        if (!piece.text.isEmpty())
            pieces.append(piece);
        piece = Piece{true, start, {}};
        occupied = 0;
    };

    QString trailingBlanks;
    const QList<Word> all = words(text, trailingBlanks);
    for (const Word& word : all) {
        // Blanks between words stay on the line; a continued line starts with the word itself.
        const bool continued = !pieces.isEmpty() && piece.text.isEmpty();
        const QString candidate = piece.text + (continued ? QString() : word.blanks) + word.text;
        if (fits(piece.x, candidate)) {
            piece.text = candidate;
            continue;
        }
        if (!piece.text.isEmpty())
            nextLine();
        if (fits(start, word.text)) {
            piece.text = word.text;
            continue;
        }
        // Wider than the room from the column.
        const double width = metrics_.horizontalAdvance(word.text);
        if (isAmountOrDate(word.text) && width <= right_ + tolerance) {
            const double x = std::max(0.0, right_ - width);
            if (occupied > x + tolerance)
                nextLine();
            piece.x = x;
            piece.text = word.text;
            nextLine();
            continue;
        }
        QString rest = word.text;
        for (;;) {
            const qsizetype count = fittingLetters(rest, right_ - start);
            piece.text = rest.left(count);
            rest.remove(0, count);
            if (rest.isEmpty())
                break;
            nextLine();
        }
    }
    if (!piece.text.isEmpty() || pieces.isEmpty())
        pieces.append(piece);
    if (all.isEmpty())
        pieces.last().text = text;  // blanks only, or nothing: the position still moves on
    else
        pieces.last().text += trailingBlanks;
    return pieces;
}
