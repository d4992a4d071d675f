#pragma once

#include <optional>

#include <QByteArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include "core/deck.h"

// Builders of the common messages, each with its fields in protocol order.
namespace corvanta::net::Msg {

QCborMap hello(const QString& name, const std::optional<QString>& macAddress);
// `resume` carries the device id and token of a successful pairing with a code; both go at the end.
// A phone paired over the secure link gets no token: its key resumes it.
struct ResumeGrant {
    QString deviceId;
    std::optional<QString> token;
};
// A refusal with `retryAfterSeconds` is a pause, not the end of a pairing.
QCborMap pairResult(bool ok, const std::optional<QString>& error, const QString& name,
                    const std::optional<QString>& macAddress, const std::optional<ResumeGrant>& resume = {},
                    std::optional<int> retryAfterSeconds = {});
QCborMap deckSync(const QList<Deck>& decks, const QString& activeDeckId);
// The two messages of every tile run are written straight to frame text: building their map first
// cost more than sending them.
QString result(const QString& requestId, const QString& tileId, const QString& status,
               const QString& message);
// Tells the phone that asked for the run that a question on the computer holds it, open `waitMs` at most.
QCborMap runWaiting(const QString& requestId, int waitMs);
QCborMap screenShareStarted(int port, int width, int height);
// `reason`, when given, tells the phone why the share ended or could not start.
QCborMap screenShareStopped(const QString& reason = {});
QCborMap pong();
// A message for the phone's user that answers no request of theirs.
QCborMap notice(const QString& message);
QCborMap pair(const QString& code, const QCborMap& device);
QCborMap resume(const QString& deviceId, const QString& token);
QCborMap ping();
QCborMap requestSync();
// Frame text, as for result.
QString run(const QString& requestId, const QCborMap& tile);
QCborMap requestScreenShare();
QCborMap stopScreenShare();
QCborMap watchScreen(bool watching);
QCborMap remoteClick(int button, double x, double y);
QCborMap remoteText(const QString& text);
// The answer to "getAppIcon": the bytes as Base64 text, or null when there is no icon.
QCborMap appIconResult(const QString& requestId, const QString& appPath,
                       const std::optional<QByteArray>& iconBytes);

// The text of one frame.
QString encode(const QCborMap& message);

}  // namespace corvanta::net::Msg
