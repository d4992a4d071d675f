#include "linux_remote_shortcuts.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

constexpr int kVolumeStep = 5;
constexpr int kBrightnessStep = 5;

}  // namespace

LinuxRemoteShortcuts::LinuxRemoteShortcuts(LinuxDesktopActions& actions, platform::DesktopKeys& keys,
                                           platform::ProcessRunner& processes, FindProgram findProgram)
    : m_actions(actions), m_keys(keys), m_processes(processes), m_findProgram(std::move(findProgram)) {}

void LinuxRemoteShortcuts::fail(const QString& message) {
    qWarning().noquote() << u"Remote shortcut: "_s + message;
    if (m_report) m_report(message);
}

void LinuxRemoteShortcuts::reportFailure(QCoro::Task<ActionReply> task) {
    QPointer<QObject> alive = &m_guard;
    task.then([this, alive](const ActionReply& reply) {
        if (alive && !reply.succeeded()) fail(reply.message);
    });
}

bool LinuxRemoteShortcuts::run(const QString& name) {
    if (name == u"volume_up"_s) {
        reportFailure(m_actions.audio().changeVolume(kVolumeStep));
    } else if (name == u"volume_down"_s) {
        reportFailure(m_actions.audio().changeVolume(-kVolumeStep));
    } else if (name == u"brightness_up"_s) {
        reportFailure(m_actions.changeBrightness(kBrightnessStep));
    } else if (name == u"brightness_down"_s) {
        reportFailure(m_actions.changeBrightness(-kBrightnessStep));
    } else if (name == u"show_desktop"_s) {
        if (const auto error = m_keys.toggleShowDesktop()) fail(*error);
    } else if (name == u"lock_screen"_s) {
        if (m_findProgram(u"loginctl"_s).isEmpty()) {
            fail(u"Not available on Linux: locking needs loginctl"_s);
        } else {
            m_processes.startDetached(u"loginctl"_s, {u"lock-session"_s});
        }
    } else if (name == u"mission_control"_s) {
        fail(u"Not available on Linux: Mission Control"_s);
    } else {
        return false;
    }
    return true;
}

}  // namespace corvanta::exec
