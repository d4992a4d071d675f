#include "stored_document.h"

#include <QCborArray>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include "credential_codec.h"
#include "json_fields.h"
#include "json_text.h"
#include "mac_name.h"
#include "record_error.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// Reads the documented parts of a stored document, leaving out and logging what does not read.
class LenientReader {
public:
    explicit LenientReader(CredentialCodec& credentials) : m_credentials(credentials) {}

    bool skippedAny() const { return m_skipped; }

    void skip(const QString& what, const RecordError& error) {
        qWarning().noquote() << u"Skipping corrupt "_s + what + u": "_s + error.text();
        m_skipped = true;
    }

    // Runs one read; on failure logs it and leaves the value as it was.
    template <typename Read>
    void attempt(const QString& what, Read&& read) {
        try {
            read();
        } catch (const RecordError& error) {
            skip(what, error);
        }
    }

    template <typename Record>
    QList<Record> readList(const QJsonObject& document, QLatin1StringView key, const QString& what) {
        QJsonArray array;
        attempt(u"\""_s + key + u'"', [&] { array = json::optionalArray(document, key); });
        QList<Record> records;
        records.reserve(array.size());
        for (const QJsonValue& element : array) {
            attempt(what, [&] {
                if (!element.isObject())
                    throw RecordError(u"an entry must be an object, found "_s + json::typeName(element));
                records.append(Record::fromJson(element.toObject()));
            });
        }
        return records;
    }

    QList<Deck> readDecks(const QJsonObject& document) {
        if (!document.value("decks"_L1).isArray()) {
            skip(u"decks"_s, RecordError(u"\"decks\" must be a list, found "_s +
                                         json::typeName(document.value("decks"_L1))));
            return {};
        }
        QList<Deck> decks = readList<Deck>(document, "decks"_L1, u"deck"_s);
        const QJsonArray stored = document.value("decks"_L1).toArray();
        // Tiles that do not read are skipped (and logged) inside their deck; count them here.
        for (const QJsonValue& element : stored) {
            const QJsonValue tiles = element.toObject().value("tiles"_L1);
            if (!tiles.isArray()) continue;
            const QString id = element.toObject().value("id"_L1).toString();
            const auto read =
                std::find_if(decks.cbegin(), decks.cend(), [&](const Deck& d) { return d.id == id; });
            if (read != decks.cend() && read->tiles.size() != tiles.toArray().size()) m_skipped = true;
        }
        for (Deck& deck : decks) {
            for (Tile& tile : deck.tiles) tile.actionConfig = m_credentials.open(tile.actionConfig);
        }
        return decks;
    }

    Permissions readPermissions(const QJsonObject& document) {
        Permissions permissions = Permissions::defaults();
        attempt(u"permissions"_s, [&] {
            const QJsonObject stored = json::optionalObject(document, "permissions"_L1);
            for (auto it = stored.begin(); it != stored.end(); ++it) {
                permissions.set(it.key(), permFromString(it.value().toString()));
            }
        });
        return permissions;
    }

    // Each setting on its own, so one value of the wrong type costs only that setting.
    Settings readSettings(const QJsonObject& document) {
        QJsonObject stored;
        attempt(u"settings"_s, [&] { stored = json::optionalObject(document, "settings"_L1); });
        QJsonObject readable;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            attempt(u"setting"_s, [&] {
                Settings::fromJson(QJsonObject{{it.key(), it.value()}});
                readable.insert(it.key(), it.value());
            });
        }
        return Settings::fromJson(readable);
    }

private:
    CredentialCodec& m_credentials;
    bool m_skipped = false;
};

}  // namespace

DocumentRead readStoredDocument(const QString& text, PersistedState& state, CredentialCodec& credentials) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) throw RecordError(u"not JSON: "_s + error.errorString());
    if (!parsed.isObject()) throw RecordError(u"the document is not a JSON object"_s);
    const QJsonObject document = parsed.object();

    LenientReader reader(credentials);
    state.decks = reader.readDecks(document);
    state.activeDeckId = state.decks.isEmpty() ? QString() : state.decks.first().id;
    reader.attempt(u"activeDeckId"_s, [&] {
        state.activeDeckId = json::optionalText(document, "activeDeckId"_L1, state.activeDeckId);
    });
    state.devices = reader.readList<Device>(document, "devices"_L1, u"device"_s);
    for (Device& device : state.devices) {
        if (device.token) device.token = credentials.openText(*device.token);
    }
    state.activity = reader.readList<ActionResult>(document, "activity"_L1, u"activity entry"_s);
    state.permissions = reader.readPermissions(document);
    state.settings = reader.readSettings(document);
    state.settings.giphyApiKey = credentials.openText(state.settings.giphyApiKey);
    reader.attempt(u"identityKey"_s, [&] {
        state.identityKey = credentials.openText(json::optionalText(document, "identityKey"_L1, QString()));
    });
    return reader.skippedAny() ? DocumentRead::partial : DocumentRead::complete;
}

QByteArray writeStoredDocument(const PersistedState& state, CredentialCodec& credentials) {
    QCborArray decks;
    for (const Deck& deck : state.decks) {
        Deck stored = deck;
        for (Tile& tile : stored.tiles) {
            tile.actionConfig = credentials.seal(tile.actionConfig);
        }
        decks.append(stored.toJson());
    }
    QCborArray devices;
    for (Device device : state.devices) {
        // A resume token that cannot be protected is left out: the phone then pairs with a code again.
        if (device.token) device.token = credentials.sealText(*device.token);
        devices.append(device.toJson());
    }
    QCborArray activity;
    for (const ActionResult& entry :
         state.activity.first(qMin<qsizetype>(state.activity.size(), kActivityLimit))) {
        activity.append(entry.toJson());
    }

    QCborMap document;
    document.insert(u"decks"_s, decks);
    document.insert(u"activeDeckId"_s, state.activeDeckId);
    document.insert(u"devices"_s, devices);
    document.insert(u"activity"_s, activity);
    document.insert(u"permissions"_s, state.permissions.toJson());
    Settings settings = state.settings;
    // A key that cannot be protected is left out, like the tiles' credentials: the rest still saves.
    settings.giphyApiKey = credentials.sealText(settings.giphyApiKey).value_or(QString());
    document.insert(u"settings"_s, settings.toJson());
    // Written only once there is one; one that cannot be protected is left out like any credential, and
    // the next start makes a new one (the paired phones must then pair again).
    if (!state.identityKey.isEmpty()) {
        if (const std::optional<QString> sealed = credentials.sealText(state.identityKey))
            document.insert(u"identityKey"_s, *sealed);
    }
    return toJsonText(document);
}

bool migrateOlderNames(PersistedState& state, bool isMac, const QString& hostName) {
    bool changed = false;
    Settings& settings = state.settings;
    if (settings.phoneName == u"My iPhone"_s || settings.phoneName == u"Zarvos Phone"_s ||
        settings.phoneName == u"Zarvos iPhone"_s) {
        settings.phoneName = u"My Phone"_s;
        changed = true;
    }
    if (settings.macName == u"My Mac"_s || settings.macName == u"Mac"_s) {
        settings.macName = isMac ? firstRunMacName(hostName) : fallbackMacName();
        changed = true;
    }
    // Earlier versions named a computer without COMPUTERNAME (any Linux one) after the Windows default.
    if (isMac && !hostName.isEmpty() && settings.macName == kWindowsComputerName) {
        settings.macName = firstRunMacName(hostName);
        changed = true;
    }
    static const QStringList oldPhoneNames = {u"My iPhone"_s, u"iPhone"_s, u"Zarvos iPhone"_s,
                                              u"Zarvos Phone"_s};
    for (Device& device : state.devices) {
        const bool oldPhone = (device.platform == u"iphone"_s || device.platform == u"android"_s) &&
                              oldPhoneNames.contains(device.name);
        if (oldPhone) {
            device.name = u"My Phone"_s;
            if (!device.model) device.model = u"Phone"_s;
            if (!device.os) device.os = u"OS"_s;
            changed = true;
        } else if (device.platform == u"mac"_s && (device.name == u"My Mac"_s || device.name == u"Mac"_s)) {
            device.name = u"Zarvo\u2019s MacBook Pro"_s;
            changed = true;
        }
    }
    return changed;
}

}  // namespace corvanta
