// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/allergenchecks.h"

#include "toolkit/fonts.h"
#include "toolkit/form.h"

#include <QListWidget>

QListWidget* AllergenChecks::add(Form& screen, const QString& name, int left, int top, int width, int height)
{
    auto* list = screen.add<QListWidget>(name, left, top, width, height);
    list->setFont(Fonts::tahoma(8.25));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // A name too long for the list is read whole in its tip; the list scrolls up and down only.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One row per allergen, in index order, so row i stands for Alergenos::bit(i); checked and
    // show both depend on that order.
    for (int i = 0; i < Alergenos::count; ++i) {
        auto* item = new QListWidgetItem(Alergenos::name(i), list);
        // The row is checkable but not selectable: a click toggles the box without moving any
        // selection.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(Alergenos::name(i));
    }
    return list;
}

Alergenos::Set AllergenChecks::checked(const QListWidget* list)
{
    Alergenos::Set set = 0;
    // The loop stops at the smaller of the allergen count and the list's row count, so a short
    // list never reads a missing row.
    for (int i = 0; i < Alergenos::count && i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            set |= Alergenos::bit(i);
    }
    return set;
}

void AllergenChecks::show(QListWidget* list, Alergenos::Set set)
{
    // Every row is set from its own bit, so a set of 0 unchecks them all.
    for (int i = 0; i < Alergenos::count && i < list->count(); ++i)
        list->item(i)->setCheckState(set & Alergenos::bit(i) ? Qt::Checked : Qt::Unchecked);
}
