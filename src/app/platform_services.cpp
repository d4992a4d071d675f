#include "platform_services.h"

#include <QSysInfo>

#include "platform/common/desktop_device.h"
#include "platform/common/ini_prefs_store.h"
#include "platform/common/qprocess_runner.h"
#include "platform/common/qt_network_info.h"

#ifdef Q_OS_WIN
#include "core/installed_apps.h"
#include "platform/win/dpapi_secret_protector.h"
#include "platform/win/registry_scheme_handler.h"
#include "platform/win/run_key_auto_start.h"
#include "platform/win/user32_input_injector.h"
#include "platform/win/win_key_simulator.h"
#else
#include "linux_companion_desktop.h"
#include "platform/linux/linux_input_injector.h"
#include "platform/linux/linux_key_simulator.h"
#include "platform/linux/portal_input_injector.h"
#include "platform/linux/portal_session.h"
#include "platform/linux/sodium_secret_protector.h"
#include "platform/linux/xdg_auto_start.h"
#include "platform/linux/xdg_scheme_handler.h"
#endif

using namespace Qt::StringLiterals;

namespace corvanta {

PlatformServices makePlatformServices(bool isMac) {
    PlatformServices services;
    services.prefs = std::make_unique<platform::IniPrefsStore>(
        isMac ? platform::IniPrefsStore::defaultFilePath() : platform::IniPrefsStore::phoneFilePath());
    services.processes = std::make_unique<platform::QProcessRunner>();
    services.network = std::make_unique<platform::QtNetworkInfo>();
    // Desktops have none of the phone's device services; the phone role runs on without them.
    services.haptics = std::make_unique<platform::NoHaptics>();
    services.clickSound = std::make_unique<platform::NoClickSound>();
    services.orientation = std::make_unique<platform::NoOrientationLock>();
    services.reviewPrompt = std::make_unique<platform::NoReviewPrompt>();
#ifdef Q_OS_WIN
    services.secrets = std::make_unique<platform::DpapiSecretProtector>();
    services.autoStart = std::make_unique<platform::RunKeyAutoStart>();
    services.keys = std::make_unique<platform::WinKeySimulator>();
    services.injector = std::make_unique<platform::User32InputInjector>();
    services.schemeHandler = std::make_unique<platform::RegistrySchemeHandler>();
    services.installedApps = getInstalledAppsSync;
#else
    services.secrets = std::make_unique<platform::SodiumSecretProtector>();
    services.autoStart = std::make_unique<platform::XdgAutoStart>();
    services.keys = std::make_unique<platform::LinuxKeySimulator>();
    services.injector = std::make_unique<platform::LinuxInputInjector>();
    services.schemeHandler = std::make_unique<platform::XdgSchemeHandler>();
    // A Wayland desktop shares its screen and takes input only through its portal; X11 otherwise.
    std::shared_ptr<platform::PortalSession> portal;
    if (isMac && platform::PortalSession::isWaylandSession() &&
        platform::PortalSession::portalOffersScreenCast(QDBusConnection::sessionBus())) {
        platform::PrefsStore* prefs = services.prefs.get();
        platform::PortalSession::Options portalOptions;
        portalOptions.loadRestoreToken = [prefs] {
            return prefs->readString(u"waylandPortalRestoreToken"_s).value_or(QString());
        };
        portalOptions.saveRestoreToken = [prefs](const QString& token) {
            prefs->writeString(u"waylandPortalRestoreToken"_s, token);
        };
        portal = std::make_shared<platform::PortalSession>(std::move(portalOptions));
        services.injector = std::make_unique<platform::PortalInputInjector>(portal);
    }
    services.companionDesktop = [portal](AppStore& store, platform::ProcessRunner& processes) {
        return std::unique_ptr<CompanionDesktopOwner>(std::make_unique<LinuxCompanionDesktop>(
            store, processes, QString(), LinuxCompanionDesktop::defaultOptions(), portal));
    };
    services.installedApps = linuxInstalledApps;
    services.starters = StarterSet::linuxDesktop;
    services.hostName = QSysInfo::machineHostName();
#endif
    return services;
}

}  // namespace corvanta
