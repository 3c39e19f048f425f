// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/dumplexer.h"

namespace {

// Only a letter, '_' or '$' starts a word; a leading digit sends the token to the number branch in
// line(), so "1abc" becomes one Number token, not a Word.
bool isWordStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordPart(char c)
{
    return isWordStart(c) || isDigit(c);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Punctuation a dump of rows and tables is written with; anything else outside a text or a
// name is no part of one.
bool isSymbol(char c)
{
    // '-' and '+' are single symbols here, so a negative value reaches the token list as '-'
    // followed by a Number.
    return QByteArrayView("(),=@-+.:*").contains(c);
}

} // namespace

bool DumpToken::isWord(const char* upper) const
{
    // Only bare words match, case-insensitively: "values" matches VALUES, but the quoted name
    // `VALUES` never does.
    return kind == Kind::Word && text.compare(QByteArrayView(upper), Qt::CaseInsensitive) == 0;
}

DumpLexer::DumpLexer(Sink sink) : sink_(std::move(sink))
{
}

void DumpLexer::fail(const QString& why)
{
    // Only the first problem is kept, and it carries the number of the line being read when it was
    // found.
    if (problem_.isEmpty())
        problem_ = QStringLiteral("línea %1: %2").arg(lineNumber_).arg(why);
}

void DumpLexer::add(DumpToken::Kind kind, QByteArray text)
{
    // A statement's line is the line of its first token, not of any comment before it.
    if (current_.tokens.isEmpty())
        current_.line = lineNumber_;
    // When handOnPart() sends off the rows so far, this ',' is dropped: the kept head ends at
    // VALUES, so the next '(' opens the first row of a new part.
    if (kind == DumpToken::Kind::Symbol && depth_ == 0 && text == "," && handOnPart())
        return;
    current_.tokens.append(DumpToken{kind, std::move(text)});
    const DumpToken& added = current_.tokens.constLast();
    // VALUES is recorded once, at depth 0, and only in a statement whose first word is INSERT. For
    // INSERT INTO t VALUES the tokens are INSERT, INTO, t, VALUES, so valuesAt_ is 3.
    if (added.isSymbol('('))
        ++depth_;
    else if (added.isSymbol(')'))
        --depth_;
    else if (depth_ == 0 && valuesAt_ < 0 && added.isWord("VALUES") && current_.tokens.constFirst().isWord("INSERT"))
        valuesAt_ = current_.tokens.size() - 1;
}

// Between two rows of an INSERT (a ',' outside any parenthesis after VALUES) the rows so far
// make a whole statement: INSERT INTO t VALUES (a),(b) reads as INSERT INTO t VALUES (a) and
// INSERT INTO t VALUES (b). Each part is checked by itself, so whatever follows a row is
// refused in its part as it would be in the whole.
bool DumpLexer::handOnPart()
{
    if (valuesAt_ < 0 || inVersioned_ || current_.tokens.size() < partTokens)
        return false;
    // The head is tokens 0 to valuesAt_, e.g. the 4 tokens of INSERT INTO t VALUES. depth_ and
    // valuesAt_ stay valid because the head keeps VALUES at the same index.
    const QList<DumpToken> head = current_.tokens.mid(0, valuesAt_ + 1);
    const qint64 line = current_.line;
    sink_(current_);
    current_.tokens = head;
    current_.line = line;
    return true;
}

void DumpLexer::endStatement()
{
    // An empty statement, as in ";;", is not handed on.
    if (!current_.tokens.isEmpty())
        sink_(current_);
    current_.tokens.clear();
    depth_ = 0;
    valuesAt_ = -1;
}

void DumpLexer::line(QByteArrayView text)
{
    ++lineNumber_;
    // Once a problem is found, later lines are still counted but not read.
    if (!problem_.isEmpty())
        return;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A text or a name may run over a line break: it goes on where the last line left it.
    if (state_ == State::Text || state_ == State::Name)
        pending_ += '\n';
    while (i < n && problem_.isEmpty()) {
        const char c = text.at(i);
        switch (state_) {
        case State::Text:
            // A backslash takes the next byte with it, so \' never closes the text. A backslash at
            // the end of a line is kept alone, and the text goes on into the next line.
            if (c == '\\' && i + 1 < n) {
                pending_.append(text.sliced(i, 2));
                i += 2;
            } else if (c == '\'' && i + 1 < n && text.at(i + 1) == '\'') {
                pending_ += "''";
                i += 2;
            } else {
                pending_ += c;
                ++i;
                if (c == '\'') {
                    add(DumpToken::Kind::Text, pending_);
                    pending_.clear();
                    state_ = State::Normal;
                }
            }
            continue;
        case State::Name:
            // A doubled backtick inside a name is held as one backtick.
            if (c == '`' && i + 1 < n && text.at(i + 1) == '`') {
                pending_ += '`';
                i += 2;
            } else if (c == '`') {
                add(DumpToken::Kind::Name, pending_);
                pending_.clear();
                state_ = State::Normal;
                ++i;
            } else {
                pending_ += c;
                ++i;
            }
            continue;
        case State::Comment: {
            const qsizetype end = text.indexOf("*/", i);
            if (end < 0)
                return;
            i = end + 2;
            state_ = State::Normal;
            continue;
        }
        case State::Normal:
            break;
        }

        if (isBlank(c)) {
            ++i;
        } else if (c == '\'') {
            pending_ = "'";
            state_ = State::Text;
            ++i;
        } else if (c == '`') {
            pending_.clear();
            state_ = State::Name;
            ++i;
        } else if (c == '#' || (c == '-' && i + 1 < n && text.at(i + 1) == '-' && (i + 2 == n || isBlank(text.at(i + 2))))) {
            if (inVersioned_)
                return fail(QStringLiteral("un comentario dentro de un comentario con versión"));
            return;
        } else if (c == '/' && i + 1 < n && text.at(i + 1) == '*') {
            if (inVersioned_)
                return fail(QStringLiteral("un comentario dentro de un comentario con versión"));
            qsizetype at = i + 2;
            const bool mariadbOnly = at < n && text.at(at) == 'M' && at + 1 < n && text.at(at + 1) == '!';
            if (mariadbOnly)
                ++at;
            if (at < n && text.at(at) == '!') {
                ++at;
                const qsizetype digits = at;
                while (at < n && isDigit(text.at(at)))
                    ++at;
                // No server runs what a comment marked for version 999999 holds (the dump's
                // note that asks the client for its sandbox mode): it is a comment.
                if (text.sliced(digits, at - digits) == "999999") {
                    state_ = State::Comment;
                    i = at;
                    continue;
                }
                inVersioned_ = true;
                i = at;
            } else {
                state_ = State::Comment;
                i += 2;
            }
        } else if (c == '*' && i + 1 < n && text.at(i + 1) == '/') {
            if (!inVersioned_)
                return fail(QStringLiteral("un fin de comentario sin comienzo"));
            inVersioned_ = false;
            i += 2;
        } else if (c == ';') {
            if (inVersioned_)
                return fail(QStringLiteral("un ';' dentro de un comentario con versión"));
            endStatement();
            ++i;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text.at(i + 1)))) {
            const qsizetype start = i;
            while (i < n) {
                const char d = text.at(i);
                const bool exponentSign = (d == '+' || d == '-') && (text.at(i - 1) == 'e' || text.at(i - 1) == 'E')
                                          && !text.sliced(start, i - start).startsWith("0x");
                if (!(isWordPart(d) || d == '.' || exponentSign))
                    break;
                ++i;
            }
            add(DumpToken::Kind::Number, text.sliced(start, i - start).toByteArray());
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordPart(text.at(i)))
                ++i;
            add(DumpToken::Kind::Word, text.sliced(start, i - start).toByteArray());
        } else if (isSymbol(c)) {
            add(DumpToken::Kind::Symbol, QByteArray(1, c));
            ++i;
        } else if (c == '\\') {
            return fail(QStringLiteral("una orden del cliente (\\) fuera de un texto"));
        } else if (c == '"') {
            return fail(QStringLiteral("un texto entre comillas dobles"));
        } else {
            // Any other byte stops the reading and is shown in hexadecimal.
            return fail(QStringLiteral("un carácter que no es de SQL (%1)").arg(QString::fromLatin1(QByteArray(1, c).toHex())));
        }
    }
}

void DumpLexer::finish()
{
    if (!problem_.isEmpty())
        return;
    // The checks run in order: an open text or name first, then an open comment, then a statement
    // left without its ';'. That last statement is never handed on.
    if (state_ == State::Text || state_ == State::Name)
        return fail(QStringLiteral("un texto sin cerrar"));
    if (state_ == State::Comment || inVersioned_)
        return fail(QStringLiteral("un comentario sin cerrar"));
    if (!current_.tokens.isEmpty())
        return fail(QStringLiteral("una orden sin su ';' final"));
}
