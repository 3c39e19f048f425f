// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a printed PDF back with poppler's pdftotext: the text as laid out, and every word with
// its page and position in points (from the top left of the page).

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

struct PdfWord {
    int page = 0;  // from 1
    double x = 0;  // left edge of the word's first glyph cell
    double y = 0;  // top of the word's box
    double xMax = 0;
    double yMax = 0;
    QString text;
};

class PdfReadback {
public:
    // False when pdftotext failed or the file does not exist.
    bool load(const QString& pdfFile)
    {
        if (!QFile::exists(pdfFile))
            return false;
        const std::optional<QString> layout = run({QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
        const std::optional<QString> boxes = run({QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
        if (!layout || !boxes)
            return false;
        layout_ = *layout;
        parseBoxes(*boxes);
        return true;
    }

    const QString& layout() const { return layout_; }
    const QList<PdfWord>& words() const { return words_; }
    int pages() const { return pages_; }

    // The lines of the layout text with their blanks run together, empty lines left out.
    QStringList textLines() const
    {
        QStringList lines;
        for (const QString& line : layout_.split(QLatin1Char('\n'))) {
            const QString text = line.simplified();
            if (!text.isEmpty())
                lines.append(text);
        }
        return lines;
    }

    // Every occurrence of a phrase: its words in a row on one line, from the left edge of the
    // first to the right edge of the last.
    QList<PdfWord> findAll(const QString& phrase) const
    {
        const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<PdfWord> found;
        for (qsizetype i = 0; i + parts.size() <= words_.size(); ++i) {
            bool match = true;
            for (qsizetype k = 0; k < parts.size() && match; ++k) {
                const PdfWord& word = words_[i + k];
                match = word.text == parts[k] && word.page == words_[i].page
                        && std::abs(word.y - words_[i].y) < 1.0;
            }
            if (match) {
                PdfWord whole = words_[i];
                whole.xMax = words_[i + parts.size() - 1].xMax;
                whole.text = parts.join(QLatin1Char(' '));
                found.append(whole);
            }
        }
        return found;
    }

    // The only occurrence of a phrase; a word with an empty text when there is none or several.
    PdfWord find(const QString& phrase) const
    {
        const QList<PdfWord> found = findAll(phrase);
        return found.size() == 1 ? found.first() : PdfWord{};
    }

    // The occurrence of a phrase on the line at the height y.
    PdfWord findOnLine(const QString& phrase, double y) const
    {
        for (const PdfWord& word : findAll(phrase)) {
            if (std::abs(word.y - y) < 1.0)
                return word;
        }
        return {};
    }

private:
    static std::optional<QString> run(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QString unescape(QString text)
    {
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return text;
    }

    void parseBoxes(const QString& html)
    {
        static const QRegularExpression tag(QStringLiteral(
            "<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
        words_.clear();
        pages_ = 0;
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).startsWith(QLatin1String("<page"))) {
                ++pages_;
                continue;
            }
            words_.append({pages_, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble(), unescape(m.captured(5))});
        }
        // Reading order: page by page, line by line from the top, left to right.
        std::stable_sort(words_.begin(), words_.end(), [](const PdfWord& a, const PdfWord& b) {
            if (a.page != b.page)
                return a.page < b.page;
            if (a.y != b.y)
                return a.y < b.y;
            return a.x < b.x;
        });
    }

    QString layout_;
    QList<PdfWord> words_;
    int pages_ = 0;
};
