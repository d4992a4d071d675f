#pragma once

#include <chrono>
#include <functional>

#include "net/messages.h"

namespace corvanta::platform {
class InputInjector;
class KeySimulator;
class ProcessRunner;
class RemoteShortcuts;
}  // namespace corvanta::platform

namespace corvanta::remote {

// The direct input path for the trackpad: relative moves, clicks and wheel turns where the pointer
// is, and the system shortcuts. One native call per pointer message and no process, because moves
// arrive every few milliseconds. The shortcuts' processes are started and not waited for.
//
// The system takes whole pixels and wheel units, but a slow finger sends fractions: the part each
// message leaves over is carried to the next one, per axis, so slow motion adds up instead of being
// cut to nothing. The messages carry no finger lift; a pause longer than any gap between messages of
// one touch stands for it, as do a click and a change between moving and scrolling, and clears what
// was carried.
class TrackpadHandler {
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;
    static constexpr std::chrono::milliseconds kLiftPause{250};

    TrackpadHandler(platform::InputInjector& injector, platform::KeySimulator& keys,
                    platform::ProcessRunner& processes, Clock clock = {});

    // Acts on "remoteMoveRelative", "remoteClickExt", "remoteScrollExt" and "remoteShortcut";
    // any other type, and any shortcut outside the known ones, is ignored.
    void handle(const net::RemoteInput& input);

    // The running system's own way of doing the shortcuts; null keeps the Windows programs.
    void setShortcuts(platform::RemoteShortcuts* shortcuts) { m_shortcuts = shortcuts; }

private:
    void moveRelative(double dx, double dy);
    void click(const QString& button);
    void scroll(double dy);
    void shortcut(const QString& name);
    void pressVolumeKey(quint8 virtualKey);
    // Clears the carried fractions when the finger has lifted since the last message of this kind.
    void continueTouch(const QString& kind);

    platform::InputInjector& m_injector;
    platform::KeySimulator& m_keys;
    platform::ProcessRunner& m_processes;
    Clock m_clock;
    QString m_touchKind;  // what the current touch does: moving or scrolling
    qint64 m_lastAt = 0;
    double m_restX = 0;  // fractions carried to the next message
    double m_restY = 0;
    double m_restWheel = 0;
    platform::RemoteShortcuts* m_shortcuts = nullptr;
};

}  // namespace corvanta::remote
