#include "fake_mpris_player.h"

#include <QDBusError>

namespace corvanta::test {

bool FakeMprisPlayer::publish(QDBusConnection bus, const QString& name, const QString& status, bool refuses) {
    m_status = status;
    m_refuses = refuses;
    return bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
           bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name);
}

void FakeMprisPlayer::take(const QString& method) {
    if (m_refuses && calledFromDBus()) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("Playback control is off"));
        return;
    }
    received.append(method);
}

}  // namespace corvanta::test
