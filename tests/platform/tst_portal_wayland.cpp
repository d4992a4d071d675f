// The Wayland backend in a real headless GNOME session of the test's own: mutter without a screen,
// PipeWire with its session manager, and the desktop portals on a private bus. The portal's dialog
// is answered as a person would: the remote-interaction switch and Share clicked with a pointer of
// mutter's own remote-desktop interface. The screen is seen through mutter's own screen cast and the
// capture program. Skipped where these programs are not installed.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoro/QCoroTask>

#include "platform/linux/portal_desktop_input.h"
#include "platform/linux/portal_session.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::PortalDesktopInput;
using corvanta::platform::PortalSession;

namespace {

const QString kDisplayName = u"corvanta-test-wayland"_s;

QList<QByteArray> framesOf(const QByteArray& output) {
    QList<QByteArray> frames;
    qsizetype at = 0;
    while (at + 4 <= output.size()) {
        const auto* length = reinterpret_cast<const uchar*>(output.constData() + at);
        const qsizetype size =
            (qsizetype(length[0]) << 24) | (length[1] << 16) | (length[2] << 8) | length[3];
        if (at + 4 + size > output.size()) break;
        frames.append(output.mid(at + 4, size));
        at += 4 + size;
    }
    return frames;
}

QString program(const QString& name) {
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
    const QString libexec = u"/usr/libexec/"_s + name;
    return QFileInfo(libexec).isExecutable() ? libexec : QString();
}

}  // namespace

// Catches the PipeWire node of a stream of mutter's own screen cast.
class NodeCatcher : public QObject {
    Q_OBJECT

public:
    std::optional<uint> node;

public slots:
    void added(uint added) { node = added; }
};

class TstPortalWayland : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    QList<QProcess*> m_processes;
    QString m_address;
    QDBusConnection m_bus{QString()};
    QString m_pointerSession;

    QProcess* launch(const QString& path, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
        auto* process = new QProcess(this);
        // A test killed on its time limit skips its clean-up: the session's programs go with it.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(path, arguments);
        m_processes.prepend(process);
        return process->waitForStarted() ? process : nullptr;
    }

    bool nameOwned(const QString& name) {
        const QDBusMessage reply =
            m_bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                      u"org.freedesktop.DBus"_s, u"NameHasOwner"_s)
                       << name);
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

    // A click at a pixel of the headless screen through mutter's own remote-desktop session (not the
    // portal's): the pointer goes to the top left corner first, then by the pixel's distance.
    void clickAt(int x, int y) {
        const QString session = u"org.gnome.Mutter.RemoteDesktop.Session"_s;
        const auto call = [&](const QString& method, const QVariantList& arguments) {
            QDBusMessage message = QDBusMessage::createMethodCall(u"org.gnome.Mutter.RemoteDesktop"_s,
                                                                  m_pointerSession, session, method);
            message.setArguments(arguments);
            m_bus.call(message);
        };
        call(u"NotifyPointerMotionRelative"_s, {-10000.0, -10000.0});
        call(u"NotifyPointerMotionRelative"_s, {double(x), double(y)});
        call(u"NotifyPointerButton"_s, {0x110, true});
        call(u"NotifyPointerButton"_s, {0x110, false});
    }

    // A picture of the whole headless screen through mutter's own screen cast and the capture
    // program, on a plain PipeWire connection; null when it cannot be had.
    QImage grabScreen() {
        const QString mutter = u"org.gnome.Mutter.ScreenCast"_s;
        const QDBusMessage created =
            m_bus.call(QDBusMessage::createMethodCall(mutter, u"/org/gnome/Mutter/ScreenCast"_s, mutter,
                                                      u"CreateSession"_s)
                       << QVariantMap());
        if (created.type() != QDBusMessage::ReplyMessage) return {};
        const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
        QVariantMap recordOptions{{u"cursor-mode"_s, 1u}};
        const QDBusMessage recorded = m_bus.call(
            QDBusMessage::createMethodCall(mutter, session, mutter + u".Session"_s, u"RecordMonitor"_s)
            << QString() << recordOptions);
        if (recorded.type() != QDBusMessage::ReplyMessage) return {};
        const QString stream = recorded.arguments().value(0).value<QDBusObjectPath>().path();
        std::optional<uint> node;
        NodeCatcher catcher;
        m_bus.connect(mutter, stream, mutter + u".Stream"_s, u"PipeWireStreamAdded"_s, &catcher,
                      SLOT(added(uint)));
        m_bus.call(QDBusMessage::createMethodCall(mutter, session, mutter + u".Session"_s, u"Start"_s));
        if (!QTest::qWaitFor([&] { return catcher.node.has_value(); }, 10000)) return {};
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = m_runtime.filePath(u"pipewire-0"_s).toLocal8Bit();
        std::strncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return {};
        QProcess capture;
        capture.setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
        capture.start(QStringLiteral(PORTAL_CAPTURE_PROGRAM),
                      {u"--pipewire-fd"_s, QString::number(fd), u"--node"_s, QString::number(*catcher.node),
                       u"--frames"_s, u"1"_s});
        ::close(fd);
        if (!capture.waitForFinished(20000)) capture.kill();
        m_bus.call(QDBusMessage::createMethodCall(mutter, session, mutter + u".Session"_s, u"Stop"_s));
        const QList<QByteArray> frames = framesOf(capture.readAllStandardOutput());
        return frames.isEmpty() ? QImage() : QImage::fromData(frames.first(), "JPEG");
    }

private slots:
    void initTestCase() {
        for (const QString& name : {u"dbus-daemon"_s, u"mutter"_s, u"pipewire"_s, u"wireplumber"_s,
                                    u"xdg-desktop-portal"_s, u"xdg-desktop-portal-gnome"_s}) {
            if (program(name).isEmpty()) QSKIP(qPrintable(name + u" is not installed"_s));
        }
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        environment.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
        environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
        environment.insert(u"WAYLAND_DISPLAY"_s, kDisplayName);
        environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
        environment.insert(u"HOME"_s, m_runtime.path());
        environment.remove(u"DISPLAY"_s);

        // The session bus, whose activated services (the portals) inherit this environment.
        auto* bus = new QProcess(this);
        bus->setProcessEnvironment(environment);
        bus->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bus->start(program(u"dbus-daemon"_s), {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        m_processes.prepend(bus);
        QVERIFY(bus->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(bus->canReadLine(), 10000);
        m_address = QString::fromUtf8(bus->readLine()).trimmed();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        m_bus = QDBusConnection::connectToBus(m_address, u"wayland-test"_s);
        QVERIFY(m_bus.isConnected());

        QVERIFY(launch(program(u"pipewire"_s), {}, environment));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_runtime.filePath(u"pipewire-0"_s)), 10000);
        QVERIFY(launch(program(u"wireplumber"_s), {}, environment));
        QVERIFY(launch(program(u"mutter"_s),
                       {u"--wayland"_s, u"--headless"_s, u"--no-x11"_s, u"--virtual-monitor"_s, u"1280x720"_s,
                        u"--wayland-display"_s, kDisplayName},
                       environment));
        QTRY_VERIFY_WITH_TIMEOUT(nameOwned(u"org.gnome.Mutter.RemoteDesktop"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(nameOwned(u"org.gnome.Mutter.ScreenCast"_s), 20000);

        // A pointer of the test's own, for the portal's dialog.
        const QDBusMessage created = m_bus.call(QDBusMessage::createMethodCall(
            u"org.gnome.Mutter.RemoteDesktop"_s, u"/org/gnome/Mutter/RemoteDesktop"_s,
            u"org.gnome.Mutter.RemoteDesktop"_s, u"CreateSession"_s));
        QCOMPARE(created.type(), QDBusMessage::ReplyMessage);
        m_pointerSession = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage started = m_bus.call(
            QDBusMessage::createMethodCall(u"org.gnome.Mutter.RemoteDesktop"_s, m_pointerSession,
                                           u"org.gnome.Mutter.RemoteDesktop.Session"_s, u"Start"_s));
        QCOMPARE(started.type(), QDBusMessage::ReplyMessage);
    }

    void cleanupTestCase() {
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(u"wayland-test"_s);
        for (QProcess* process : std::as_const(m_processes)) {
            process->terminate();
            if (!process->waitForFinished(5000)) process->kill();
            process->waitForFinished(2000);
        }
    }

    // The whole path: the portal's dialog answered once, the screen's pictures as JPEG frames of its
    // size, and input accepted by the desktop.
    void sharesTheScreenAndTakesInput() {
        QVERIFY(PortalSession::portalOffersScreenCast(m_bus));
        QString savedToken;
        PortalSession::Options options;
        options.bus = m_bus;
        options.saveRestoreToken = [&savedToken](const QString& token) { savedToken = token; };
        PortalSession session(options);

        std::optional<std::optional<QString>> result;
        auto run = [&]() -> QCoro::Task<> { result = co_await session.start(); };
        auto task = run();
        // The desktop's dialog, as a person meets it: the screen chosen, remote interaction off.
        // Where mutter 43 with its portal draws the switch and the Share button on a 1280×720 screen;
        // both turn blue (the button once the dialog is up, the switch once it is on).
        const QPoint share(852, 233);
        const QPoint shareEdge(818, 222);  // beside the label
        const QPoint allowInput(830, 432);
        const QPoint allowInputTrack(811, 432);  // under the knob while off
        const auto blue = [](const QImage& picture, QPoint at) {
            const QColor c = picture.pixelColor(at);
            return c.blue() > 180 && c.red() < 120;
        };
        QImage screen;
        QVERIFY(QTest::qWaitFor(
            [&] {
                screen = grabScreen();
                return !screen.isNull() && blue(screen, shareEdge);
            },
            30000));
        QVERIFY(!result.has_value());
        QCOMPARE(screen.size(), QSize(1280, 720));
        QVERIFY(!blue(screen, allowInputTrack));
        if (!qEnvironmentVariableIsEmpty("CORVANTA_WAYLAND_SHOTS"))
            screen.save(qEnvironmentVariable("CORVANTA_WAYLAND_SHOTS") + u"/dialog.png"_s);
        QVERIFY(QTest::qWaitFor(
            [&] {
                clickAt(allowInput.x(), allowInput.y());
                QTest::qWait(300);
                screen = grabScreen();
                return !screen.isNull() && blue(screen, allowInputTrack);
            },
            20000));
        clickAt(share.x(), share.y());
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 30000);
        QCOMPARE(*result, std::nullopt);
        QCOMPARE(session.streams().size(), 1);
        QCOMPARE(session.streams().first().size, QSize(1280, 720));
        QVERIFY(session.canPoint());
        QVERIFY(session.canType());

        // Input the desktop refuses is said in a warning; none may come.
        QTest::failOnWarning(QRegularExpression(u"refused"_s));
        PortalDesktopInput input(session);
        input.moveTo(0.5, 0.5);
        input.click(0, 0.25, 0.75);
        input.scroll(0, 0.5);
        input.typeText(u"ab"_s);

        const QDBusUnixFileDescriptor remote = session.takePipeWireRemote();
        QVERIFY(remote.isValid());
        const int fd = remote.fileDescriptor();
        QProcess capture;
        capture.setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
        capture.setProcessChannelMode(QProcess::SeparateChannels);
        capture.start(QStringLiteral(PORTAL_CAPTURE_PROGRAM),
                      {u"--pipewire-fd"_s, QString::number(fd), u"--node"_s,
                       QString::number(session.streams().first().node), u"--frames"_s, u"2"_s});
        QVERIFY(capture.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(capture.state() == QProcess::NotRunning, 30000);
        const QByteArray errors = capture.readAllStandardError();
        QVERIFY2(capture.exitCode() == 0, errors.constData());
        const QList<QByteArray> frames = framesOf(capture.readAllStandardOutput());
        QCOMPARE(frames.size(), 2);
        const QImage picture = QImage::fromData(frames.last(), "JPEG");
        QCOMPARE(picture.size(), QSize(1280, 720));

        session.close();
        QVERIFY(!session.isRunning());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstPortalWayland)

#include "tst_portal_wayland.moc"
