#include "msg.h"

#include <QCborArray>

#include "core/json_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::net::Msg {

namespace {

QCborMap typed(const QString& type) {
    QCborMap message;
    message.insert("type"_L1, type);
    return message;
}

QCborMap macObject(const QString& name, const std::optional<QString>& macAddress) {
    QCborMap mac;
    mac.insert("name"_L1, name);
    if (macAddress) mac.insert("macAddress"_L1, *macAddress);
    return mac;
}

}  // namespace

QCborMap hello(const QString& name, const std::optional<QString>& macAddress) {
    QCborMap message = typed(u"hello"_s);
    message.insert("mac"_L1, macObject(name, macAddress));
    return message;
}

QCborMap pairResult(bool ok, const std::optional<QString>& error, const QString& name,
                    const std::optional<QString>& macAddress, const std::optional<ResumeGrant>& resume,
                    std::optional<int> retryAfterSeconds) {
    QCborMap message = typed(u"pairResult"_s);
    message.insert("ok"_L1, ok);
    if (error) message.insert("error"_L1, *error);
    message.insert("mac"_L1, macObject(name, macAddress));
    if (resume) {
        message.insert("deviceId"_L1, resume->deviceId);
        if (resume->token) message.insert("token"_L1, *resume->token);
    }
    if (retryAfterSeconds) message.insert("retryAfter"_L1, *retryAfterSeconds);
    return message;
}

QCborMap runWaiting(const QString& requestId, int waitMs) {
    QCborMap message = typed(u"runWaiting"_s);
    message.insert("requestId"_L1, requestId);
    message.insert("waitMs"_L1, waitMs);
    return message;
}

QCborMap deckSync(const QList<Deck>& decks, const QString& activeDeckId) {
    QCborArray list;
    for (const Deck& deck : decks) list.append(deck.toJson());
    QCborMap message = typed(u"deckSync"_s);
    message.insert("decks"_L1, list);
    message.insert("activeDeckId"_L1, activeDeckId);
    return message;
}

QString result(const QString& requestId, const QString& tileId, const QString& status,
               const QString& message) {
    return QString::fromUtf8(JsonObjectWriter()
                                 .field("type"_L1, u"result"_s)
                                 .field("requestId"_L1, requestId)
                                 .field("tileId"_L1, tileId)
                                 .field("status"_L1, status)
                                 .field("message"_L1, message)
                                 .take());
}

QCborMap screenShareStarted(int port, int width, int height) {
    QCborMap message = typed(u"screenShareStarted"_s);
    message.insert("port"_L1, port);
    message.insert("width"_L1, width);
    message.insert("height"_L1, height);
    return message;
}

QCborMap screenShareStopped(const QString& reason) {
    QCborMap message = typed(u"screenShareStopped"_s);
    if (!reason.isEmpty()) message.insert("reason"_L1, reason);
    return message;
}

QCborMap notice(const QString& message) {
    QCborMap map = typed(u"notice"_s);
    map.insert("message"_L1, message);
    return map;
}

QCborMap pong() {
    return typed(u"pong"_s);
}

QCborMap pair(const QString& code, const QCborMap& device) {
    QCborMap message = typed(u"pair"_s);
    message.insert("code"_L1, code);
    message.insert("device"_L1, device);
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

QString run(const QString& requestId, const QCborMap& tile) {
    return QString::fromUtf8(JsonObjectWriter()
                                 .field("type"_L1, u"run"_s)
                                 .field("requestId"_L1, requestId)
                                 .field("tile"_L1, tile)
                                 .take());
}

QCborMap requestScreenShare() {
    return typed(u"requestScreenShare"_s);
}

QCborMap stopScreenShare() {
    return typed(u"stopScreenShare"_s);
}

QCborMap watchScreen(bool watching) {
    QCborMap message = typed(u"watchScreen"_s);
    message.insert("watching"_L1, watching);
    return message;
}

QCborMap remoteClick(int button, double x, double y) {
    QCborMap message = typed(u"remoteClick"_s);
    message.insert("x"_L1, x);
    message.insert("y"_L1, y);
    message.insert("button"_L1, button);
    return message;
}

QCborMap remoteText(const QString& text) {
    QCborMap message = typed(u"remoteText"_s);
    message.insert("text"_L1, text);
    return message;
}

QCborMap appIconResult(const QString& requestId, const QString& appPath,
                       const std::optional<QByteArray>& iconBytes) {
    QCborMap message = typed(u"appIconResult"_s);
    message.insert("requestId"_L1, requestId);
    message.insert("appPath"_L1, appPath);
    message.insert("iconBytes"_L1,
                   iconBytes ? QCborValue(QString::fromLatin1(iconBytes->toBase64())) : QCborValue(nullptr));
    return message;
}

QString encode(const QCborMap& message) {
    return QString::fromUtf8(toJsonText(message));
}

}  // namespace corvanta::net::Msg
