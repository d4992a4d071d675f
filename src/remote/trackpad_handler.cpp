#include "trackpad_handler.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "exec/powershell.h"
#include "exec/windows_scripts.h"
#include "platform/input_injector.h"
#include "platform/key_simulator.h"
#include "platform/process_runner.h"
#include "platform/remote_shortcuts.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

constexpr quint32 kMouseMove = 0x0001;
constexpr quint32 kLeftDown = 0x0002;
constexpr quint32 kLeftUp = 0x0004;
constexpr quint32 kRightDown = 0x0008;
constexpr quint32 kRightUp = 0x0010;
constexpr quint32 kWheel = 0x0800;
constexpr quint32 kKeyUp = 0x0002;
constexpr quint8 kVolumeUp = 0xAF;
constexpr quint8 kVolumeDown = 0xAE;
constexpr quint8 kDelete = 0x2E;
constexpr quint8 kReturn = 0x0D;
// The phone keyboard's own keys, by the names the phone sends.
const QHash<QString, quint8>& keyboardKeys() {
    static const QHash<QString, quint8> keys{{u"backspace"_s, 0x08},  {u"escape"_s, 0x1B},
                                             {u"arrow_left"_s, 0x25}, {u"arrow_up"_s, 0x26},
                                             {u"arrow_right"_s, 0x27}, {u"arrow_down"_s, 0x28}};
    return keys;
}

// A whole signed amount as the system's 32-bit field carries it: two's complement for negatives.
// Amounts beyond the 32-bit range stop at its ends (a converted out-of-range double would be
// undefined, and wrapping could turn a far move into one the other way).
quint32 nativeAmount(double value) {
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    if (std::isnan(value)) return 0;
    return static_cast<quint32>(static_cast<qint32>(std::clamp(value, lowest, highest)));
}

}  // namespace

// The whole part of the amount plus what was carried; the rest is carried on.
double takeWhole(double amount, double& rest) {
    if (!std::isfinite(amount)) return std::isnan(amount) ? 0 : amount;
    rest += amount;
    // Decimal fractions do not add up exactly in binary: ten times 0.3 must still make 3.
    constexpr double slack = 1e-9;
    const double whole = std::trunc(rest + (rest >= 0 ? slack : -slack));
    rest -= whole;
    return whole;
}

TrackpadHandler::TrackpadHandler(platform::InputInjector& injector, platform::KeySimulator& keys,
                                 platform::ProcessRunner& processes, Clock clock)
    : m_injector(injector), m_keys(keys), m_processes(processes), m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

void TrackpadHandler::continueTouch(const QString& kind) {
    const qint64 now = m_clock();
    if (kind != m_touchKind || now - m_lastAt > kLiftPause.count()) {
        m_restX = m_restY = m_restWheel = 0;
        m_touchKind = kind;
    }
    m_lastAt = now;
}

void TrackpadHandler::handle(const net::RemoteInput& input) {
    if (input.type == u"remoteMoveRelative") {
        moveRelative(input.dx, input.dy);
    } else if (input.type == u"remoteClickExt") {
        click(input.buttonName);
    } else if (input.type == u"remoteScrollExt") {
        scroll(input.dy);
    } else if (input.type == u"remoteShortcut") {
        shortcut(input.shortcut);
    }
}

void TrackpadHandler::moveRelative(double dx, double dy) {
    continueTouch(u"move"_s);
    // Twice the distance: the phone's pad is much smaller than the screen.
    m_injector.mouseEvent(kMouseMove, nativeAmount(2 * takeWhole(dx, m_restX)),
                          nativeAmount(2 * takeWhole(dy, m_restY)), 0, 0);
}

void TrackpadHandler::click(const QString& button) {
    continueTouch(u"click"_s);
    const bool right = button == u"right";
    m_injector.mouseEvent(right ? kRightDown : kLeftDown, 0, 0, 0, 0);
    m_injector.mouseEvent(right ? kRightUp : kLeftUp, 0, 0, 0, 0);
}

void TrackpadHandler::scroll(double dy) {
    continueTouch(u"scroll"_s);
    m_injector.mouseEvent(kWheel, 0, 0, nativeAmount(takeWhole(dy, m_restWheel) * 15), 0);
}

void TrackpadHandler::shortcut(const QString& name) {
    if (m_shortcuts && m_shortcuts->run(name)) return;
    if (name == u"mission_control") {
        m_processes.startDetached(u"explorer.exe"_s, {u"shell:::{3080F90E-D7AD-11D9-BD98-0000947B0257}"_s});
    } else if (name == u"show_desktop") {
        m_processes.startDetached(u"explorer.exe"_s, {u"shell:::{3080F90D-D7AD-11D9-BD98-0000947B0257}"_s});
    } else if (name == u"lock_screen") {
        m_processes.startDetached(u"rundll32.exe"_s, {u"user32.dll,LockWorkStation"_s});
    } else if (name == u"delete") {
        m_keys.pressAndRelease(kDelete);
    } else if (name == u"returnKey") {
        m_keys.pressAndRelease(kReturn);
    } else if (const auto key = keyboardKeys().constFind(name); key != keyboardKeys().constEnd()) {
        m_keys.pressAndRelease(*key);
    } else if (name == u"volume_up") {
        pressVolumeKey(kVolumeUp);
    } else if (name == u"volume_down") {
        pressVolumeKey(kVolumeDown);
    } else if (name == u"brightness_up") {
        m_processes.startDetached(exec::powershell::program(),
                                  exec::powershell::arguments(exec::scripts::brightness(5)));
    } else if (name == u"brightness_down") {
        m_processes.startDetached(exec::powershell::program(),
                                  exec::powershell::arguments(exec::scripts::brightness(-5)));
    }
}

void TrackpadHandler::pressVolumeKey(quint8 virtualKey) {
    m_injector.keybdEvent(virtualKey, 0, 0, 0);
    m_injector.keybdEvent(virtualKey, 0, kKeyUp, 0);
}

}  // namespace corvanta::remote
