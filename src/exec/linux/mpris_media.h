#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QString>

#include "exec/action_reply.h"

namespace corvanta::exec {

// Play/pause, next and previous for the desktop's media players, spoken to them directly over the
// session bus (MPRIS, the interface every Linux player offers). The command goes to the preferred
// player, else the one playing, else the first paused one, else the first on the bus; the reply
// is the player's own answer, so a player that refuses or a bus without players is never a success.
class MprisMedia {
public:
    using Bus = std::function<QDBusConnection()>;
    static constexpr int kCallTimeoutMs = 3000;

    explicit MprisMedia(Bus bus = [] { return QDBusConnection::sessionBus(); });

    // `command` is "next", "previous" or anything else for play/pause; `preferred` is how a player's
    // bus name goes on after "org.mpris.MediaPlayer2." ("spotify"), for tiles made for one player.
    QCoro::Task<ActionReply> send(QString command, QString preferred = {});

private:
    Bus m_bus;
};

}  // namespace corvanta::exec
