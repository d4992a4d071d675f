#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "core/persisted_state.h"

namespace corvanta::screens {

// The state a picture is taken in: the stored document the store loads, the session values it
// shows, the screens' preference flags, and properties set on named objects of the face once it
// is built (such as the catalog model's Start-menu folders).
struct ScreenFixture {
    PersistedState state;
    QString connectionState = QStringLiteral("connected");
    QMap<QString, QString> liveData;
    QHash<QString, bool> flags;
    // "objectName.property" → value.
    QVariantMap objectProperties;
};

// Shared pieces of fixtures.
namespace fixtures {

// Paired, onboarded, tour seen: the companion's designer face, with the starter-like decks
// "Creator" (nine tiles in several kinds), "Developer" and "Meetings".
ScreenFixture designer();
// A Start-menu folder with a handful of shortcuts (two of them system tools), made once per run.
QString startMenuFolder();

}  // namespace fixtures

}  // namespace corvanta::screens
