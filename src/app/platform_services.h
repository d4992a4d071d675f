#pragma once

#include <functional>
#include <memory>

#include <QList>

#include "companion_desktop.h"
#include "core/action_catalog.h"
#include "core/starter_decks.h"
#include "platform/auto_start.h"
#include "platform/click_sound.h"
#include "platform/haptics.h"
#include "platform/input_injector.h"
#include "platform/key_simulator.h"
#include "platform/network_info.h"
#include "platform/orientation_lock.h"
#include "platform/prefs_store.h"
#include "platform/process_runner.h"
#include "platform/scheme_handler.h"
#include "platform/review_prompt.h"
#include "platform/secret_protector.h"

namespace corvanta {

class AppStore;

// The platform implementations for the machine the program runs on, chosen in this one place.
struct PlatformServices {
    std::unique_ptr<platform::PrefsStore> prefs;
    std::unique_ptr<platform::SecretProtector> secrets;
    std::unique_ptr<platform::AutoStart> autoStart;
    std::unique_ptr<platform::KeySimulator> keys;
    std::unique_ptr<platform::InputInjector> injector;
    std::unique_ptr<platform::ProcessRunner> processes;
    std::unique_ptr<platform::NetworkInfo> network;
    // The opener of "corvanta:" links (phone role).
    std::unique_ptr<platform::SchemeHandler> schemeHandler;
    // The phone's device services.
    std::unique_ptr<platform::Haptics> haptics;
    std::unique_ptr<platform::ClickSound> clickSound;
    std::unique_ptr<platform::OrientationLock> orientation;
    std::unique_ptr<platform::ReviewPrompt> reviewPrompt;
    // The companion's desktop pieces of this system for its store; empty runs the Windows programs.
    std::function<std::unique_ptr<CompanionDesktopOwner>(AppStore& store, platform::ProcessRunner& processes)>
        companionDesktop;
    // The applications the catalog's Apps tab offers.
    std::function<QList<ActionDef>()> installedApps;
    // The first start's decks and the computer's own name (empty: the Windows computer name).
    StarterSet starters = StarterSet::windows;
    QString hostName;
};

// The companion and the phone role keep their state in files of their own.
PlatformServices makePlatformServices(bool isMac);

}  // namespace corvanta
