// Feeds arbitrary bytes to everything that loading the stored state reads: the document reader with
// the credential codec, the repairs the store applies after it, and each record reader on every object
// of the parsed tree. Whatever was read must survive the store's own write-and-read-back unchanged:
// a difference means a save would silently alter the user's data, so the fuzzer aborts on it.
//
// RecordError is the one way a reader may refuse input; any other exception escaping is a bug and
// reaches libFuzzer as a crash.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/action_result.h"
#include "core/credential_codec.h"
#include "core/deck.h"
#include "core/device.h"
#include "core/json_text.h"
#include "core/persisted_state.h"
#include "core/record_error.h"
#include "core/settings.h"
#include "core/starter_decks.h"
#include "core/stored_document.h"
#include "core/tile.h"
#include "platform/fake/fake_secret_protector.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// Readers log skipped tiles and unopenable credentials; at thousands of inputs a second that is noise.
void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void fail(const char* what, const QString& detail, const QByteArray& written) {
    std::fprintf(stderr, "\n*** %s\n*** %s\n*** written: %.*s\n", what, qUtf8Printable(detail),
                 static_cast<int>(qMin<qsizetype>(written.size(), 4000)), written.constData());
    std::abort();
}

QString firstDifference(const PersistedState& a, const PersistedState& b) {
    if (a.decks.size() != b.decks.size()) return u"number of decks"_s;
    for (qsizetype i = 0; i < a.decks.size(); ++i) {
        const Deck& x = a.decks.at(i);
        const Deck& y = b.decks.at(i);
        if (x.tiles.size() != y.tiles.size()) return u"tile count of deck %1"_s.arg(i);
        for (qsizetype t = 0; t < x.tiles.size(); ++t) {
            if (!(x.tiles.at(t) == y.tiles.at(t))) return u"tile %1 of deck %2"_s.arg(t).arg(i);
        }
        if (!(x == y)) return u"fields of deck %1"_s.arg(i);
    }
    if (a.activeDeckId != b.activeDeckId) return u"activeDeckId"_s;
    if (a.devices != b.devices) return u"devices"_s;
    if (a.activity != b.activity) return u"activity"_s;
    if (!(a.permissions == b.permissions)) return u"permissions"_s;
    if (!(a.settings == b.settings)) return u"settings"_s;
    return u"nothing (operator== disagrees with the fields)"_s;
}

// Credentials are sealed as UTF-8, which has no form for a lone surrogate: such a code unit comes back
// as "?". Tokens and header lines cannot carry one anyway, so this is the one change a save may make.
QJsonObject credentialsAsSealed(QJsonObject config) {
    for (const QLatin1StringView key : {"smartHomeToken"_L1, "headers"_L1}) {
        const QJsonValue value = config.value(key);
        if (value.isString() && !CredentialCodec::isSealed(value.toString())) {
            config.insert(key, QString::fromUtf8(value.toString().toUtf8()));
        }
    }
    const QJsonValue steps = config.value("actions"_L1);
    if (!steps.isArray()) return config;
    QJsonArray sealedSteps = steps.toArray();
    for (qsizetype i = 0; i < sealedSteps.size(); ++i) {
        QJsonObject step = sealedSteps.at(i).toObject();
        if (!step.value("config"_L1).isObject()) continue;
        step.insert("config"_L1, credentialsAsSealed(step.value("config"_L1).toObject()));
        sealedSteps[i] = step;
    }
    config.insert("actions"_L1, sealedSteps);
    return config;
}

// What the store would save for `state` must read back as `state` (the activity cut to its limit,
// as the writer keeps only the newest entries), and writing that again must give the same bytes.
void checkStoreRoundTrip(const PersistedState& state, CredentialCodec& credentials) {
    QByteArray written;
    try {
        written = writeStoredDocument(state, credentials);
    } catch (const RecordError& error) {
        // The fake protector never refuses, so nothing may stop the writer.
        fail("the writer refused a state that was read from a document", error.text(), {});
    }
    PersistedState reread;
    try {
        readStoredDocument(QString::fromUtf8(written), reread, credentials);
    } catch (const RecordError& error) {
        fail("the store's own document does not read back", error.text(), written);
    }
    PersistedState expected = state;
    if (expected.activity.size() > kActivityLimit) expected.activity.resize(kActivityLimit);
    for (Deck& deck : expected.decks) {
        for (Tile& tile : deck.tiles) tile.actionConfig = credentialsAsSealed(tile.actionConfig);
    }
    if (!(reread == expected))
        fail("the document read back differs", firstDifference(expected, reread), written);
    if (writeStoredDocument(reread, credentials) != written) {
        fail("writing the read-back state gives other bytes", {}, written);
    }
}

// The store's load: read, repair an empty deck list, rename older defaults; on a refused document,
// the starter decks and default permissions over whatever the reader had already filled in. Either
// way the result is what the next save writes.
void loadLikeTheStore(const QString& text) {
    platform::FakeSecretProtector protector;
    CredentialCodec credentials(protector);
    PersistedState state;
    try {
        readStoredDocument(text, state, credentials);
        if (state.decks.isEmpty()) {
            state.decks = buildStarterDecks();
            state.activeDeckId = state.decks.first().id;
        }
        PersistedState phoneSide = state;
        migrateOlderNames(phoneSide, false);
        checkStoreRoundTrip(phoneSide, credentials);
        migrateOlderNames(state, true);
    } catch (const RecordError&) {
        state.decks = buildStarterDecks();
        state.activeDeckId = state.decks.first().id;
        state.permissions = Permissions::defaults();
    }
    checkStoreRoundTrip(state, credentials);
}

// One record reader on one object: a refusal is fine, but an accepted record must come back equal
// from its own written form.
template <typename Record>
void checkRecord(const QJsonObject& json, const char* name) {
    Record record;
    try {
        record = Record::fromJson(json);
    } catch (const RecordError&) {
        return;
    }
    const QByteArray written = toJsonText(record.toJson());
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(written, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) {
        fail(name, u"written form is not a JSON object: "_s + error.errorString(), written);
    }
    Record again;
    try {
        again = Record::fromJson(parsed.object());
    } catch (const RecordError& refused) {
        fail(name, u"written form does not read back: "_s + refused.text(), written);
    }
    if (!(again == record)) fail(name, u"read back differs"_s, written);
}

// Tries every record reader on every object of the tree, down to a few levels and a bounded number
// of objects, so one input cannot take seconds.
void checkRecordsIn(const QJsonValue& value, int depth, int& budget) {
    if (depth > 6 || budget <= 0) return;
    if (value.isObject()) {
        --budget;
        const QJsonObject object = value.toObject();
        checkRecord<Deck>(object, "Deck");
        checkRecord<Tile>(object, "Tile");
        checkRecord<Device>(object, "Device");
        checkRecord<ActionResult>(object, "ActionResult");
        checkRecord<Settings>(object, "Settings");
        for (auto it = object.begin(); it != object.end(); ++it)
            checkRecordsIn(it.value(), depth + 1, budget);
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) checkRecordsIn(element, depth + 1, budget);
    }
}

void checkRecords(const QByteArray& bytes) {
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    int budget = 64;
    if (parsed.isObject()) checkRecordsIn(parsed.object(), 0, budget);
    if (parsed.isArray()) checkRecordsIn(parsed.array(), 0, budget);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(discardMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The preferences store hands the document over as text.
    loadLikeTheStore(QString::fromUtf8(bytes));
    checkRecords(bytes);
    return 0;
}
