// The Wayland backend against a recorded portal conversation: a fake portal of the test's own on a
// private bus answers as the desktop portal does (request handles, Response signals, the session's
// Closed signal), and the test checks what the companion asks, what it keeps and what it injects.
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include "fake_portal.h"
#include "platform/linux/portal_desktop_input.h"
#include "platform/linux/portal_input_injector.h"
#include "platform/linux/portal_session.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::PortalDesktopInput;
using corvanta::platform::PortalInputInjector;
using corvanta::platform::PortalSession;
using corvanta::test::FakePortal;

Q_DECLARE_METATYPE(FakePortal::Script)

namespace {

// What one input call put on the bus: the method and the arguments after the session and options.
struct Sent {
    QString member;
    QVariantList values;
    bool operator==(const Sent&) const = default;
};

QList<Sent> inputSent(const FakePortal& portal) {
    QList<Sent> sent;
    for (const FakePortal::Call& call : portal.calls) {
        if (!call.member.startsWith(u"Notify"_s)) continue;
        sent.append({call.member, call.arguments.mid(2)});
    }
    return sent;
}

}  // namespace

class TstPortalSession : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;

    // Leaves the bus as it found it, also when a test stops early.
    struct Fixture {
        QDBusConnection clientBus{QString()};
        QDBusConnection portalBus{QString()};
        std::unique_ptr<FakePortal> portal;
        QString savedToken;
        QString keptToken;
        std::shared_ptr<PortalSession> session;

        ~Fixture() {
            session.reset();
            portalBus.unregisterService(u"org.freedesktop.portal.Desktop"_s);
            portalBus.unregisterObject(u"/org/freedesktop/portal/desktop"_s, QDBusConnection::UnregisterTree);
            portal.reset();
            const QString client = clientBus.name();
            const QString portalName = portalBus.name();
            clientBus = QDBusConnection(QString());
            portalBus = QDBusConnection(QString());
            QDBusConnection::disconnectFromBus(client);
            QDBusConnection::disconnectFromBus(portalName);
        }
    };

    // A fresh pair of connections (the companion's and the portal's) and a session on them.
    std::unique_ptr<Fixture> makeFixture(const FakePortal::Script& script, const QString& keptToken = {}) {
        auto f = std::make_unique<Fixture>();
        const int n = ++m_connections;
        f->clientBus = QDBusConnection::connectToBus(m_address, u"client%1"_s.arg(n));
        f->portalBus = QDBusConnection::connectToBus(m_address, u"portal%1"_s.arg(n));
        f->portal = std::make_unique<FakePortal>(f->portalBus);
        f->portal->script = script;
        f->keptToken = keptToken;
        if (!f->portal->publish()) return nullptr;
        PortalSession::Options options;
        options.bus = f->clientBus;
        Fixture* raw = f.get();
        options.loadRestoreToken = [raw] { return raw->keptToken; };
        options.saveRestoreToken = [raw](const QString& token) { raw->savedToken = token; };
        f->session = std::make_shared<PortalSession>(options);
        return f;
    }

    static void dropFixture(std::unique_ptr<Fixture>& f) { f.reset(); }

    static std::optional<QString> startOf(PortalSession& session) { return QCoro::waitFor(session.start()); }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()) QSKIP("dbus-daemon is not installed");
        // A bus of the test's own that activates nothing: only the fake answers for the portal.
        QFile config(m_folder.filePath(u"bus.conf"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir=%1</listen>\n"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_folder.path())
                .toUtf8());
        config.close();
        m_daemon.start(u"dbus-daemon"_s,
                       {u"--config-file"_s, config.fileName(), u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase() {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
    }

    // The whole first conversation: one remote-desktop session with the screen and both devices,
    // kept until revoked, and the token it returns stored; the next session offers that token.
    void grantedSessionKeepsItsPermission() {
        auto f = makeFixture({});
        QVERIFY(f);
        QVERIFY(PortalSession::portalOffersScreenCast(f->clientBus));
        QCOMPARE(startOf(*f->session), std::nullopt);
        QVERIFY(f->session->isRunning());
        // A PipeWire connection is fetched ahead, so a capture process never waits for one.
        QTRY_COMPARE(f->portal->callsTo(u"OpenPipeWireRemote"_s).size(), 1);

        QStringList order;
        for (const FakePortal::Call& call : f->portal->calls) {
            if (call.interface != u"org.freedesktop.DBus.Properties"_s)
                order << call.interface.section(u'.', -1) + u'.' + call.member;
        }
        QCOMPARE(order, (QStringList{u"RemoteDesktop.CreateSession"_s, u"RemoteDesktop.SelectDevices"_s,
                                     u"ScreenCast.SelectSources"_s, u"RemoteDesktop.Start"_s,
                                     u"ScreenCast.OpenPipeWireRemote"_s}));
        const QVariantMap devices = f->portal->callsTo(u"SelectDevices"_s).first().options();
        QCOMPARE(devices.value(u"types"_s).toUInt(), 3u);
        QCOMPARE(devices.value(u"persist_mode"_s).toUInt(), 2u);
        QVERIFY(!devices.contains(u"restore_token"_s));
        const QVariantMap sources = f->portal->callsTo(u"SelectSources"_s).first().options();
        QCOMPARE(sources.value(u"types"_s).toUInt(), 1u);
        QCOMPARE(sources.value(u"multiple"_s).toBool(), false);
        QCOMPARE(sources.value(u"cursor_mode"_s).toUInt(), 2u);
        // A remote-desktop session keeps its permission through SelectDevices alone.
        QVERIFY(!sources.contains(u"persist_mode"_s));
        QCOMPARE(f->savedToken, u"token-1"_s);
        QCOMPARE(f->session->streams().size(), 1);
        QCOMPARE(f->session->streams().first().node, 42u);
        QCOMPARE(f->session->streams().first().size, QSize(1280, 720));

        const QDBusUnixFileDescriptor remote = f->session->takePipeWireRemote();
        QVERIFY(remote.isValid());
        QCOMPARE(f->portal->callsTo(u"OpenPipeWireRemote"_s)
                     .first()
                     .arguments.first()
                     .value<QDBusObjectPath>()
                     .path(),
                 f->portal->sessionPath);

        f->session->close();
        QTRY_COMPARE(f->portal->callsTo(u"Close"_s).size(), 1);
        QVERIFY(!f->session->isRunning());
        dropFixture(f);

        auto again = makeFixture({}, u"token-1"_s);
        QVERIFY(again);
        QCOMPARE(startOf(*again->session), std::nullopt);
        QCOMPARE(
            again->portal->callsTo(u"SelectDevices"_s).first().options().value(u"restore_token"_s).toString(),
            u"token-1"_s);
        dropFixture(again);
    }

    // Pointer, wheel and text from the phone land on the shared screen in its own pixels.
    void phoneInputGoesThroughTheSession() {
        auto f = makeFixture({});
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::nullopt);
        PortalDesktopInput input(*f->session);
        input.moveTo(0.5, 0.25);
        input.click(1, 1.0, 1.0);
        input.click(0, -3.0, std::nan(""));
        input.scroll(0, 0.5);  // one and a half notches: one now, the half kept
        input.scroll(0.4, 0.5);
        input.typeText(u"aÜ€\n"_s);
        const QList<Sent> expected{
            {u"NotifyPointerMotionAbsolute"_s, {42u, 639.5, 179.75}},
            {u"NotifyPointerMotionAbsolute"_s, {42u, 1279.0, 719.0}},
            {u"NotifyPointerButton"_s, {0x111, 1u}},
            {u"NotifyPointerButton"_s, {0x111, 0u}},
            {u"NotifyPointerMotionAbsolute"_s, {42u, 0.0, 359.5}},
            {u"NotifyPointerButton"_s, {0x110, 1u}},
            {u"NotifyPointerButton"_s, {0x110, 0u}},
            {u"NotifyPointerAxisDiscrete"_s, {0u, 1}},
            {u"NotifyPointerAxisDiscrete"_s, {0u, 2}},
            {u"NotifyPointerAxisDiscrete"_s, {1u, -1}},
            {u"NotifyKeyboardKeysym"_s, {0x61, 1u}},
            {u"NotifyKeyboardKeysym"_s, {0x61, 0u}},
            {u"NotifyKeyboardKeysym"_s, {0xdc, 1u}},
            {u"NotifyKeyboardKeysym"_s, {0xdc, 0u}},
            {u"NotifyKeyboardKeysym"_s, {0x10020ac, 1u}},
            {u"NotifyKeyboardKeysym"_s, {0x10020ac, 0u}},
            {u"NotifyKeyboardKeysym"_s, {0xff0d, 1u}},
            {u"NotifyKeyboardKeysym"_s, {0xff0d, 0u}},
        };
        QTRY_COMPARE(inputSent(*f->portal).size(), expected.size());
        const QList<Sent> sent = inputSent(*f->portal);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(sent[i].member, expected[i].member);
            QCOMPARE(sent[i].values.size(), expected[i].values.size());
            for (qsizetype v = 0; v < expected[i].values.size(); ++v)
                QCOMPARE(sent[i].values[v].toDouble(), expected[i].values[v].toDouble());
        }
        for (const FakePortal::Call& call : f->portal->calls) {
            if (call.member.startsWith(u"Notify"_s))
                QCOMPARE(call.arguments.first().value<QDBusObjectPath>().path(), f->portal->sessionPath);
        }
        dropFixture(f);
    }

    // The trackpad's system calls: relative moves, buttons, wheel notches of 120 and virtual keys.
    void trackpadCallsGoThroughTheSession() {
        auto f = makeFixture({});
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::nullopt);
        PortalInputInjector injector(f->session);
        injector.mouseEvent(0x0001, quint32(-5), 7, 0, 0);  // relative move
        injector.mouseEvent(0x0002 | 0x0004, 0, 0, 0, 0);   // left down and up
        injector.mouseEvent(0x0800, 0, 0, 180, 0);          // wheel away: one notch up, 60 kept
        injector.mouseEvent(0x0800, 0, 0, 60, 0);           // the kept 60 make the next notch
        injector.mouseEvent(0x8001, 65535, 0, 0, 0);        // absolute: the top right corner
        injector.keybdEvent(0x0D, 0, 0, 0);                 // Return down
        injector.keybdEvent(0x0D, 0, 0x0002, 0);            // Return up
        const QList<Sent> expected{
            {u"NotifyPointerMotion"_s, {-5.0, 7.0}},
            {u"NotifyPointerButton"_s, {0x110, 1u}},
            {u"NotifyPointerButton"_s, {0x110, 0u}},
            {u"NotifyPointerAxisDiscrete"_s, {0u, -1}},
            {u"NotifyPointerAxisDiscrete"_s, {0u, -1}},
            {u"NotifyPointerMotionAbsolute"_s, {42u, 1279.0, 0.0}},
            {u"NotifyKeyboardKeysym"_s, {0xff0d, 1u}},
            {u"NotifyKeyboardKeysym"_s, {0xff0d, 0u}},
        };
        QTRY_COMPARE(inputSent(*f->portal).size(), expected.size());
        const QList<Sent> sent = inputSent(*f->portal);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(sent[i].member, expected[i].member);
            for (qsizetype v = 0; v < expected[i].values.size(); ++v)
                QCOMPARE(sent[i].values[v].toDouble(), expected[i].values[v].toDouble());
        }
        dropFixture(f);
    }

    // The trackpad needs no shared screen: its first input asks the desktop for a session, and the
    // input after the answer goes through. A declined session is not asked for again by input.
    void trackpadAsksForASessionOnFirstUse() {
        auto f = makeFixture({});
        QVERIFY(f);
        PortalInputInjector injector(f->session);
        injector.mouseEvent(0x0001, 3, 4, 0, 0);
        injector.mouseEvent(0x0001, 3, 4, 0, 0);  // while asking: dropped, and no second request
        QTRY_VERIFY(f->session->isRunning());
        QCOMPARE(f->portal->callsTo(u"CreateSession"_s).size(), 1);
        injector.mouseEvent(0x0001, 5, 6, 0, 0);
        QTRY_COMPARE(inputSent(*f->portal).size(), 1);
        QCOMPARE(inputSent(*f->portal).first().member, u"NotifyPointerMotion"_s);
        QCOMPARE(inputSent(*f->portal).first().values.first().toDouble(), 5.0);

        f.reset();  // one portal on the bus at a time
        auto declined = makeFixture({});
        QVERIFY(declined);
        declined->portal->script.startResponse = 1;
        PortalInputInjector refused(declined->session);
        refused.keybdEvent(0x0D, 0, 0, 0);
        QTRY_VERIFY(!declined->session->problem().isEmpty());
        refused.keybdEvent(0x0D, 0, 0x0002, 0);
        QTest::qWait(50);
        QCOMPARE(declined->portal->callsTo(u"CreateSession"_s).size(), 1);
        // The session the portal created before the refusal is closed.
        QTRY_COMPARE(declined->portal->callsTo(u"Close"_s).size(), 1);
        QVERIFY(inputSent(*declined->portal).isEmpty());
    }

    // Starts that cannot give a screen say why in words a person understands, and leave no session.
    void failedStartsSayWhy_data() {
        QTest::addColumn<FakePortal::Script>("script");
        QTest::addColumn<QString>("reason");
        FakePortal::Script declined;
        declined.startResponse = 1;
        QTest::newRow("the user declines")
            << declined << u"Screen sharing was declined in the desktop's permission dialog"_s;
        FakePortal::Script ended;
        ended.startResponse = 2;
        QTest::newRow("the portal ends the request")
            << ended << u"The desktop portal ended the request to start"_s;
        FakePortal::Script noScreen;
        noScreen.streams.clear();
        QTest::newRow("no screen granted") << noScreen << u"The desktop granted no screen to share"_s;
        FakePortal::Script noScreenCast;
        noScreenCast.screenCastVersion = 0;
        noScreenCast.remoteDesktopVersion = 0;
        QTest::newRow("no screen-cast portal")
            << noScreenCast
            << u"Screen sharing on Wayland needs the desktop portal with screen casting "
               u"(xdg-desktop-portal and the portal package of this desktop)"_s;
    }

    void failedStartsSayWhy() {
        QFETCH(FakePortal::Script, script);
        QFETCH(QString, reason);
        auto f = makeFixture(script);
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::optional<QString>(reason));
        QVERIFY(!f->session->isRunning());
        QCOMPARE(f->session->problem(), reason);
        QVERIFY(f->savedToken.isEmpty());
        QVERIFY(!f->session->takePipeWireRemote().isValid());
        // Input meanwhile is dropped, not sent.
        PortalDesktopInput(*f->session).click(0, 0.5, 0.5);
        QTest::qWait(50);
        QVERIFY(inputSent(*f->portal).isEmpty());
        dropFixture(f);
    }

    // A portal with screen casting only (wlroots desktops): the screen is shared and kept through
    // SelectSources, and input is refused rather than sent to a session that has no devices.
    void screenCastOnlyPortal() {
        FakePortal::Script script;
        script.remoteDesktopVersion = 0;
        auto f = makeFixture(script, u"kept"_s);
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::nullopt);
        QCOMPARE(f->portal->callsTo(u"CreateSession"_s).first().interface,
                 u"org.freedesktop.portal.ScreenCast"_s);
        QCOMPARE(f->portal->callsTo(u"Start"_s).first().interface, u"org.freedesktop.portal.ScreenCast"_s);
        QVERIFY(f->portal->callsTo(u"SelectDevices"_s).isEmpty());
        const QVariantMap sources = f->portal->callsTo(u"SelectSources"_s).first().options();
        QCOMPARE(sources.value(u"persist_mode"_s).toUInt(), 2u);
        QCOMPARE(sources.value(u"restore_token"_s).toString(), u"kept"_s);
        QVERIFY(!f->session->canPoint());
        PortalDesktopInput(*f->session).moveTo(0.5, 0.5);
        QTest::qWait(50);
        QVERIFY(inputSent(*f->portal).isEmpty());
        dropFixture(f);
    }

    // An older remote-desktop portal cannot keep the permission: nothing is asked to persist.
    void remoteDesktopVersionOneAsksEachTime() {
        FakePortal::Script script;
        script.remoteDesktopVersion = 1;
        script.restoreToken.clear();
        auto f = makeFixture(script, u"stale"_s);
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::nullopt);
        const QVariantMap devices = f->portal->callsTo(u"SelectDevices"_s).first().options();
        QVERIFY(!devices.contains(u"persist_mode"_s));
        QVERIFY(!devices.contains(u"restore_token"_s));
        QVERIFY(f->session->canPoint());
        dropFixture(f);
    }

    // The desktop ends the session (its own "stop sharing"): the companion hears it, says why, and
    // stops sending input.
    void desktopEndsTheSession() {
        auto f = makeFixture({});
        QVERIFY(f);
        QCOMPARE(startOf(*f->session), std::nullopt);
        QSignalSpy closed(f->session.get(), &PortalSession::closed);
        f->portal->closeSession();
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().toString(), u"The desktop ended screen sharing and remote input"_s);
        QVERIFY(!f->session->isRunning());
        PortalDesktopInput(*f->session).typeText(u"x"_s);
        QTest::qWait(50);
        QVERIFY(inputSent(*f->portal).isEmpty());
        dropFixture(f);
    }

    // The portal leaving the bus while its dialog is open ends the start instead of hanging it.
    void portalGoneDuringTheDialog() {
        auto f = makeFixture({});
        QVERIFY(f);
        // The portal never answers Start: it goes away with its dialog open.
        f->portal->script.answerStart = false;
        bool finished = false;
        std::optional<QString> result;
        auto task = [&]() -> QCoro::Task<> {
            result = co_await f->session->start();
            finished = true;
        };
        auto running = task();
        QTRY_VERIFY(!f->portal->callsTo(u"Start"_s).isEmpty() || finished);
        QVERIFY(f->portalBus.unregisterService(u"org.freedesktop.portal.Desktop"_s));
        QTRY_VERIFY(finished);
        QVERIFY(result.has_value());
        QVERIFY(!f->session->isRunning());
        dropFixture(f);
    }

    void keysymsForCharacters_data() {
        QTest::addColumn<uint>("character");
        QTest::addColumn<int>("keysym");
        QTest::newRow("ASCII letter") << uint(U'q') << 0x71;
        QTest::newRow("Latin-1") << uint(U'ß') << 0xdf;
        QTest::newRow("Greek") << uint(U'Ω') << 0x10003a9;
        QTest::newRow("emoji beyond the BMP") << uint(0x1F600) << 0x101f600;
        QTest::newRow("line feed") << uint(U'\n') << 0xff0d;
        QTest::newRow("tab") << uint(U'\t') << 0xff09;
        QTest::newRow("other control") << uint(0x07) << 0;
        QTest::newRow("C1 control") << uint(0x85) << 0;
    }

    void keysymsForCharacters() {
        QFETCH(uint, character);
        QFETCH(int, keysym);
        QCOMPARE(PortalDesktopInput::keysymForCharacter(char32_t(character)), keysym);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstPortalSession)

#include "tst_portal_session.moc"
