#include "linux_remote_shortcuts.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

constexpr int kVolumeStep = 5;
constexpr int kBrightnessStep = 5;

}  // namespace

LinuxRemoteShortcuts::LinuxRemoteShortcuts(LinuxDesktopActions& actions, platform::DesktopKeys& keys,
                                           platform::ProcessRunner& processes, FindProgram findProgram)
    : m_actions(actions), m_keys(keys), m_processes(processes), m_findProgram(std::move(findProgram)) {}

void LinuxRemoteShortcuts::logFailure(QCoro::Task<ActionReply> task) {
    task.then([](const ActionReply& reply) {
        if (!reply.succeeded()) qWarning().noquote() << u"Remote shortcut: "_s + reply.message;
    });
}

bool LinuxRemoteShortcuts::run(const QString& name) {
    if (name == u"volume_up"_s) {
        logFailure(m_actions.audio().changeVolume(kVolumeStep));
    } else if (name == u"volume_down"_s) {
        logFailure(m_actions.audio().changeVolume(-kVolumeStep));
    } else if (name == u"brightness_up"_s) {
        logFailure(m_actions.changeBrightness(kBrightnessStep));
    } else if (name == u"brightness_down"_s) {
        logFailure(m_actions.changeBrightness(-kBrightnessStep));
    } else if (name == u"show_desktop"_s) {
        if (const auto error = m_keys.toggleShowDesktop())
            qWarning().noquote() << u"Remote shortcut: "_s + *error;
    } else if (name == u"lock_screen"_s) {
        if (m_findProgram(u"loginctl"_s).isEmpty()) {
            qWarning().noquote() << u"Remote shortcut: Not available on Linux: locking needs loginctl"_s;
        } else {
            m_processes.startDetached(u"loginctl"_s, {u"lock-session"_s});
        }
    } else if (name == u"mission_control"_s) {
        qWarning().noquote() << u"Remote shortcut: Not available on Linux: Mission Control"_s;
    } else {
        return false;
    }
    return true;
}

}  // namespace corvanta::exec
