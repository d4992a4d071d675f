#include "msg.h"

#include <QCborArray>

#include "core/json_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::net::Msg {

namespace {

QCborMap typed(const QString& type) {
    QCborMap message;
    message.insert(u"type"_s, type);
    return message;
}

QCborMap macObject(const QString& name, const std::optional<QString>& macAddress) {
    QCborMap mac;
    mac.insert(u"name"_s, name);
    if (macAddress) mac.insert(u"macAddress"_s, *macAddress);
    return mac;
}

}  // namespace

QCborMap hello(const QString& name, const std::optional<QString>& macAddress) {
    QCborMap message = typed(u"hello"_s);
    message.insert(u"mac"_s, macObject(name, macAddress));
    return message;
}

QCborMap pairResult(bool ok, const std::optional<QString>& error, const QString& name,
                    const std::optional<QString>& macAddress, const std::optional<ResumeGrant>& resume) {
    QCborMap message = typed(u"pairResult"_s);
    message.insert(u"ok"_s, ok);
    if (error) message.insert(u"error"_s, *error);
    message.insert(u"mac"_s, macObject(name, macAddress));
    if (resume) {
        message.insert(u"deviceId"_s, resume->deviceId);
        message.insert(u"token"_s, resume->token);
    }
    return message;
}

QCborMap deckSync(const QList<Deck>& decks, const QString& activeDeckId) {
    QCborArray list;
    for (const Deck& deck : decks) list.append(deck.toJson());
    QCborMap message = typed(u"deckSync"_s);
    message.insert(u"decks"_s, list);
    message.insert(u"activeDeckId"_s, activeDeckId);
    return message;
}

QCborMap result(const QString& requestId, const QString& tileId, const QString& status,
                const QString& message) {
    QCborMap map = typed(u"result"_s);
    map.insert(u"requestId"_s, requestId);
    map.insert(u"tileId"_s, tileId);
    map.insert(u"status"_s, status);
    map.insert(u"message"_s, message);
    return map;
}

QCborMap screenShareStarted(int port, int width, int height) {
    QCborMap message = typed(u"screenShareStarted"_s);
    message.insert(u"port"_s, port);
    message.insert(u"width"_s, width);
    message.insert(u"height"_s, height);
    return message;
}

QCborMap screenShareStopped() {
    return typed(u"screenShareStopped"_s);
}

QCborMap pong() {
    return typed(u"pong"_s);
}

QCborMap pair(const QString& code, const QCborMap& device) {
    QCborMap message = typed(u"pair"_s);
    message.insert(u"code"_s, code);
    message.insert(u"device"_s, device);
    return message;
}

QCborMap resume(const QString& deviceId, const QString& token) {
    QCborMap message = typed(u"resume"_s);
    message.insert(u"deviceId"_s, deviceId);
    message.insert(u"token"_s, token);
    return message;
}

QCborMap ping() {
    return typed(u"ping"_s);
}

QCborMap requestSync() {
    return typed(u"requestSync"_s);
}

QCborMap run(const QString& requestId, const QCborMap& tile) {
    QCborMap message = typed(u"run"_s);
    message.insert(u"requestId"_s, requestId);
    message.insert(u"tile"_s, tile);
    return message;
}

QCborMap requestScreenShare() {
    return typed(u"requestScreenShare"_s);
}

QCborMap stopScreenShare() {
    return typed(u"stopScreenShare"_s);
}

QCborMap remoteClick(int button, double x, double y) {
    QCborMap message = typed(u"remoteClick"_s);
    message.insert(u"x"_s, x);
    message.insert(u"y"_s, y);
    message.insert(u"button"_s, button);
    return message;
}

QCborMap remoteText(const QString& text) {
    QCborMap message = typed(u"remoteText"_s);
    message.insert(u"text"_s, text);
    return message;
}

QCborMap appIconResult(const QString& requestId, const QString& appPath,
                       const std::optional<QByteArray>& iconBytes) {
    QCborMap message = typed(u"appIconResult"_s);
    message.insert(u"requestId"_s, requestId);
    message.insert(u"appPath"_s, appPath);
    message.insert(u"iconBytes"_s,
                   iconBytes ? QCborValue(QString::fromLatin1(iconBytes->toBase64())) : QCborValue(nullptr));
    return message;
}

QString encode(const QCborMap& message) {
    return QString::fromUtf8(toJsonText(message));
}

}  // namespace corvanta::net::Msg
