#include "tray_status.h"

#include "core/app_store.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

constexpr qsizetype kLongestName = 32;

QString menuSafe(const QString& name) {
    QString shown = name.simplified();
    if (shown.isEmpty()) shown = u"Phone"_s;
    if (shown.size() > kLongestName) shown = shown.left(kLongestName - 1) + u'\u2026';
    return shown.replace(u'&', u"&&"_s);
}

}  // namespace

QString TrayStatus::text(bool connected, const QStringList& phoneNames) {
    if (!connected) return u"\U0001F534 Not connected"_s;
    switch (phoneNames.size()) {
        case 0:
            return u"\U0001F7E2 Connected"_s;
        case 1:
            return u"\U0001F7E2 "_s + menuSafe(phoneNames[0]) + u" connected"_s;
        case 2:
            return u"\U0001F7E2 "_s + menuSafe(phoneNames[0]) + u" and "_s + menuSafe(phoneNames[1]) +
                   u" connected"_s;
        default:
            return u"\U0001F7E2 "_s + QString::number(phoneNames.size()) + u" phones connected"_s;
    }
}

QString TrayStatus::text(const AppStore& store) {
    const SessionState& session = store.session();
    QStringList names;
    for (const QString& id : session.connectedDeviceIds) {
        for (const Device& device : store.devices()) {
            if (device.id == id) names.append(device.name);
        }
    }
    return text(session.connectionState == u"connected"_s, names);
}

}  // namespace corvanta
