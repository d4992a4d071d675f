#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include "screen_fixtures.h"

namespace corvanta::screens {

// One face of a program as a user meets it: the fixture state the store starts from, and the state
// its role's scene driver (scenes/ComputerScenes.qml or scenes/PhoneScenes.qml) brings the real
// window into, with that state's arguments.
struct Scene {
    QString name;
    ScreenFixture (*fixture)();
    QString state;
    QVariantMap args;
    QSize size;  // empty: the size the program's window opens at
};

// Every face of both programs, each dialog, menu and sheet included.
const QList<Scene>& allScenes();

}  // namespace corvanta::screens
