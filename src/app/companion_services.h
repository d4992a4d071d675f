#pragma once

#include <QObject>

#include "companion_desktop.h"
#include "core/role_services.h"
#include "exec/foreground_watcher.h"
#include "exec/run_handler.h"
#include "net/mac_host.h"
#include "remote/input_process.h"
#include "remote/remote_input_router.h"
#include "remote/screen_capture_service.h"
#include "remote/screen_share.h"
#include "remote/trackpad_handler.h"

namespace corvanta {

namespace platform {
class AppIconLookup;
class InputInjector;
class KeySimulator;
class NetworkInfo;
class ProcessRunner;
}  // namespace platform

// The platform pieces the companion's services work through.
struct CompanionPlatform {
    platform::ProcessRunner& processes;
    platform::NetworkInfo& network;
    platform::InputInjector& injector;
    platform::KeySimulator& keys;
};

// Where the services listen and which programs they start; the defaults are the product's.
struct CompanionOptions {
    net::MacHostOptions host;
    remote::ScreenCaptureOptions capture;
    remote::ProcessCommand input = remote::defaultInputCommand();
};

// The computer role's services, wired together: the host server hands runs to run handling, remote
// input to its two injection paths, screen-share requests to the screen share and icon lookups to
// the system; the foreground watcher polls on the host's timer; screen frames go sealed to the secure
// phones that watch, and the plain stream port lets in only addresses with a paired plain connection.
class CompanionServices : public QObject, public RoleServices {
    Q_OBJECT

public:
    // `desktop` gives the running system's own desktop pieces; without it the Windows programs and
    // scripts run. Capture commands the options already set are kept.
    CompanionServices(AppStore& store, CompanionPlatform platform, exec::PermissionAsker& asker,
                      CompanionOptions options = {}, std::unique_ptr<CompanionDesktopOwner> desktop = {});
    ~CompanionServices() override;

    QCoro::Task<> start() override;
    void stateChanged() override;
    // Stops the screen stream, then the server and the beacon.
    QCoro::Task<> goOffline() override;
    void dispose() override;
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override;
    void generatePairingCode() override;
    void deviceForgotten(const QString& deviceId) override;
    QCoro::Task<std::optional<QString>> toggleScreenShare() override;
    QCoro::Task<std::optional<QString>> setSelectedDisplay(int displayId) override;

    net::MacHost& host() { return m_host; }
    remote::ScreenCaptureService& capture() { return m_capture; }
    // The screen-share operations of the computer's own panel.
    remote::ScreenShare& screenShare() { return m_screenShare; }

private:
    net::MacHost::Hooks hooks();
    // Sends to every paired phone; nothing while the server is not up.
    void broadcast(const QCborMap& message);
    // An address that may watch the screen stream.
    bool mayWatchStream(const QHostAddress& peer) const;

    static QCoro::Task<std::optional<QByteArray>> iconFrom(platform::AppIconLookup* icons, QString appPath);
    static QCoro::Task<std::optional<net::MacServer::RunOutcome>> run(exec::RunHandler* runs,
                                                                      QJsonObject tile,
                                                                      net::MacServer::RunWaiting waiting);

    CompanionPlatform m_platform;
    // Before every service, so its pieces outlive them.
    std::unique_ptr<CompanionDesktopOwner> m_desktopOwner;
    CompanionDesktop m_desktop;
    // Declared before the host that calls them, so they outlive it.
    exec::RunHandler m_runs;
    exec::ForegroundWatcher m_watcher;
    remote::ScreenCaptureService m_capture;
    remote::ScreenShare m_screenShare;
    remote::TrackpadHandler m_trackpad;
    remote::InputProcess m_inputProcess;
    remote::RemoteInputRouter m_router;
    net::MacHost m_host;
};

}  // namespace corvanta
