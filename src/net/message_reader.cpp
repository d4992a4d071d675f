#include "message_reader.h"

#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

#include "core/action_config.h"
#include "core/json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

// Raised while reading a field of the wrong kind; the message is dropped.
struct Dropped {};

// Lenient and strict field reads over one message object.
class Fields {
public:
    explicit Fields(const QJsonObject& object) : m_object(object) {}

    QString text(QLatin1StringView key, const QString& fallback = {}) const {
        const QJsonValue value = m_object.value(key);
        return absent(value) ? fallback : textForm(value);
    }
    std::optional<QString> optionalText(QLatin1StringView key) const {
        const QJsonValue value = m_object.value(key);
        return absent(value) ? std::nullopt : std::optional<QString>(textForm(value));
    }
    QJsonObject object(QLatin1StringView key) const {
        const QJsonValue value = m_object.value(key);
        if (absent(value)) return {};
        if (!value.isObject()) throw Dropped{};
        return value.toObject();
    }
    QJsonArray list(QLatin1StringView key) const {
        const QJsonValue value = m_object.value(key);
        if (!value.isArray()) throw Dropped{};
        return value.toArray();
    }
    int integer(QLatin1StringView key, int fallback) const {
        const QJsonValue value = m_object.value(key);
        if (absent(value)) return fallback;
        const auto integer = json::asInteger(value);
        if (!integer || *integer < INT_MIN || *integer > INT_MAX) throw Dropped{};
        return static_cast<int>(*integer);
    }
    std::optional<int> optionalInteger(QLatin1StringView key) const {
        if (absent(m_object.value(key))) return std::nullopt;
        return integer(key, 0);
    }
    double number(QLatin1StringView key, double fallback) const {
        const QJsonValue value = m_object.value(key);
        if (absent(value)) return fallback;
        if (!value.isDouble()) throw Dropped{};
        return value.toDouble();
    }
    bool isTrue(QLatin1StringView key) const { return m_object.value(key) == QJsonValue(true); }

private:
    static bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }
    const QJsonObject& m_object;
};

std::optional<QJsonObject> frameObject(const QString& frame) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

template <typename Message>
using Reader = std::function<Message(const Fields&)>;

// Looks the type up in the table and reads the fields; nothing for unknown types or wrong kinds.
template <typename Message>
std::optional<Message> readWith(const QString& frame, const QHash<QString, Reader<Message>>& table) {
    const auto object = frameObject(frame);
    if (!object) return std::nullopt;
    const QJsonValue type = object->value("type"_L1);
    if (!type.isString()) return std::nullopt;
    const auto reader = table.constFind(type.toString());
    if (reader == table.constEnd()) return std::nullopt;
    try {
        return (*reader)(Fields(*object));
    } catch (const Dropped&) {
        return std::nullopt;
    }
}

RemoteInput remoteInput(const QString& type, const Fields& f) {
    RemoteInput input;
    input.type = type;
    if (type == u"remoteClick"_s || type == u"remoteMove"_s) {
        input.x = f.number("x"_L1, 0.5);
        input.y = f.number("y"_L1, 0.5);
    }
    if (type == u"remoteClick"_s) input.button = f.integer("button"_L1, 0);
    if (type == u"remoteClickExt"_s) input.buttonName = f.text("button"_L1, u"left"_s);
    if (type == u"remoteScroll"_s || type == u"remoteScrollExt"_s || type == u"remoteMoveRelative"_s) {
        input.dx = f.number("dx"_L1, 0);
        input.dy = f.number("dy"_L1, 0);
    }
    if (type == u"remoteText"_s) input.text = f.text("text"_L1);
    if (type == u"remoteShortcut"_s) input.shortcut = f.text("shortcut"_L1);
    return input;
}

const QHash<QString, Reader<PhoneMessage>>& phoneTable() {
    static const QHash<QString, Reader<PhoneMessage>> table = [] {
        QHash<QString, Reader<PhoneMessage>> t;
        t.insert(u"pair"_s, [](const Fields& f) -> PhoneMessage {
            return PairRequest{f.text("code"_L1), f.object("device"_L1)};
        });
        t.insert(u"resume"_s, [](const Fields& f) -> PhoneMessage {
            return ResumeRequest{f.text("deviceId"_L1), f.text("token"_L1)};
        });
        t.insert(u"ping"_s, [](const Fields&) -> PhoneMessage { return Ping{}; });
        t.insert(u"run"_s, [](const Fields& f) -> PhoneMessage {
            return RunRequest{f.text("requestId"_L1), f.object("tile"_L1)};
        });
        t.insert(u"getAppIcon"_s, [](const Fields& f) -> PhoneMessage {
            return GetAppIconRequest{f.text("requestId"_L1), f.text("appPath"_L1)};
        });
        t.insert(u"requestSync"_s, [](const Fields&) -> PhoneMessage { return RequestSync{}; });
        t.insert(u"requestScreenShare"_s, [](const Fields&) -> PhoneMessage { return RequestScreenShare{}; });
        t.insert(u"stopScreenShare"_s, [](const Fields&) -> PhoneMessage { return StopScreenShare{}; });
        t.insert(u"watchScreen"_s,
                 [](const Fields& f) -> PhoneMessage { return WatchScreen{f.isTrue("watching"_L1)}; });
        for (const bool isNew : {true, false}) {
            t.insert(isNew ? u"addTile"_s : u"updateTile"_s, [isNew](const Fields& f) -> PhoneMessage {
                return TileEdit{isNew, f.text("deckId"_L1), f.object("tile"_L1)};
            });
        }
        for (const QString& type :
             {u"remoteClick"_s, u"remoteScroll"_s, u"remoteMove"_s, u"remoteText"_s, u"remoteMoveRelative"_s,
              u"remoteClickExt"_s, u"remoteScrollExt"_s, u"remoteShortcut"_s}) {
            t.insert(type, [type](const Fields& f) -> PhoneMessage { return remoteInput(type, f); });
        }
        return t;
    }();
    return table;
}

std::optional<QByteArray> base64Bytes(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 would turn characters outside Latin-1 into "?", which is not Base64 either.
    if (!decoded || text->toLatin1() != text->toUtf8()) return std::nullopt;
    return *decoded;
}

const QHash<QString, Reader<MacMessage>>& macTable() {
    static const QHash<QString, Reader<MacMessage>> table = [] {
        QHash<QString, Reader<MacMessage>> t;
        t.insert(u"hello"_s, [](const Fields& f) -> MacMessage {
            const QJsonObject mac = f.object("mac"_L1);
            const Fields m(mac);
            return Hello{m.optionalText("name"_L1), m.optionalText("macAddress"_L1)};
        });
        t.insert(u"pairResult"_s, [](const Fields& f) -> MacMessage {
            const QJsonObject mac = f.object("mac"_L1);
            const Fields m(mac);
            return PairResult{f.isTrue("ok"_L1),
                              f.optionalText("error"_L1),
                              m.optionalText("name"_L1),
                              m.optionalText("macAddress"_L1),
                              f.optionalText("deviceId"_L1),
                              f.optionalText("token"_L1),
                              f.optionalInteger("retryAfter"_L1)};
        });
        t.insert(u"deckSync"_s, [](const Fields& f) -> MacMessage {
            return DeckSync{f.list("decks"_L1), f.text("activeDeckId"_L1)};
        });
        t.insert(u"result"_s, [](const Fields& f) -> MacMessage {
            return RunResult{f.text("requestId"_L1), f.text("tileId"_L1), f.text("status"_L1, u"failed"_s),
                             f.text("message"_L1)};
        });
        t.insert(u"runWaiting"_s, [](const Fields& f) -> MacMessage {
            return RunWaiting{f.text("requestId"_L1), f.integer("waitMs"_L1, 0)};
        });
        t.insert(u"appIconResult"_s, [](const Fields& f) -> MacMessage {
            return AppIconResult{f.text("requestId"_L1), f.text("appPath"_L1),
                                 base64Bytes(f.optionalText("iconBytes"_L1))};
        });
        t.insert(u"forceDeck"_s,
                 [](const Fields& f) -> MacMessage { return ForceDeck{f.text("deckId"_L1)}; });
        t.insert(u"liveData"_s, [](const Fields& f) -> MacMessage {
            LiveData live;
            const QJsonObject data = f.object("data"_L1);
            for (auto it = data.begin(); it != data.end(); ++it)
                live.values.insert(it.key(), textForm(it.value()));
            return live;
        });
        t.insert(u"screenShareStarted"_s, [](const Fields& f) -> MacMessage {
            return ScreenShareStarted{f.integer("port"_L1, 53118), f.integer("width"_L1, 1920),
                                      f.integer("height"_L1, 1080)};
        });
        t.insert(u"screenShareStopped"_s, [](const Fields& f) -> MacMessage {
            return ScreenShareStopped{f.optionalText("reason"_L1).value_or(QString())};
        });
        t.insert(u"pong"_s, [](const Fields&) -> MacMessage { return Pong{}; });
        t.insert(u"notice"_s, [](const Fields& f) -> MacMessage { return Notice{f.text("message"_L1)}; });
        t.insert(u"ping"_s, [](const Fields&) -> MacMessage { return Ping{}; });
        return t;
    }();
    return table;
}

// A quoted text of printable ASCII without escapes, starting at `at`; moves `at` past it.
std::optional<QStringView> plainText(QStringView frame, qsizetype& at) {
    if (at >= frame.size() || frame[at] != u'"') return std::nullopt;
    const qsizetype start = ++at;
    for (; at < frame.size(); ++at) {
        const char16_t c = frame[at].unicode();
        if (c == u'"') return frame.sliced(start, at++ - start);
        if (c < 0x20 || c > 0x7E || c == u'\\') return std::nullopt;
    }
    return std::nullopt;
}

// The answer to every run, in the form the computer writes it: {"type":"result",…} with each of its
// texts at most once, plain printable ASCII. The general parser costs more than everything else the
// phone does with an answer, so this form is read directly; anything else (escapes, other
// characters, spacing, other kinds of value, a key twice or one not known) is left to the general
// path, which reads this form to the same message.
std::optional<RunResult> readPlainResult(QStringView frame) {
    static constexpr QStringView start = u"{\"type\":\"result\"";
    static constexpr std::array<QStringView, 4> keys{u"requestId", u"tileId", u"status", u"message"};
    if (!frame.startsWith(start) || !frame.endsWith(u'}')) return std::nullopt;
    std::array<std::optional<QStringView>, 4> values;
    const qsizetype end = frame.size() - 1;  // the closing brace
    qsizetype at = start.size();
    while (at < end) {
        if (frame[at++] != u',') return std::nullopt;
        const auto key = plainText(frame, at);
        if (!key || at >= end || frame[at++] != u':') return std::nullopt;
        const auto value = plainText(frame, at);
        const auto known = std::find(keys.begin(), keys.end(), *key);
        if (!value || known == keys.end()) return std::nullopt;
        std::optional<QStringView>& slot = values[size_t(known - keys.begin())];
        if (slot) return std::nullopt;
        slot = value;
    }
    if (at != end) return std::nullopt;
    const auto text = [&](size_t i, const QString& fallback = {}) {
        return values[i] ? values[i]->toString() : fallback;
    };
    return RunResult{text(0), text(1), text(2, u"failed"_s), text(3)};
}

}  // namespace

std::optional<PhoneMessage> readPhoneMessage(const QString& frame) {
    return readWith(frame, phoneTable());
}

std::optional<MacMessage> readMacMessage(const QString& frame) {
    if (auto result = readPlainResult(frame)) return *result;
    return readWith(frame, macTable());
}

}  // namespace corvanta::net
