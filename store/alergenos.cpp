// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/alergenos.h"

#include <array>

namespace {

// One entry of the list: key is the stored name, read as Latin-1 text, and name is the shown name
// in UTF-16.
struct Alergeno {
    const char* key;
    const char16_t* name;
};

// The order is the stored one: a new allergen would go at the end.
constexpr std::array<Alergeno, Alergenos::count> list{{
    {"gluten", u"Gluten"},
    {"crustaceos", u"Crustáceos"},
    {"huevos", u"Huevos"},
    {"pescado", u"Pescado"},
    {"cacahuetes", u"Cacahuetes"},
    {"soja", u"Soja"},
    {"leche", u"Leche"},
    {"frutoscascara", u"Frutos de cáscara"},
    {"apio", u"Apio"},
    {"mostaza", u"Mostaza"},
    {"sesamo", u"Sésamo"},
    {"sulfitos", u"Sulfitos"},
    {"altramuces", u"Altramuces"},
    {"moluscos", u"Moluscos"},
}};

} // namespace

QString Alergenos::key(int index)
{
    // at() checks the index, so one outside 0 to count-1 throws std::out_of_range instead of
    // reading past the list.
    return QString::fromLatin1(list.at(index).key);
}

QString Alergenos::name(int index)
{
    return QString::fromUtf16(list.at(index).name);
}

QString Alergenos::toText(Set set)
{
    QStringList keys;
    // Walks the bits in list order, so the text comes out in that order whatever order the set was
    // built in; bits from count upward are ignored.
    for (int i = 0; i < count; ++i) {
        if (set & bit(i))
            keys << key(i);
    }
    return keys.join(QLatin1Char(','));
}

Alergenos::Set Alergenos::fromText(const QString& text)
{
    Set set = 0;
    // Empty pieces are skipped and each piece is trimmed, so "gluten, ,soja " gives gluten and
    // soja; matching is exact and case-sensitive, and a repeated word sets the same bit again.
    for (const QString& word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString wanted = word.trimmed();
        for (int i = 0; i < count; ++i) {
            if (wanted == QLatin1String(list.at(i).key))
                set |= bit(i);
        }
    }
    return set;
}

QString Alergenos::names(Set set)
{
    QStringList shown;
    for (int i = 0; i < count; ++i) {
        if (set & bit(i))
            shown << name(i);
    }
    return shown.join(QStringLiteral(", "));
}
