#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QPointF>

namespace corvanta::remote {

// Where a point of the shared display lies on the virtual desktop, the box around every display, both
// as fractions from 0 to 1. The viewer's clicks are fractions of the display it shows, while the
// input process places the pointer on the virtual desktop; without this, a click on a second display
// would land on the primary one. With no display list, or a display that is not in it, the point is
// taken as it is.
QPointF toVirtualDesktop(const QList<QJsonObject>& displays, std::optional<int> displayId, QPointF fraction);

}  // namespace corvanta::remote
