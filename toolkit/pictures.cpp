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

QString cacheKey(const QString& path, QSize size, qreal ratio)
{
    return QStringLiteral("%1|%2x%3|%4").arg(path).arg(size.width()).arg(size.height()).arg(ratio);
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
    if (scale == 1.0 && devicePixelRatio == 1.0)
        return QPixmap(path);

    const QImage design(path);
    if (design.isNull())
        return {};
    const QSize wanted(qRound(design.width() * scale * devicePixelRatio),
                       qRound(design.height() * scale * devicePixelRatio));
    // A screen's pictures are made once: opening a screen again finds them ready.
    static QHash<QString, QPixmap> made;
    const QString key = cacheKey(path, wanted, devicePixelRatio);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;

    const QString large = largeVersion(path);
    const QImage source = large.isEmpty() ? design : QImage(large);
    QPixmap picture = QPixmap::fromImage(source.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(devicePixelRatio);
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
