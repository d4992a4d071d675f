// Feeds arbitrary frames from "the computer" to a paired phone: the phone role's store with its real
// PhoneLink and PhoneClient, connected over loopback (and the secure link) to a scripted computer. Every computer→phone
// message the phone reads (deckSync with its decks and tiles, liveData, forceDeck,
// screenShareStarted, appIconResult, result, …) goes through the reader and into the store. Each
// frame is followed by a liveData marker that the store must take in, proving the phone survived
// the frame and kept its connection; the decks it holds must still save and read back.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/stored_document.h"
#include "net/message_reader.h"
#include "net/phone_link.h"
#include "net/server_channel.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct World {
    std::unique_ptr<QCoreApplication> app;
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    std::unique_ptr<QWebSocketServer> computer;
    secure::IdentityKey identity = secure::IdentityKey::generate();
    QList<QByteArray> phones;                       // static keys that paired
    std::unique_ptr<ServerChannel> phoneConnection;  // the computer's end
    std::unique_ptr<AppStore> store;
    PhoneLink* link = nullptr;
    quint64 marker = 0;
};

World* world = nullptr;

void acceptPhone() {
    QWebSocket* socket = world->computer->nextPendingConnection();
    const QString paired =
        u"{\"type\":\"pairResult\",\"ok\":true,\"macName\":\"Fuzz PC\",\"macAddress\":\"AA-BB-CC-DD-EE-FF\"}"_s;
    ServerChannel::Handlers handlers{
        .onMessage =
            [paired](const QString& text) {
                if (text.contains(u"\"type\":\"pair\""_s)) world->phoneConnection->send(paired);
            },
        .onEvent =
            [paired](const secure::ChannelEvent& event) {
                if (const auto* done = std::get_if<secure::Paired>(&event)) world->phones << done->peerStaticKey;
                if (std::holds_alternative<secure::Resumed>(event)) world->phoneConnection->send(paired);
            },
    };
    secure::ComputerChannel channel(
        world->identity, [] { return std::variant<QString, secure::Refusal>(u"123456"_s); },
        [](const QByteArray& key) { return world->phones.contains(key); });
    world->phoneConnection = std::make_unique<ServerChannel>(socket, std::move(channel), handlers);
    world->phoneConnection->limitMessages(64 * 1024 * 1024);
    world->phoneConnection->greet(QString());
}

void pair() {
    const quint16 port = world->computer->serverPort();
    const PairingResult paired =
        QCoro::waitFor(world->link->submitPairing(u"123456"_s, u"127.0.0.1"_s, port));
    if (!paired.ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler(discardMessages);  // "deckSync parse error: …" and the like, by the thousand
    world = new World;
    world->app = std::make_unique<QCoreApplication>(*argc, *argv);
    world->computer = std::make_unique<QWebSocketServer>(u"fuzz"_s, QWebSocketServer::NonSecureMode);
    if (!world->computer->listen(QHostAddress::LocalHost, 0)) abort();
    QObject::connect(world->computer.get(), &QWebSocketServer::newConnection, [] { acceptPhone(); });

    PhoneLink::Options options;
    options.discovery = {QHostAddress(QHostAddress::LocalHost), 0};
    options.wakeTarget = {QHostAddress(QHostAddress::LocalHost), 9};
    world->store = std::make_unique<AppStore>(false, AppStore::Platform{world->prefs, world->secrets},
                                              [options](AppStore& s) {
                                                  auto made = std::make_unique<PhoneLink>(s, options);
                                                  world->link = made.get();
                                                  return made;
                                              });
    if (!waitUntil([] { return world->store->ready(); })) abort();
    pair();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString frame =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The reader on its own. A run's answer in the computer's own form skips the general parser; with a
    // trailing newline every frame takes the general path, and both must read the same.
    const std::optional<MacMessage> message = readMacMessage(frame);
    const std::optional<MacMessage> general = readMacMessage(frame + u'\n');
    if (message.has_value() != general.has_value()) abort();
    if (message && std::holds_alternative<RunResult>(*message)) {
        const auto& read = std::get<RunResult>(*message);
        const auto& generalRead = std::get<RunResult>(*general);
        if (read.requestId != generalRead.requestId || read.tileId != generalRead.tileId ||
            read.status != generalRead.status || read.message != generalRead.message)
            abort();
    }

    // A frame may end the link (the computer's side cannot be told apart from a real one): pair again.
    if (world->store->connectionState() != u"connected"_s) pair();
    world->phoneConnection->send(frame);
    const QString marker = QString::number(++world->marker);
    world->phoneConnection->send(u"{\"type\":\"liveData\",\"data\":{\"fuzzMarker\":\""_s + marker + u"\"}}"_s);
    if (!waitUntil([&] { return world->store->session().liveData.value(u"fuzzMarker"_s) == marker; }))
        abort();

    // Whatever the phone took in must save and read back.
    CredentialCodec codec(world->secrets);
    PersistedState reread;
    readStoredDocument(QString::fromUtf8(writeStoredDocument(world->store->persisted(), codec)), reread,
                       codec);
    if (reread.decks.size() != world->store->decks().size()) abort();
    return 0;
}
