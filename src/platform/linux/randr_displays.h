#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>

namespace corvanta::platform {

// One monitor of the X screen as RandR lists it.
struct X11Monitor {
    int id = 1;  // 1, 2, … in RandR's order
    QString name;
    QRect geometry;  // on the X screen
    bool primary = false;

    // The display entry the screen-share list carries: id, name, width, height, x, y, isMain.
    QJsonObject toJson() const;
};

// The monitors of the X screen named by DISPLAY (the whole screen as one monitor when RandR lists
// none); empty when there is no X server to ask.
QList<X11Monitor> listX11Monitors();

// The monitor with this id; the first one when no monitor has it. None when there are none.
std::optional<X11Monitor> findX11Monitor(const QList<X11Monitor>& monitors, int id);

}  // namespace corvanta::platform
