#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace corvanta {

// The text of the first QR code found in `region` of the picture (the whole picture when the region
// is empty) that carries any text; empty when there is none.
QString decodeQrText(const QImage& image, const QRect& region = {});

// The part of a camera frame of `frameSize` that shows `window` of a view of `viewSize` filled with
// the frame scaled to cover it (centred, cropped), clipped to the frame.
QRect frameRegionFor(const QSizeF& frameSize, const QSizeF& viewSize, const QRectF& window);

}  // namespace corvanta
