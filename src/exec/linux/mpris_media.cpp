#include "mpris_media.h"

#include <QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusVariant>

#include "audio_control.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

const QString kPlayerPrefix = u"org.mpris.MediaPlayer2."_s;
const QString kPlayerPath = u"/org/mpris/MediaPlayer2"_s;
const QString kPlayerInterface = u"org.mpris.MediaPlayer2.Player"_s;

QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

}  // namespace

MprisMedia::MprisMedia(Bus bus) : m_bus(std::move(bus)) {}

QCoro::Task<ActionReply> MprisMedia::send(QString command, QString preferred) {
    QDBusConnection bus = m_bus();
    if (!bus.isConnected()) co_return notAvailableOnLinux(u"media control needs the desktop's session bus"_s);

    const QDBusMessage listCall = call(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                       u"org.freedesktop.DBus"_s, u"ListNames"_s);
    const QDBusPendingCall listing = bus.asyncCall(listCall, kCallTimeoutMs);
    const QDBusMessage names = co_await listing;
    if (names.type() != QDBusMessage::ReplyMessage || names.arguments().isEmpty())
        co_return ActionReply::failed(u"No media player answered: "_s + names.errorMessage());
    QStringList players;
    for (const QString& name : names.arguments().constFirst().toStringList()) {
        if (name.startsWith(kPlayerPrefix)) players.append(name);
    }
    players.sort();
    if (players.isEmpty()) co_return ActionReply::failed(u"No media player is running"_s);

    // Ranks: the preferred one (a Spotify tile means Spotify), playing, paused, any other.
    QString chosen;
    int best = 4;
    for (const QString& player : std::as_const(players)) {
        const QDBusMessage statusCall = call(player, kPlayerPath, u"org.freedesktop.DBus.Properties"_s,
                                             u"Get"_s, {kPlayerInterface, u"PlaybackStatus"_s});
        const QDBusPendingCall pending = bus.asyncCall(statusCall, kCallTimeoutMs);
        const QDBusMessage answer = co_await pending;
        QString status;
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
            status = answer.arguments().constFirst().value<QDBusVariant>().variant().toString();
        const bool isPreferred =
            !preferred.isEmpty() && player.mid(kPlayerPrefix.size()).startsWith(preferred);
        const int rank = isPreferred ? 0 : status == u"Playing"_s ? 1 : status == u"Paused"_s ? 2 : 3;
        if (rank < best) {
            best = rank;
            chosen = player;
        }
    }

    const QString method = command == u"next"_s       ? u"Next"_s
                           : command == u"previous"_s ? u"Previous"_s
                                                      : u"PlayPause"_s;
    const QDBusMessage commandCall = call(chosen, kPlayerPath, kPlayerInterface, method);
    const QDBusPendingCall sent = bus.asyncCall(commandCall, kCallTimeoutMs);
    const QDBusMessage answer = co_await sent;
    if (answer.type() != QDBusMessage::ReplyMessage)
        co_return ActionReply::failed(u"The media player did not take the command: "_s +
                                      answer.errorMessage());
    co_return ActionReply::success(u"Media command executed"_s);
}

}  // namespace corvanta::exec
