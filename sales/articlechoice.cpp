// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/articlechoice.h"

#include "toolkit/fonts.h"
#include "toolkit/twips.h"

#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// A sale line's cells: id, code, two blanks and the name, quantity, unit price, amount.
constexpr int nameCell = 2;
// nameCell is the cell with two blanks and the name, and priceCell is the unit price. The quantity
// at 3 and the amount at 5 are not shown in the choice.
constexpr int priceCell = 4;

QString shownArticle(const QStringList& line)
{
    // The two leading blanks of the name are trimmed. A line with fewer cells gives empty text
    // where cells are missing. E.g. {"7", "779", "  Pan", "2", "150.00", "300.00"} shows as "Pan
    // $ 150.00".
    return line.value(nameCell).trimmed() + QStringLiteral("   $ ") + line.value(priceCell);
}

} // namespace

ArticleChoice::ArticleChoice(const QString& code, const QList<QStringList>& lines, QWidget* over)
    : QDialog(over)
{
    setObjectName(QStringLiteral("ArticleChoice"));
    setWindowTitle(QStringLiteral("Tarquel"));
    // Only a title hint is asked for, so there is no close button: the dialog ends through Enter,
    // a double click or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* question = new QLabel(QStringLiteral("Hay varios artículos con el código ") + code
                                    + QStringLiteral(". Elija el que lleva el cliente (Enter), o Esc para ninguno:"),
                                this);
    question->setObjectName(QStringLiteral("Pregunta"));
    question->setWordWrap(true);
    question->setFont(Fonts::tahoma(9.75));

    QStringList shown;
    for (const QStringList& line : lines)
        shown << shownArticle(line);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("Lista"));
    list_->setModel(new QStringListModel(shown, list_));
    list_->setFont(Fonts::tahoma(14.25));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row 0 is current from the start, so a bare Enter takes the first article. An empty list has
    // no valid index here, and chosen() falls back to 0.
    list_->setCurrentIndex(list_->model()->index(0, 0));
    list_->setMinimumWidth(Twips::toPixels(6000));
    // Enter on the list and a double click both activate the current article.
    connect(list_, &QListView::activated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(list_);
    list_->setFocus();
}

std::optional<int> ArticleChoice::ask(const QString& code, const QList<QStringList>& lines, QWidget* over)
{
    ArticleChoice choice(code, lines, over);
    if (choice.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only an accepted dialog yields an index. Esc or any other rejection gives none, and the
    // caller then charges no article.
    return choice.chosen();
}

int ArticleChoice::chosen() const
{
    // The row indexes the lines passed to the constructor, in their order. With no current index
    // it is 0.
    return list_->currentIndex().isValid() ? list_->currentIndex().row() : 0;
}
