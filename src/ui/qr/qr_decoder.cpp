#include "qr_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace corvanta {

QString decodeQrText(const QImage& image, const QRect& region) {
    if (image.isNull()) return {};
    const QRect area = region.isEmpty() ? image.rect() : region.intersected(image.rect());
    if (area.isEmpty()) return {};
    const QImage gray = image.copy(area).convertToFormat(QImage::Format_Grayscale8);

    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid()) continue;
        const std::string text = result.text();
        if (!text.empty()) return QString::fromStdString(text);
    }
    return {};
}

QRect frameRegionFor(const QSizeF& frameSize, const QSizeF& viewSize, const QRectF& window) {
    if (frameSize.isEmpty() || viewSize.isEmpty()) return {};
    const qreal scale =
        std::max(viewSize.width() / frameSize.width(), viewSize.height() / frameSize.height());
    const qreal offsetX = (viewSize.width() - frameSize.width() * scale) / 2;
    const qreal offsetY = (viewSize.height() - frameSize.height() * scale) / 2;
    const QRectF inFrame((window.x() - offsetX) / scale, (window.y() - offsetY) / scale,
                         window.width() / scale, window.height() / scale);
    return inFrame.toAlignedRect().intersected(QRect(QPoint(0, 0), frameSize.toSize()));
}

}  // namespace corvanta
