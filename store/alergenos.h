// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The fourteen allergens a food business must declare, as a fixed list: each has a stored name
// (ASCII, never changed) and the name the screens show. A set of them is a mask of bits in the
// list's order; stored, it is the stored names joined by commas, in that order.
class Alergenos {
public:
    using Set = std::uint16_t;

    static constexpr int count = 14;

    // The stored name and the shown name of the allergen at a place of the list.
    static QString key(int index);
    static QString name(int index);

    static constexpr Set bit(int index) { return static_cast<Set>(1u << index); }

    // The set as stored; "" for none.
    static QString toText(Set set);
    // The stored text as a set; names the list does not hold are left out.
    static Set fromText(const QString& text);

    // The shown names of the set, in the list's order, joined by ", "; "" for none.
    static QString names(Set set);
};
