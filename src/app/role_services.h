#pragma once

#include "core/app_store.h"

namespace corvanta {

struct PlatformServices;
namespace exec {
class PermissionAsker;
}

// The services each role runs, as the store creates them once it has loaded: the companion's host
// (server, beacon, pairing) with run handling, remote input, the screen stream and the foreground
// watcher behind it, or the phone's link to its computer. A platform without the pieces a role needs
// (tests) gets no services.
AppStore::ServicesFactory makeRoleServices(bool isMac, PlatformServices& platform,
                                           exec::PermissionAsker& asker);

}  // namespace corvanta
