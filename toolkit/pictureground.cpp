// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pictureground.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// The picture's strip followed by itself mirrored: one period of the ground beyond an edge.
// `first` is the strip's offset in the picture; `across` is true for the left and right edges.
QImage period(const QImage& picture, int first, int strip, bool across, bool mirroredFirst)
{
    const QImage part = across ? picture.copy(first, 0, strip, picture.height()) : picture.copy(0, first, picture.width(), strip);
    const QImage mirrored = part.mirrored(across, !across);
    QImage block(across ? QSize(2 * strip, picture.height()) : QSize(picture.width(), 2 * strip), QImage::Format_RGB32);
    QPainter painter(&block);
    const QPoint second = across ? QPoint(strip, 0) : QPoint(0, strip);
    painter.drawImage(QPoint(0, 0), mirroredFirst ? mirrored : part);
    painter.drawImage(second, mirroredFirst ? part : mirrored);
    return block;
}

// The image with `before` and `after` pixels of ground added across (or down).
QImage grown(const QImage& picture, int before, int after, int strip, bool across)
{
    const int length = across ? picture.width() : picture.height();
    strip = std::clamp(strip, 1, length);
    const QSize size = across ? QSize(picture.width() + before + after, picture.height())
                              : QSize(picture.width(), picture.height() + before + after);
    QImage out(size, QImage::Format_RGB32);
    QPainter painter(&out);
    const QPoint at = across ? QPoint(before, 0) : QPoint(0, before);
    painter.drawImage(at, picture);
    const int twice = 2 * strip;
    if (before > 0) {
        // Tiles end at the edge: the strip itself, then mirrored next to the edge.
        const QPixmap tile = QPixmap::fromImage(period(picture, 0, strip, across, false));
        const int phase = ((-before) % twice + twice) % twice;
        const QRect band = across ? QRect(0, 0, before, size.height()) : QRect(0, 0, size.width(), before);
        painter.drawTiledPixmap(band, tile, across ? QPoint(phase, 0) : QPoint(0, phase));
    }
    if (after > 0) {
        // Tiles start at the edge: the strip mirrored next to the edge, then itself.
        const QPixmap tile = QPixmap::fromImage(period(picture, length - strip, strip, across, true));
        const QRect band = across ? QRect(before + length, 0, after, size.height())
                                  : QRect(0, before + length, size.width(), after);
        painter.drawTiledPixmap(band, tile);
    }
    return out;
}

} // namespace

QPixmap PictureGround::extended(const QPixmap& picture, QSize window, QPoint origin, int strip)
{
    if (picture.isNull())
        return {};
    const qreal ratio = picture.devicePixelRatio();
    // In the picture's own pixels.
    const QImage source = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const QSize shown = (QSizeF(window) * ratio).toSize();
    const QPoint at = (QPointF(origin) * ratio).toPoint();
    const int stripPixels = std::max(1, qRound(strip * ratio));
    // Only as much of the picture as the window shows.
    const QImage inside = source.copy(0, 0, std::min(source.width(), shown.width() - at.x()),
                                      std::min(source.height(), shown.height() - at.y()));
    if (inside.isNull())
        return picture;
    const QImage wide = grown(inside, at.x(), std::max(0, shown.width() - at.x() - inside.width()), stripPixels, true);
    const QImage whole = grown(wide, at.y(), std::max(0, shown.height() - at.y() - inside.height()), stripPixels, false);
    QPixmap out = QPixmap::fromImage(whole);
    out.setDevicePixelRatio(ratio);
    return out;
}
