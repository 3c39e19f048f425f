// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include "toolkit/screenscale.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace {

const QString wineFonts = QStringLiteral("/usr/share/wine/fonts/");

bool familyAvailable(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

void addWineFont(const QString& file)
{
    if (QFile::exists(wineFonts + file))
        QFontDatabase::addApplicationFont(wineFonts + file);
}

} // namespace

void Fonts::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    if (!familyAvailable(QStringLiteral("Tahoma"))) {
        addWineFont(QStringLiteral("tahoma.ttf"));
        addWineFont(QStringLiteral("tahomabd.ttf"));
    }
    if (!familyAvailable(QStringLiteral("MS Sans Serif")))
        addWineFont(QStringLiteral("ms_sans_serif.ttf"));
    const QStringList fallback{QStringLiteral("DejaVu Sans")};
    for (const QString& family : {QStringLiteral("Verdana"), QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")}) {
        if (!familyAvailable(family))
            QFont::insertSubstitutions(family, fallback);
    }
}

QFont Fonts::named(const QString& family, double points, bool bold)
{
    QFont font = printed(family, points * ScreenScale::factor(), bold);
    if (ScreenScale::isDesignSize())
        return font;
    // A font of fixed sizes only (MS Sans Serif is drawn from its 13-pixel bitmaps) would stay
    // at the design's pixels on a larger screen: Tahoma, its outline cousin, takes its place,
    // as many times larger than what the design drew as everything else.
    const QFontInfo drawn(font);
    if (!QFontDatabase::isScalable(drawn.family(), drawn.styleName())) {
        const int designPixels = QFontInfo(printed(family, points, bold)).pixelSize();
        font = printed(QStringLiteral("Tahoma"), points * ScreenScale::factor(), bold);
        font.setPixelSize(std::max(1, qRound(designPixels * ScreenScale::factor())));
    }
    return font;
}

QFont Fonts::printed(const QString& family, double points, bool bold)
{
    install();
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

qreal Fonts::verdanaBlank(const QFont& font)
{
    // Verdana's blank is 720 of its 2048 units to the em.
    constexpr qreal verdanaBlank = 720.0 / 2048.0;
    return verdanaBlank * QFontInfo(font).pixelSize();
}

QFont Fonts::verdana(double points, bool bold) { return named(QStringLiteral("Verdana"), points, bold); }
QFont Fonts::tahoma(double points, bool bold) { return named(QStringLiteral("Tahoma"), points, bold); }
QFont Fonts::msSansSerif(double points, bool bold) { return named(QStringLiteral("MS Sans Serif"), points, bold); }
