#include "phone_shell_fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include "companion_fixture.h"
#include "net/msg.h"
#include "support/fake_mac_server.h"
#include "ui/phone/phone_device.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

QJsonObject tile(const QString& id, const QString& label, const QString& icon, const QString& type,
                 const QJsonObject& config, int position, bool confirm = false) {
    return QJsonObject{{u"id"_s, id},
                       {u"label"_s, label},
                       {u"icon"_s, icon},
                       {u"color"_s, u"teal"_s},
                       {u"actionType"_s, type},
                       {u"actionConfig"_s, config},
                       {u"requiresConfirmation"_s, confirm},
                       {u"position"_s, position}};
}

QJsonObject deck(const QString& id, const QString& name, int gridSize, const QString& theme,
                 const QJsonArray& tiles) {
    return QJsonObject{
        {u"id"_s, id},       {u"name"_s, name},   {u"icon"_s, u"grid"_s},    {u"tiles"_s, tiles},
        {u"createdAt"_s, 1}, {u"updatedAt"_s, 1}, {u"gridSize"_s, gridSize}, {u"theme"_s, theme}};
}

QString twoDecks() {
    const QJsonArray decks{
        deck(u"deckA"_s, u"Work"_s, 4, u"default"_s,
             {tile(u"t1"_s, u"Docs"_s, u"globe"_s, u"openUrl"_s, {{u"url"_s, u"https://example.org"_s}}, 0),
              tile(u"t2"_s, u"Clean up"_s, u"terminal"_s, u"shell"_s,
                   {{u"command"_s, u"del /q C:\\tmp\\*"_s}}, 1, true)}),
        deck(u"deckB"_s, u"Media"_s, 3, u"neon"_s,
             {tile(u"t3"_s, u"Next"_s, u"skipNext"_s, u"media"_s, {{u"mediaCommand"_s, u"next"_s}}, 0)})};
    return QString::fromUtf8(
        QJsonDocument(
            QJsonObject{{u"type"_s, u"deckSync"_s}, {u"decks"_s, decks}, {u"activeDeckId"_s, u"deckA"_s}})
            .toJson(QJsonDocument::Compact));
}

}  // namespace

PhoneShellFixture::PhoneShellFixture(QObject* parent) : QObject(parent) {}

PhoneShellFixture::~PhoneShellFixture() {
    m_device.reset();
    if (m_phone && m_phone->store) m_phone->store->dispose();
    if (m_companion) {
        if (m_companion->phone.store) m_companion->phone.store->dispose();
        if (m_companion->computer) m_companion->computer->dispose();
    }
}

AppStore* PhoneShellFixture::store() const {
    if (m_phone) return m_phone->store.get();
    return m_companion ? m_companion->phone.store.get() : nullptr;
}

void PhoneShellFixture::makeDevice(PhoneStoreFixture& phone) {
    m_device = std::make_unique<PhoneDevice>(PhoneDevice::Services{phone.prefs,
                                                                   m_haptics,
                                                                   m_click,
                                                                   m_orientation,
                                                                   m_review,
                                                                   QStringLiteral(CORVANTA_SOUNDS_DIR),
                                                                   {},
                                                                   &m_linkOpener});
    connect(m_device.get(), &PhoneDevice::soundPlayed, this,
            [this](const QString& name) { m_sounds << name; });
    phone.store->updateSettings(true);                    // the first-run slides are seen
    phone.prefs.writeBool(u"has_seen_showcase"_s, true);  // and the tour
    emit started();
}

bool PhoneShellFixture::pairWithFakeComputer() {
    m_server = std::make_unique<testing::FakeMacServer>();
    m_server->syncFrame = twoDecks();
    m_phone = std::make_unique<PhoneStoreFixture>();
    m_phone->start();
    const net::PairingResult paired =
        QCoro::waitFor(m_phone->link->submitPairing(u"123456"_s, u"127.0.0.1"_s, m_server->port()));
    if (!paired.ok || !QTest::qWaitFor([&] { return m_phone->store->decks().size() == 2; })) return false;
    makeDevice(*m_phone);
    return true;
}

bool PhoneShellFixture::pairWithCompanion() {
    m_companion = std::make_unique<CompanionFixture>();
    if (!m_companion->startAndPair()) return false;
    // The phone shows the computer's decks, not its own starter decks.
    if (!QTest::qWaitFor([&] { return m_companion->phone.store->decks() == m_companion->computer->decks(); }))
        return false;
    makeDevice(m_companion->phone);
    return true;
}

bool PhoneShellFixture::pairWithStreamingCompanion() {
    QImage picture(320, 180, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 160, 180, Qt::red);
    painter.fillRect(160, 0, 160, 180, Qt::blue);
    painter.end();
    const QString path = m_dir.filePath(u"screen.jpg"_s);
    if (!picture.save(path, "JPEG")) return false;
    m_companion =
        std::make_unique<CompanionFixture>(QStringList{u"--jpeg"_s, path, u"--interval"_s, u"40"_s});
    if (!m_companion->startAndPair()) return false;
    makeDevice(m_companion->phone);
    return true;
}

bool PhoneShellFixture::setCompanionSharing(bool on) {
    if (!m_companion) return false;
    if (m_companion->computer->session().isScreenSharing == on) return true;
    return !QCoro::waitFor(m_companion->services->toggleScreenShare()).has_value();
}

QStringList PhoneShellFixture::companionInputLines() const {
    return m_companion ? m_companion->inputLines() : QStringList{};
}

bool PhoneShellFixture::dropCompanionLink() {
    if (!m_companion) return false;
    AppStore& phone = *m_companion->phone.store;
    if (m_companion->services->host().server()->closeDevice(m_companion->computer->devices().first().id) != 1)
        return false;
    return QTest::qWaitFor([&] { return phone.connectionState() != u"connected"_s; }) &&
           QTest::qWaitFor([&] { return phone.connectionState() == u"connected"_s; }, 10000);
}

int PhoneShellFixture::startSecondComputer() {
    m_secondServer = std::make_unique<testing::FakeMacServer>();
    m_secondServer->name = u"Studio"_s;
    m_secondServer->code = u"975310"_s;
    return m_secondServer->port();
}

void PhoneShellFixture::receiveLink(const QString& text, int usableMs) {
    store()->session().pairingLink = ReceivedPairingLink(text, usableMs);
    store()->notifyListeners();
}

bool PhoneShellFixture::hasWaitingLink() const {
    return store() && store()->session().pairingLink.has_value();
}

QVariantList PhoneShellFixture::received(const QString& type) const {
    QVariantList list;
    if (!m_server) return list;
    for (const QJsonObject& message : m_server->messages(type)) list << message.toVariantMap();
    return list;
}

bool PhoneShellFixture::answerRun(const QString& status, const QString& message) {
    const QList<QJsonObject> runs = m_server ? m_server->messages(u"run"_s) : QList<QJsonObject>{};
    if (m_answeredRuns >= runs.size()) return false;
    const QJsonObject run = runs.at(m_answeredRuns++);
    m_server->sendText(net::Msg::result(run.value("requestId"_L1).toString(),
                                        run.value("tile"_L1).toObject().value("id"_L1).toString(), status,
                                        message));
    return true;
}

void PhoneShellFixture::sendToPhone(const QVariantMap& message) {
    if (m_server)
        m_server->sendText(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(message)).toJson()));
}

void PhoneShellFixture::dropLink() {
    if (!m_server || !m_phone) return;
    // The computer goes away for good: the phone looks for it in vain, and is shown as having given up.
    m_server->stopListening();
    m_server->closeConnections();
    (void)QTest::qWaitFor([&] { return m_phone->store->connectionState() == u"reconnecting"_s; });
    showConnectionState(u"offline"_s);
}

void PhoneShellFixture::showConnectionState(const QString& state) {
    if (!m_phone && !m_companion) qFatal("pair first");
    PhoneStoreFixture& phone = m_phone ? *m_phone : m_companion->phone;
    phone.store->session().connectionState = state;
    phone.store->notifyListeners();
}

void PhoneShellFixture::setRunCount(int count) {
    if (!m_phone && !m_companion) qFatal("pair first");
    PhoneStoreFixture& phone = m_phone ? *m_phone : m_companion->phone;
    phone.prefs.writeInt(u"tile_run_count"_s, count);
}

QVariantList PhoneShellFixture::companionDecks() {
    if (!m_companion) return {};
    m_companion->computer->flushPendingSave();
    const QString text = m_companion->prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString());
    return QJsonDocument::fromJson(text.toUtf8()).object().value("decks"_L1).toArray().toVariantList();
}

QVariantList PhoneShellFixture::phoneDecks() const {
    QVariantList list;
    if (const AppStore* phone = store()) {
        for (const Deck& each : phone->decks()) list << each.toJson().toJsonObject().toVariantMap();
    }
    return list;
}

QString PhoneShellFixture::shotsFolder() const {
    const QString folder = qEnvironmentVariable("PHONE_SHOTS");
    return folder.isEmpty() ? u"."_s : folder;
}
