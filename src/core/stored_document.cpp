#include "stored_document.h"

#include <QCborArray>
#include <QJsonArray>
#include <QJsonDocument>

#include "credential_codec.h"
#include "json_fields.h"
#include "json_text.h"
#include "mac_name.h"
#include "record_error.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// Runs one reading step; a failure names the step on a second line, which is all the trace the log
// needs to find the broken part of a document.
template <typename Step>
void step(const char* what, Step&& run) {
    try {
        run();
    } catch (const RecordError& error) {
        throw RecordError(error.text() + u"\n    while reading "_s + QLatin1StringView(what));
    }
}

template <typename Record>
QList<Record> readList(const QJsonArray& array, const char* what) {
    QList<Record> records;
    records.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            throw RecordError(u"an entry of "_s + QLatin1StringView(what) + u" must be an object, found "_s +
                              json::typeName(element));
        }
        records.append(Record::fromJson(element.toObject()));
    }
    return records;
}

Deck openCredentials(Deck deck, CredentialCodec& credentials) {
    for (Tile& tile : deck.tiles) tile.actionConfig = credentials.open(tile.actionConfig);
    return deck;
}

}  // namespace

void readStoredDocument(const QString& text, PersistedState& state, CredentialCodec& credentials) {
    QJsonObject document;
    step("the document", [&] {
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) throw RecordError(u"not JSON: "_s + error.errorString());
        if (!parsed.isObject()) throw RecordError(u"the document is not a JSON object"_s);
        document = parsed.object();
    });
    step("\"decks\"", [&] {
        const QJsonValue decks = document.value("decks"_L1);
        if (!decks.isArray())
            throw RecordError(u"\"decks\" must be a list, found "_s + json::typeName(decks));
        QList<Deck> read = readList<Deck>(decks.toArray(), "\"decks\"");
        for (Deck& deck : read) deck = openCredentials(std::move(deck), credentials);
        state.decks = std::move(read);
    });
    step("\"activeDeckId\"", [&] {
        const QString fallback = state.decks.isEmpty() ? QString() : state.decks.first().id;
        state.activeDeckId = json::optionalText(document, "activeDeckId"_L1, fallback);
    });
    step("\"devices\"", [&] {
        state.devices = readList<Device>(json::optionalArray(document, "devices"_L1), "\"devices\"");
    });
    step("\"activity\"", [&] {
        state.activity = readList<ActionResult>(json::optionalArray(document, "activity"_L1), "\"activity\"");
    });
    step("\"permissions\"", [&] {
        Permissions permissions = Permissions::defaults();
        const QJsonObject stored = json::optionalObject(document, "permissions"_L1);
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            permissions.set(it.key(), permFromString(it.value().toString()));
        }
        state.permissions = std::move(permissions);
    });
    step("\"settings\"", [&] {
        state.settings = Settings::fromJson(json::optionalObject(document, "settings"_L1));
        state.settings.giphyApiKey = credentials.openText(state.settings.giphyApiKey);
    });
}

QByteArray writeStoredDocument(const PersistedState& state, CredentialCodec& credentials) {
    QCborArray decks;
    for (const Deck& deck : state.decks) {
        Deck stored = deck;
        for (Tile& tile : stored.tiles) {
            const auto sealed = credentials.seal(tile.actionConfig);
            if (!sealed) throw RecordError(u"could not protect a credential: "_s + credentials.errorText());
            tile.actionConfig = *sealed;
        }
        decks.append(stored.toJson());
    }
    QCborArray devices;
    for (const Device& device : state.devices) devices.append(device.toJson());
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
    const auto sealedKey = credentials.sealText(settings.giphyApiKey);
    if (!sealedKey) throw RecordError(u"could not protect a credential: "_s + credentials.errorText());
    settings.giphyApiKey = *sealedKey;
    document.insert(u"settings"_s, settings.toJson());
    return toJsonText(document);
}

bool migrateOlderNames(PersistedState& state, bool isMac) {
    bool changed = false;
    Settings& settings = state.settings;
    if (settings.phoneName == u"My iPhone"_s || settings.phoneName == u"Zarvos Phone"_s ||
        settings.phoneName == u"Zarvos iPhone"_s) {
        settings.phoneName = u"My Phone"_s;
        changed = true;
    }
    if (settings.macName == u"My Mac"_s || settings.macName == u"Mac"_s) {
        settings.macName = isMac ? firstRunMacName() : fallbackMacName();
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
