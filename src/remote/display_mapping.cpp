#include "display_mapping.h"

#include <QRectF>

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

QRectF boundsOf(const QJsonObject& display) {
    return QRectF(display.value("x"_L1).toDouble(), display.value("y"_L1).toDouble(),
                  display.value("width"_L1).toDouble(), display.value("height"_L1).toDouble());
}

}  // namespace

QPointF toVirtualDesktop(const QList<QJsonObject>& displays, std::optional<int> displayId, QPointF fraction) {
    QRectF desktop;
    std::optional<QRectF> shared;
    for (const QJsonObject& display : displays) {
        const QRectF bounds = boundsOf(display);
        if (bounds.isEmpty()) continue;
        desktop = desktop.united(bounds);
        const QJsonValue id = display.value("id"_L1);
        if (!shared && id.isDouble() && id.toDouble() == displayId.value_or(0)) shared = bounds;
    }
    if (!shared || desktop.isEmpty()) return fraction;
    const QPointF pixel(shared->x() + fraction.x() * shared->width(),
                        shared->y() + fraction.y() * shared->height());
    return QPointF((pixel.x() - desktop.x()) / desktop.width(), (pixel.y() - desktop.y()) / desktop.height());
}

}  // namespace corvanta::remote
