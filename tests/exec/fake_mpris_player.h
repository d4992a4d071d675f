#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

namespace corvanta::test {

// A media player on a test's bus, as MPRIS describes one: the Player interface's PlaybackStatus and
// its PlayPause, Next and Previous methods, which it records. A player that `refuses` answers every
// method with an error, as a player does whose controls are off.
class FakeMprisPlayer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)

public:
    // Registers the player as org.mpris.MediaPlayer2.<name> on the connection; false when it could not.
    bool publish(QDBusConnection bus, const QString& name, const QString& status, bool refuses = false);

    QString playbackStatus() const { return m_status; }
    QStringList received;

public slots:
    void PlayPause() { take(QStringLiteral("PlayPause")); }
    void Next() { take(QStringLiteral("Next")); }
    void Previous() { take(QStringLiteral("Previous")); }

private:
    void take(const QString& method);

    QString m_status;
    bool m_refuses = false;
};

}  // namespace corvanta::test
