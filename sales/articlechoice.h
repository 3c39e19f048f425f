// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QListView;

// Asks which of the articles that share one bar code a scan meant: a short list of their names
// and prices, the first one current. Enter or a double click takes the current one; Esc takes
// none. Such codes come from older installs, before a code could be one article's only.
class ArticleChoice : public QDialog {
    Q_OBJECT
public:
    // `lines` are sale lines as ArticleLookup writes them.
    ArticleChoice(const QString& code, const QList<QStringList>& lines, QWidget* over);

    // Shows the list and waits: the index of the line chosen, or none.
    static std::optional<int> ask(const QString& code, const QList<QStringList>& lines, QWidget* over);

    int chosen() const;

private:
    QListView* list_ = nullptr;
};
