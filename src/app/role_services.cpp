#include "role_services.h"

#include "companion_services.h"
#include "net/phone_link.h"
#include "platform_services.h"

namespace corvanta {

AppStore::ServicesFactory makeRoleServices(bool isMac, PlatformServices& platform,
                                           exec::PermissionAsker& asker) {
    if (!platform.processes || !platform.network) return {};
    if (isMac) {
        if (!platform.injector || !platform.keys) return {};
        return [&platform, &asker](AppStore& store) -> std::unique_ptr<RoleServices> {
            const CompanionPlatform pieces{*platform.processes, *platform.network, *platform.injector,
                                           *platform.keys};
            std::unique_ptr<CompanionDesktopOwner> desktop =
                platform.companionDesktop ? platform.companionDesktop(store, *platform.processes) : nullptr;
            return std::make_unique<CompanionServices>(store, pieces, asker, CompanionOptions{}, std::move(desktop));
        };
    }
    return [](AppStore& store) -> std::unique_ptr<RoleServices> {
        return std::make_unique<net::PhoneLink>(store);
    };
}

}  // namespace corvanta
