#include "portal_session.h"

#include <cmath>

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDebug>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

const QString kPortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString kRemoteDesktop = u"org.freedesktop.portal.RemoteDesktop"_s;
const QString kScreenCast = u"org.freedesktop.portal.ScreenCast"_s;
const QString kRequest = u"org.freedesktop.portal.Request"_s;
const QString kSession = u"org.freedesktop.portal.Session"_s;

constexpr uint kKeyboard = 1;
constexpr uint kPointer = 2;
constexpr uint kMonitor = 1;
constexpr uint kCursorEmbedded = 2;
constexpr uint kPersistUntilRevoked = 2;
// A start's one call that is not a dialog (CreateSession, OpenPipeWireRemote) answers within this.
constexpr int kCallTimeoutMs = 5000;

// The size or position pair of a stream's properties, (ii) on the bus.
std::optional<QPoint> pairOf(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    int first = 0, second = 0;
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return QPoint(first, second);
}

QList<PortalStream> streamsOf(const QVariant& value) {
    QList<PortalStream> streams;
    if (!value.canConvert<QDBusArgument>()) return streams;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        PortalStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.node >> properties;
        argument.endStructure();
        if (const std::optional<QPoint> size = pairOf(properties.value(u"size"_s)))
            stream.size = QSize(size->x(), size->y());
        if (const std::optional<QPoint> position = pairOf(properties.value(u"position"_s)))
            stream.position = *position;
        streams.append(stream);
    }
    argument.endArray();
    return streams;
}

QString pathOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

}  // namespace

// One portal request: the Response signal of its object, or the portal's disappearance, or the
// session's close, whichever comes first. One object per request, because a signal awaited more
// than once is not safe to reuse.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool answered = false;
    uint code = 2;
    QVariantMap results;

    void answer(uint responseCode, const QVariantMap& responseResults) {
        if (answered) return;
        answered = true;
        code = responseCode;
        results = responseResults;
        emit done();
    }

public slots:
    void onResponse(uint responseCode, const QVariantMap& responseResults) {
        answer(responseCode, responseResults);
    }

signals:
    void done();
};

// Opened once the start under way has ended.
class PortalStartGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void opened();
};

PortalSession::PortalSession(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_bus(m_options.bus ? *m_options.bus : QDBusConnection::sessionBus()) {
    auto* watcher =
        new QDBusServiceWatcher(m_options.service, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &PortalSession::onPortalGone);
}

PortalSession::~PortalSession() {
    close();
}

bool PortalSession::isWaylandSession() {
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland"_s, Qt::CaseInsensitive) == 0) return true;
    // A session type of x11 wins over a Wayland socket left in the environment.
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"x11"_s, Qt::CaseInsensitive) == 0) return false;
    return !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
}

bool PortalSession::portalOffersScreenCast(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface()) return false;
    // Asked of the bus alone, so the portal is not started before anybody shares.
    if (bus.interface()->isServiceRegistered(service)) return true;
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                                u"org.freedesktop.DBus"_s, u"ListActivatableNames"_s));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toStringList().contains(service);
}

QCoro::Task<std::optional<uint>> PortalSession::property(const QString& interface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(m_options.service, kPortalPath,
                                                      u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << interface << name;
    const QDBusMessage reply = co_await m_bus.asyncCall(get, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return std::nullopt;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    co_return ok ? std::optional<uint>(number) : std::nullopt;
}

bool PortalSession::canPoint() const {
    return isRunning() && (m_devices & kPointer) && !m_streams.isEmpty();
}

bool PortalSession::canType() const {
    return isRunning() && (m_devices & kKeyboard);
}

QCoro::Task<std::optional<QString>> PortalSession::start() {
    QPointer<PortalSession> self(this);
    while (m_starting && m_startGate) {
        co_await qCoro(m_startGate.data(), &PortalStartGate::opened);
        if (!self) co_return u"The companion is closing"_s;
    }
    if (isRunning()) co_return std::nullopt;
    m_starting = true;
    m_startGate = new PortalStartGate(this);
    std::optional<QString> failure = co_await doStart();
    if (!self) co_return failure;
    m_starting = false;
    if (failure) {
        // A session the portal created before the failure is closed, not left behind.
        const QString problem = *failure;
        close();
        m_problem = problem;
    } else {
        m_problem.clear();
        m_lastDropReason.clear();
    }
    PortalStartGate* gate = m_startGate.data();
    m_startGate = nullptr;
    emit gate->opened();
    gate->deleteLater();
    co_return failure;
}

QCoro::Task<std::optional<QString>> PortalSession::doStart() {
    QPointer<PortalSession> self(this);
    if (!m_bus.isConnected())
        co_return u"Screen sharing on Wayland needs the desktop's session bus, and none was found"_s;
    const QString version = u"version"_s;
    const QString cursorModesName = u"AvailableCursorModes"_s;
    const std::optional<uint> castVersion = co_await property(kScreenCast, version);
    if (!self) co_return u"The companion is closing"_s;
    if (!castVersion) {
        co_return u"Screen sharing on Wayland needs the desktop portal with screen casting "
                  u"(xdg-desktop-portal and the portal package of this desktop)"_s;
    }
    const std::optional<uint> remoteVersion = co_await property(kRemoteDesktop, version);
    m_remoteDesktop = remoteVersion.has_value();
    const std::optional<uint> cursorModes = co_await property(kScreenCast, cursorModesName);
    if (!self) co_return u"The companion is closing"_s;

    // Remote desktop sessions keep their permission from version 2 on; a screen cast alone from 4.
    const bool keepsPermission = m_remoteDesktop ? *remoteVersion >= 2 : *castVersion >= 4;
    const QString restoreToken =
        keepsPermission && m_options.loadRestoreToken ? m_options.loadRestoreToken() : QString();
    const auto persistence = [&](QVariantMap options) {
        if (!keepsPermission) return options;
        options.insert(u"persist_mode"_s, QVariant::fromValue(kPersistUntilRevoked));
        if (!restoreToken.isEmpty()) options.insert(u"restore_token"_s, restoreToken);
        return options;
    };

    const QString creator = m_remoteDesktop ? kRemoteDesktop : kScreenCast;
    const QString sessionToken = u"corvanta_session%1"_s.arg(++m_tokens);
    QVariantMap createOptions;
    createOptions.insert(u"session_handle_token"_s, sessionToken);
    const QString createMethod = u"CreateSession"_s;
    const Response created = co_await request(creator, createMethod, QVariantList(), createOptions);
    if (!self) co_return u"The companion is closing"_s;
    if (created.code != 0) co_return failureText(u"create a session"_s, created);
    m_sessionHandle = pathOf(created.results.value(u"session_handle"_s));
    if (m_sessionHandle.isEmpty()) co_return u"The desktop portal created a session without a handle"_s;
    m_bus.connect(m_options.service, m_sessionHandle, kSession, u"Closed"_s, this,
                  SLOT(onSessionClosed(QVariantMap)));

    const QVariant session = QVariant::fromValue(QDBusObjectPath(m_sessionHandle));
    if (m_remoteDesktop) {
        QVariantMap deviceOptions;
        deviceOptions.insert(u"types"_s, QVariant::fromValue(kKeyboard | kPointer));
        deviceOptions = persistence(deviceOptions);
        QVariantList deviceArguments;
        deviceArguments.append(session);
        const QString selectDevices = u"SelectDevices"_s;
        const Response devices =
            co_await request(kRemoteDesktop, selectDevices, deviceArguments, deviceOptions);
        if (!self) co_return u"The companion is closing"_s;
        if (devices.code != 0) co_return failureText(u"choose the input devices"_s, devices);
    }
    QVariantMap sources;
    sources.insert(u"types"_s, QVariant::fromValue(kMonitor));
    sources.insert(u"multiple"_s, false);
    // The pointer is drawn into the picture, so the phone sees where it is.
    if (cursorModes.value_or(0) & kCursorEmbedded)
        sources.insert(u"cursor_mode"_s, QVariant::fromValue(kCursorEmbedded));
    if (!m_remoteDesktop) sources = persistence(sources);
    QVariantList sourceArguments;
    sourceArguments.append(session);
    const QString selectSources = u"SelectSources"_s;
    const Response selected = co_await request(kScreenCast, selectSources, sourceArguments, sources);
    if (!self) co_return u"The companion is closing"_s;
    if (selected.code != 0) co_return failureText(u"choose the screen"_s, selected);

    QVariantList startArguments;
    startArguments.append(session);
    startArguments.append(QString());  // no parent window: the companion's may be hidden
    const QString startMethod = u"Start"_s;
    const QVariantMap startOptions;
    const Response started = co_await request(creator, startMethod, startArguments, startOptions);
    if (!self) co_return u"The companion is closing"_s;
    if (started.code != 0) co_return failureText(u"start"_s, started);

    m_streams = streamsOf(started.results.value(u"streams"_s));
    m_devices = m_remoteDesktop ? started.results.value(u"devices"_s).toUInt() : 0;
    if (m_streams.isEmpty()) co_return u"The desktop granted no screen to share"_s;
    const QString newToken = started.results.value(u"restore_token"_s).toString();
    if (keepsPermission && !newToken.isEmpty() && m_options.saveRestoreToken)
        m_options.saveRestoreToken(newToken);
    if (m_remoteDesktop && !keepsPermission)
        qInfo().noquote()
            << u"This desktop's portal cannot keep the remote-desktop permission; it asks at each start"_s;
    qInfo().noquote() << u"Portal session started: %1×%2 screen, input %3"_s
                             .arg(m_streams.first().size.width())
                             .arg(m_streams.first().size.height())
                             .arg(m_devices & kPointer ? u"granted"_s : u"not granted"_s);
    // The first capture process starts right after this; its PipeWire connection is ready by then.
    QDBusMessage open =
        QDBusMessage::createMethodCall(m_options.service, kPortalPath, kScreenCast, u"OpenPipeWireRemote"_s);
    open << session << QVariantMap();
    const QDBusMessage opened = co_await m_bus.asyncCall(open, kCallTimeoutMs);
    if (!self) co_return u"The companion is closing"_s;
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().isEmpty())
        co_return u"The desktop portal gave no PipeWire connection: "_s + opened.errorMessage();
    m_spareRemote = opened.arguments().first().value<QDBusUnixFileDescriptor>();
    co_return std::nullopt;
}

QString PortalSession::failureText(const QString& step, const Response& response) const {
    if (!response.error.isEmpty()) return u"The desktop portal could not %1: %2"_s.arg(step, response.error);
    if (response.code == 1) return u"Screen sharing was declined in the desktop's permission dialog"_s;
    return u"The desktop portal ended the request to %1"_s.arg(step);
}

QCoro::Task<PortalSession::Response> PortalSession::request(const QString& interface, const QString& method,
                                                            QVariantList arguments, QVariantMap options) {
    QPointer<PortalSession> self(this);
    const QString token = u"corvanta%1"_s.arg(++m_tokens);
    options.insert(u"handle_token"_s, token);
    // The request object's path is known before the call, so its answer cannot slip past.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    QString path = u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' + token;

    QPointer<PortalRequest> pending = new PortalRequest(this);
    m_openRequests.append(pending);
    m_bus.connect(m_options.service, path, kRequest, u"Response"_s, pending,
                  SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(m_options.service, kPortalPath, interface, method);
    arguments.append(options);
    call.setArguments(arguments);
    const QDBusMessage reply = co_await m_bus.asyncCall(call, kCallTimeoutMs);
    Response response;
    if (!self || !pending) co_return response;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        response.error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        pending->deleteLater();
        co_return response;
    }
    // Portals older than the handle_token convention answer on a path of their own.
    const QString handle = reply.arguments().isEmpty() ? QString() : pathOf(reply.arguments().first());
    if (!handle.isEmpty() && handle != path) {
        m_bus.disconnect(m_options.service, path, kRequest, u"Response"_s, pending,
                         SLOT(onResponse(uint, QVariantMap)));
        m_bus.connect(m_options.service, handle, kRequest, u"Response"_s, pending,
                      SLOT(onResponse(uint, QVariantMap)));
        path = handle;
    }
    if (!pending->answered) co_await qCoro(pending.data(), &PortalRequest::done);
    if (!self || !pending) co_return response;
    response.code = pending->code;
    response.results = pending->results;
    m_bus.disconnect(m_options.service, path, kRequest, u"Response"_s, pending,
                     SLOT(onResponse(uint, QVariantMap)));
    m_openRequests.removeAll(pending);
    pending->deleteLater();
    co_return response;
}

QDBusUnixFileDescriptor PortalSession::takePipeWireRemote() {
    if (!isRunning()) {
        if (m_problem.isEmpty()) m_problem = u"The portal session does not run"_s;
        return {};
    }
    QDBusUnixFileDescriptor remote = m_spareRemote;
    m_spareRemote = QDBusUnixFileDescriptor();
    // Never waited for here: a capture restarted before the next connection came back fails once
    // and is started again after its back-off, by when the connection is there.
    if (!remote.isValid()) m_problem = u"The desktop portal's PipeWire connection is not ready yet"_s;
    prefetchRemote();
    return remote;
}

// Each capture process needs a connection of its own; one is kept ready so a start never waits.
void PortalSession::prefetchRemote() {
    if (m_fetchingRemote || m_spareRemote.isValid() || !isRunning()) return;
    m_fetchingRemote = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_options.service, kPortalPath, kScreenCast, u"OpenPipeWireRemote"_s);
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle)) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    const QString session = m_sessionHandle;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, session] {
        watcher->deleteLater();
        m_fetchingRemote = false;
        const QDBusMessage reply = watcher->reply();
        if (session != m_sessionHandle || reply.type() != QDBusMessage::ReplyMessage ||
            reply.arguments().isEmpty())
            return;
        m_spareRemote = reply.arguments().first().value<QDBusUnixFileDescriptor>();
    });
}

void PortalSession::close() {
    for (const QPointer<PortalRequest>& pending : std::as_const(m_openRequests)) {
        if (pending) pending->answer(2, {});
    }
    m_openRequests.clear();
    if (!m_sessionHandle.isEmpty() && m_bus.isConnected()) {
        m_bus.disconnect(m_options.service, m_sessionHandle, kSession, u"Closed"_s, this,
                         SLOT(onSessionClosed(QVariantMap)));
        const QDBusMessage call =
            QDBusMessage::createMethodCall(m_options.service, m_sessionHandle, kSession, u"Close"_s);
        m_bus.send(call);
    }
    forgetSession();
    // A session ended on purpose may be asked for again.
    m_problem.clear();
}

void PortalSession::startForInput() {
    if (isRunning() || m_starting || !m_problem.isEmpty()) return;
    qInfo().noquote() << u"Remote input on Wayland asks the desktop for a session"_s;
    QCoro::connect(start(), this, [](const std::optional<QString>& problem) {
        if (problem) qWarning().noquote() << u"Remote input on Wayland is unavailable: "_s + *problem;
    });
}

void PortalSession::forgetSession() {
    m_sessionHandle.clear();
    m_streams.clear();
    m_devices = 0;
    m_spareRemote = QDBusUnixFileDescriptor();
}

void PortalSession::onSessionClosed(const QVariantMap&) {
    if (m_sessionHandle.isEmpty()) return;
    forgetSession();
    m_problem = u"The desktop ended screen sharing and remote input"_s;
    qInfo().noquote() << m_problem;
    emit closed(m_problem);
}

void PortalSession::onPortalGone() {
    for (const QPointer<PortalRequest>& pending : std::as_const(m_openRequests)) {
        if (pending) pending->answer(2, {});
    }
    m_openRequests.clear();
    if (m_sessionHandle.isEmpty()) return;
    forgetSession();
    m_problem = u"The desktop portal went away"_s;
    qWarning().noquote() << m_problem;
    emit closed(m_problem);
}

bool PortalSession::inputReady(bool pointer) {
    QString reason;
    if (!isRunning()) {
        reason = m_problem.isEmpty() ? u"Remote input on Wayland waits for screen sharing to start"_s
                                     : u"Remote input on Wayland is unavailable: "_s + m_problem;
    } else if (!m_remoteDesktop) {
        reason = u"This desktop's portal offers screen casting but no remote input"_s;
    } else if (pointer ? !canPoint() : !canType()) {
        reason = pointer ? u"The desktop did not grant pointer control"_s
                         : u"The desktop did not grant keyboard control"_s;
    }
    if (reason.isEmpty()) return true;
    // Said once for each new reason, not for every dropped move.
    if (reason != m_lastDropReason) {
        m_lastDropReason = reason;
        qWarning().noquote() << reason;
    }
    return false;
}

void PortalSession::notify(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_options.service, kPortalPath, kRemoteDesktop, method);
    QVariantList all{QVariant::fromValue(QDBusObjectPath(m_sessionHandle)), QVariantMap()};
    all.append(arguments);
    call.setArguments(all);
    // Messages on one connection arrive in order; the replies carry nothing but errors.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        if (!watcher->isError()) return;
        const QString reason = u"The desktop portal refused %1: %2"_s.arg(method, watcher->error().message());
        if (reason != m_lastDropReason) {
            m_lastDropReason = reason;
            qWarning().noquote() << reason;
        }
    });
}

void PortalSession::pointerMotionAbsolute(double x, double y) {
    if (!inputReady(true) || std::isnan(x) || std::isnan(y)) return;
    const PortalStream& stream = m_streams.first();
    // Positions are in the stream's own pixels; the last pixel is the far edge.
    const double px = std::clamp(x, 0.0, 1.0) * std::max(0, stream.size.width() - 1);
    const double py = std::clamp(y, 0.0, 1.0) * std::max(0, stream.size.height() - 1);
    notify(u"NotifyPointerMotionAbsolute"_s, {QVariant::fromValue(stream.node), px, py});
}

void PortalSession::pointerMotion(double dx, double dy) {
    if (!inputReady(true) || std::isnan(dx) || std::isnan(dy)) return;
    notify(u"NotifyPointerMotion"_s, {dx, dy});
}

void PortalSession::pointerButton(int button, bool pressed) {
    if (!inputReady(true)) return;
    notify(u"NotifyPointerButton"_s, {button, QVariant::fromValue(uint(pressed ? 1 : 0))});
}

void PortalSession::pointerAxisDiscrete(int axis, int steps) {
    if (steps == 0 || !inputReady(true)) return;
    notify(u"NotifyPointerAxisDiscrete"_s, {QVariant::fromValue(uint(axis)), steps});
}

void PortalSession::keyboardKeysym(int keysym, bool pressed) {
    if (!inputReady(false)) return;
    notify(u"NotifyKeyboardKeysym"_s, {keysym, QVariant::fromValue(uint(pressed ? 1 : 0))});
}

}  // namespace corvanta::platform

#include "portal_session.moc"
