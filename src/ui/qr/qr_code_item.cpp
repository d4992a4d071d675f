#include "qr_code_item.h"

#include <cmath>
#include <memory>

#include <qrencode.h>

#include <QPainter>

namespace corvanta {

QrCode::QrCode(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Module edges are placed on whole pixels; smoothing would only grey them.
    setAntialiasing(false);
}

void QrCode::setText(const QString& text) {
    if (m_text == text) return;
    m_text = text;
    m_modules = encode(text);
    emit textChanged();
    update();
}

void QrCode::setQuietZone(bool quietZone) {
    if (m_quietZone == quietZone) return;
    m_quietZone = quietZone;
    emit lookChanged();
    update();
}

void QrCode::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit lookChanged();
    update();
}

void QrCode::setBackground(const QColor& color) {
    if (m_background == color) return;
    m_background = color;
    emit lookChanged();
    update();
}

void QrCode::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

void QrCode::paint(QPainter* painter) {
    const int side = int(std::floor(std::min(width(), height())));
    if (side <= 0) return;
    painter->save();
    painter->translate(std::floor((width() - side) / 2), std::floor((height() - side) / 2));
    draw(painter, m_modules, side, m_quietZone, m_color, m_background);
    painter->restore();
}

QImage QrCode::encode(const QString& text) {
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return {};
    const int count = code->width;
    QImage modules(count, count, QImage::Format_Grayscale8);
    for (int y = 0; y < count; ++y) {
        uchar* line = modules.scanLine(y);
        // Bit 0 of each byte tells a dark module; the other bits describe its role in the symbol.
        for (int x = 0; x < count; ++x) line[x] = (code->data[y * count + x] & 1) ? 0 : 255;
    }
    return modules;
}

QImage QrCode::render(const QString& text, int side, bool quietZone, const QColor& color,
                      const QColor& background) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(&painter, encode(text), side, quietZone, color, background);
    return image;
}

void QrCode::draw(QPainter* painter, const QImage& modules, int side, bool quietZone, const QColor& color,
                  const QColor& background) {
    painter->fillRect(QRect(0, 0, side, side), background);
    if (modules.isNull()) return;
    const int margin = quietZone ? kQuietZoneModules : 0;
    const int span = modules.width() + 2 * margin;
    const double unit = double(side) / span;
    // Each module runs from the rounded position of its start to that of the next one, so the
    // symbol fills the square exactly and neighbouring modules neither overlap nor leave seams.
    const auto edge = [&](int index) { return int(std::lround((index + margin) * unit)); };
    for (int y = 0; y < modules.height(); ++y) {
        const uchar* line = modules.constScanLine(y);
        for (int x = 0; x < modules.width(); ++x) {
            if (line[x] != 0) continue;
            painter->fillRect(QRect(QPoint(edge(x), edge(y)), QPoint(edge(x + 1) - 1, edge(y + 1) - 1)),
                              color);
        }
    }
}

}  // namespace corvanta
