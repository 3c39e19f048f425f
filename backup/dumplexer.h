// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One piece of a dump statement as the server would read it.
struct DumpToken {
    enum class Kind {
        Word,    // a keyword or a bare name: letters, digits, _ and $
        Name,    // a `quoted` name, held without its quotes (`` read as one `)
        Text,    // a 'quoted' text, held exactly as written, quotes and escapes included
        Number,  // digits, a point, an exponent or 0x... as written
        Symbol,  // one character of punctuation: ( ) , = @ - + . and the like
    };
    Kind kind;
    QByteArray text;

    bool isWord(const char* upper) const;
    bool isSymbol(char c) const { return kind == Kind::Symbol && text.size() == 1 && text.at(0) == c; }
};

// A statement of a dump: its tokens, without comments, and the line it starts on.
struct DumpStatement {
    qint64 line = 0;
    QList<DumpToken> tokens;
};

// Splits the text of a dump into statements the way the server reads SQL, one line at a time:
// quoted texts and names (with their escapes) are taken whole, comments (--, #, /* */) are
// dropped, and a versioned comment (/*!40101 ... */, /*M!100616 ... */) is read for what it
// holds, as part of its statement; one the server never runs (version 999999) is a comment.
// Nothing outside SQL gets through: a backslash outside a text (a client command such as \!),
// a double-quoted text, a ';' inside a versioned comment or a byte that is no SQL stops the
// reading with the line it was found on. A long INSERT (a million rows on one line) is handed on
// in parts between its rows, each a whole INSERT of the same table with the same head, so
// that no more than a part is ever held, checked or sent at once.
class DumpLexer {
public:
    using Sink = std::function<void(const DumpStatement&)>;

    explicit DumpLexer(Sink sink);

    // One line, without its line break.
    void line(QByteArrayView text);

    // The tokens after which a long INSERT is handed on, at the end of a row.
    static constexpr qsizetype partTokens = 60000;
    // The end of the dump: a statement left without its ';' is a fault.
    void finish();

    // Empty while the text read so far is SQL; otherwise why not, with the line.
    QString problem() const { return problem_; }

private:
    enum class State { Normal, Text, Name, Comment };

    void fail(const QString& why);
    void add(DumpToken::Kind kind, QByteArray text);
    // Hands on the rows of a long INSERT read so far, keeping its head for the rest.
    bool handOnPart();
    void endStatement();

    Sink sink_;
    State state_ = State::Normal;
    bool inVersioned_ = false;
    qint64 lineNumber_ = 0;
    DumpStatement current_;
    int depth_ = 0;                 // parentheses open in the statement
    qsizetype valuesAt_ = -1;       // where an INSERT's VALUES stands: its head ends there
    QByteArray pending_;
    QString problem_;
};
