#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariantMap>

namespace corvanta::platform {

class PortalRequest;
class PortalStartGate;

// One screen of a started portal session: its PipeWire node and where it lies on the desktop.
struct PortalStream {
    quint32 node = 0;
    QSize size;
    QPoint position;
};

// A remote-desktop session through the desktop portals of a Wayland session: one screen as a
// PipeWire stream, and pointer and keyboard input placed on that screen. The desktop asks the user
// once in its own dialog; the restore token it hands back is kept, so later sessions start without
// asking. Where the portal offers no remote desktop (wlroots, for one) the session is a screen
// cast alone and input is refused with a reason.
class PortalSession : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The bus the portal is reached on; the session bus unless replaced.
        std::optional<QDBusConnection> bus;
        QString service = QStringLiteral("org.freedesktop.portal.Desktop");
        // The kept restore token, and where a new one goes.
        std::function<QString()> loadRestoreToken;
        std::function<void(const QString&)> saveRestoreToken;
    };

    explicit PortalSession(Options options, QObject* parent = nullptr);
    ~PortalSession() override;

    // Whether this is a Wayland session, judged from the environment.
    static bool isWaylandSession();
    // Whether the portal service offers screen casts on this bus.
    static bool portalOffersScreenCast(const QDBusConnection& bus, const QString& service = QStringLiteral(
                                                                       "org.freedesktop.portal.Desktop"));

    // Starts the session, asking the user when no kept permission applies; returns why it could not
    // start, or none once it runs (at once when it already does). Starts asked for meanwhile wait for
    // the one under way.
    QCoro::Task<std::optional<QString>> start();
    // Ends the session; input is dropped and PipeWire remotes already handed out stop delivering.
    void close();
    // For input that needs no shared screen (the trackpad): starts the session in the background
    // when none runs and the last start did not fail, so the desktop asks once; the input meanwhile
    // is dropped.
    void startForInput();

    bool isRunning() const { return !m_sessionHandle.isEmpty() && !m_starting; }
    bool canPoint() const;
    bool canType() const;
    const QList<PortalStream>& streams() const { return m_streams; }
    // Why the last start failed or the session ended; empty while nothing went wrong.
    const QString& problem() const { return m_problem; }

    // A fresh connection to the session's PipeWire remote for one capture process; invalid (and
    // problem() says why) when the session does not run or the portal refuses.
    QDBusUnixFileDescriptor takePipeWireRemote();

    // Input on the session's first screen; each is dropped while the session cannot take it.
    // Positions are fractions (0 to 1) of the screen.
    void pointerMotionAbsolute(double x, double y);
    void pointerMotion(double dx, double dy);
    // Linux input event codes (BTN_LEFT 0x110, BTN_RIGHT 0x111, BTN_MIDDLE 0x112).
    void pointerButton(int button, bool pressed);
    // Axis 0 is vertical, 1 horizontal; positive steps scroll down or right.
    void pointerAxisDiscrete(int axis, int steps);
    void keyboardKeysym(int keysym, bool pressed);

signals:
    // The desktop or the user ended a running session; `reason` says so in words.
    void closed(const QString& reason);

private:
    struct Response {
        uint code = 2;
        QVariantMap results;
        QString error;  // the call itself failed
    };

    QCoro::Task<std::optional<QString>> doStart();
    QCoro::Task<Response> request(const QString& interface, const QString& method, QVariantList arguments,
                                  QVariantMap options);
    QCoro::Task<std::optional<uint>> property(const QString& interface, const QString& name);
    void notify(const QString& method, const QVariantList& arguments);
    void prefetchRemote();
    void forgetSession();
    bool inputReady(bool pointer);
    QString failureText(const QString& step, const Response& response) const;

private slots:
    void onSessionClosed(const QVariantMap& details);
    void onPortalGone();

private:
    Options m_options;
    QDBusConnection m_bus;
    QString m_sessionHandle;
    bool m_starting = false;
    QPointer<PortalStartGate> m_startGate;  // while a start is under way
    bool m_remoteDesktop = false;           // input offered, not just a screen cast
    uint m_devices = 0;
    QList<PortalStream> m_streams;
    QString m_problem;
    QString m_lastDropReason;
    QDBusUnixFileDescriptor m_spareRemote;
    bool m_fetchingRemote = false;
    int m_tokens = 0;
    QList<QPointer<PortalRequest>> m_openRequests;
};

}  // namespace corvanta::platform
