#include "platform_services.h"

#include "platform/common/ini_prefs_store.h"
#include "platform/common/qprocess_runner.h"
#include "platform/common/qt_network_info.h"

#ifdef Q_OS_WIN
#include "core/installed_apps.h"
#include "platform/win/dpapi_secret_protector.h"
#include "platform/win/run_key_auto_start.h"
#include "platform/win/user32_input_injector.h"
#include "platform/win/win_key_simulator.h"
#else
#include "linux_companion_desktop.h"
#include "platform/linux/linux_input_injector.h"
#include "platform/linux/linux_key_simulator.h"
#include "platform/linux/sodium_secret_protector.h"
#include "platform/linux/xdg_auto_start.h"
#endif

namespace corvanta {

PlatformServices makePlatformServices() {
    PlatformServices services;
    services.prefs = std::make_unique<platform::IniPrefsStore>();
    services.processes = std::make_unique<platform::QProcessRunner>();
    services.network = std::make_unique<platform::QtNetworkInfo>();
#ifdef Q_OS_WIN
    services.secrets = std::make_unique<platform::DpapiSecretProtector>();
    services.autoStart = std::make_unique<platform::RunKeyAutoStart>();
    services.keys = std::make_unique<platform::WinKeySimulator>();
    services.injector = std::make_unique<platform::User32InputInjector>();
    services.installedApps = getInstalledAppsSync;
#else
    services.secrets = std::make_unique<platform::SodiumSecretProtector>();
    services.autoStart = std::make_unique<platform::XdgAutoStart>();
    services.keys = std::make_unique<platform::LinuxKeySimulator>();
    services.injector = std::make_unique<platform::LinuxInputInjector>();
    services.companionDesktop = [](AppStore& store, platform::ProcessRunner& processes) {
        return std::unique_ptr<CompanionDesktopOwner>(std::make_unique<LinuxCompanionDesktop>(store, processes));
    };
    services.installedApps = linuxInstalledApps;
#endif
    return services;
}

}  // namespace corvanta
