// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pictures.h"

#include "toolkit/resources.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <algorithm>

namespace {

// The hand's design size and its hot spot, the tip of the raised finger.
constexpr int handSide = 32;
constexpr QPoint handHotSpot{12, 1};

QString cacheKey(const QString& path, double scale, qreal ratio)
{
    return path + QLatin1Char('|') + QString::number(scale, 'g', 12) + QLatin1Char('|') + QString::number(ratio, 'g', 12);
}

QPixmap render(const QString& path, double scale, qreal devicePixelRatio)
{
    if (scale == 1.0 && devicePixelRatio == 1.0)
        return QPixmap(path);
    const QImage design(path);
    if (design.isNull())
        return {};
    const QSize wanted(qRound(design.width() * scale * devicePixelRatio),
                       qRound(design.height() * scale * devicePixelRatio));
    const QString large = Pictures::largeVersion(path);
    const QImage source = large.isEmpty() ? design : QImage(large);
    QPixmap picture = QPixmap::fromImage(source.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace

QString Pictures::largeVersion(const QString& path)
{
    const QFileInfo info(path);
    const QString large = info.path() + QStringLiteral("/large/") + info.fileName();
    Resources::load();
    return QFile::exists(large) ? large : QString();
}

QPixmap Pictures::scaled(const QString& path, double scale, qreal devicePixelRatio)
{
    Resources::load();
    // A screen's pictures are decoded and sized once: opening a screen again finds them ready
    // (decoding a background took about a fifth of the time a screen needs to appear).
    static QHash<QString, QPixmap> made;
    const QString key = cacheKey(path, scale, devicePixelRatio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    QPixmap picture = render(path, scale, devicePixelRatio);
    if (!picture.isNull())
        made.insert(key, picture);
    return picture;
}

QCursor Pictures::handCursor(double scale, qreal devicePixelRatio)
{
    Resources::load();
    const QPixmap design(QStringLiteral(":/pictures/hand.png"));
    // Pixel art: each of its pixels becomes a square of the screen's, the same whole number of
    // them for every pixel, so the outline stays hard and even.
    const int block = std::max(1, qRound(scale * devicePixelRatio));
    if (block == 1)
        return QCursor(design, handHotSpot.x(), handHotSpot.y());
    QPixmap hand = design.scaled(handSide * block, handSide * block, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    hand.setDevicePixelRatio(devicePixelRatio);
    // The hot spot is given in the pixels the window is laid out in.
    return QCursor(hand, qRound(handHotSpot.x() * block / devicePixelRatio),
                   qRound(handHotSpot.y() * block / devicePixelRatio));
}
