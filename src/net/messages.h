#pragma once

#include <optional>
#include <variant>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

// The messages of the phone–computer link, read once into typed values. Field defaults follow the
// protocol: a missing or null field takes its default, text fields accept any JSON value in its text
// form, and a field of the wrong kind (object, list, integer, number) drops the whole message.
namespace corvanta::net {

// The largest message either end takes from the other once paired (its JSON text, whatever carries it).
inline constexpr quint64 kMaxMessageBytes = 16 * 1024 * 1024;

// ---- sent by the phone, handled by the computer ----

struct PairRequest {
    QString code;
    QJsonObject device;
};
// Pairs a new connection of a phone that paired before, with the token its pairing gave it.
struct ResumeRequest {
    QString deviceId;
    QString token;
};
struct Ping {};
struct RunRequest {
    QString requestId;
    QJsonObject tile;
};
struct GetAppIconRequest {
    QString requestId;
    QString appPath;
};
struct RequestSync {};
struct RequestScreenShare {};
struct StopScreenShare {};
// Secure link only: the phone's viewer opens (`watching`) or closes, so screen frames travel sealed on
// this connection while the computer shares its screen. The plain protocol's viewers read the stream
// port instead.
struct WatchScreen {
    bool watching = false;
};
// A tile the phone's editor added ("addTile") or changed ("updateTile") in one of the decks.
struct TileEdit {
    bool isNew = false;
    QString deckId;
    QJsonObject tile;
};

// Pointer, scroll, text and shortcut input. Only the fields of its type are meaningful.
struct RemoteInput {
    QString type;  // "remoteClick", "remoteMoveRelative", …
    double x = 0.5;
    double y = 0.5;
    double dx = 0;
    double dy = 0;
    int button = 0;                               // "remoteClick": 1 right, anything else left
    QString buttonName = QStringLiteral("left");  // "remoteClickExt"
    QString text;                                 // "remoteText"
    QString shortcut;                             // "remoteShortcut"
};

using PhoneMessage =
    std::variant<PairRequest, ResumeRequest, Ping, RunRequest, GetAppIconRequest, RequestSync,
                 RequestScreenShare, StopScreenShare, WatchScreen, RemoteInput, TileEdit>;

// ---- sent by the computer, handled by the phone ----

struct Hello {
    std::optional<QString> name;
    std::optional<QString> macAddress;
};
struct PairResult {
    bool ok = false;  // only the boolean true counts
    std::optional<QString> error;
    std::optional<QString> name;
    std::optional<QString> macAddress;
    // A successful pairing with a code: the id the computer knows the phone by, and its resume token.
    std::optional<QString> deviceId;
    std::optional<QString> token;
    // A refusal that is only a pause ("retryAfter", whole seconds): the phone keeps its pairing and
    // tries again after it.
    std::optional<int> retryAfterSeconds;
};
struct DeckSync {
    QJsonArray decks;
    QString activeDeckId;
};
struct RunResult {
    QString requestId;
    QString tileId;
    QString status = QStringLiteral("failed");
    QString message;
};
// "runWaiting": the run is held by a question on the computer's screen, which stays open at most
// "waitMs"; its "result" follows the answer. Phones that do not know it time the run out as before.
struct RunWaiting {
    QString requestId;
    int waitMs = 0;
};
struct AppIconResult {
    QString requestId;
    QString appPath;
    std::optional<QByteArray> iconBytes;  // none for null or text that is not Base64
};
struct ForceDeck {
    QString deckId;
};
struct LiveData {
    QMap<QString, QString> values;
};
struct ScreenShareStarted {
    int port = 53118;
    int width = 1920;
    int height = 1080;
};
struct ScreenShareStopped {
    QString reason;  // empty when the share was simply stopped
};
struct Pong {};
// Something the phone's user should know that answers no request of theirs (a trackpad shortcut that
// cannot work on the computer).
struct Notice {
    QString message;
};

using MacMessage = std::variant<Hello, PairResult, DeckSync, RunResult, RunWaiting, AppIconResult, ForceDeck,
                                LiveData, ScreenShareStarted, ScreenShareStopped, Pong, Ping, Notice>;

}  // namespace corvanta::net
