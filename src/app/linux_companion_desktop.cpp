#include "linux_companion_desktop.h"

#include <fcntl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include "core/app_store.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_screenshot.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kCaptureProgram = u"corvanta-screen-capture"_s;
const QString kPortalCaptureProgram = u"corvanta-portal-capture"_s;
// The monitors are read again after this long, so taps follow a monitor plugged in, resized or
// moved meanwhile (not every such change is announced by RandR).
constexpr qint64 kMonitorsMaxAgeMs = 500;

}  // namespace

exec::LinuxDesktopOptions LinuxCompanionDesktop::defaultOptions() {
    exec::LinuxDesktopOptions options;
    options.saveScreenshot = platform::saveX11Screenshot;
    options.picturesFolder = [] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return pictures.isEmpty() ? QDir::homePath() : pictures;
    };
    return options;
}

QString LinuxCompanionDesktop::defaultCaptureProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + kCaptureProgram;
    if (QFileInfo(beside).isExecutable()) return beside;
    return QStandardPaths::findExecutable(kCaptureProgram);
}

QString LinuxCompanionDesktop::defaultPortalCaptureProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + kPortalCaptureProgram;
    if (QFileInfo(beside).isExecutable()) return beside;
    return QStandardPaths::findExecutable(kPortalCaptureProgram);
}

LinuxCompanionDesktop::LinuxCompanionDesktop(AppStore& store, platform::ProcessRunner& processes,
                                             QString captureProgram, exec::LinuxDesktopOptions options,
                                             std::shared_ptr<platform::PortalSession> portal)
    : m_store(store),
      m_captureProgram(captureProgram.isEmpty() ? defaultCaptureProgram() : std::move(captureProgram)),
      m_input(m_keys, [this] { return sharedDisplayBounds(); }),
      m_actions(processes, m_keys, options),
      m_shortcuts(m_actions, m_keys, processes, options.findProgram),
      m_portal(std::move(portal)) {
    if (m_portal) {
        m_portalInput = std::make_unique<platform::PortalDesktopInput>(*m_portal);
        m_portalCaptureProgram = defaultPortalCaptureProgram();
    }
}

std::optional<QRect> LinuxCompanionDesktop::sharedDisplayBounds() {
    if (m_monitors.isEmpty() || !m_monitorsAge.isValid() || m_monitorsAge.elapsed() > kMonitorsMaxAgeMs) {
        m_monitors = platform::listX11Monitors();
        m_monitorsAge.start();
    }
    const std::optional<platform::X11Monitor> monitor =
        platform::findX11Monitor(m_monitors, m_store.session().selectedDisplayId.value_or(0));
    if (!monitor) return std::nullopt;
    return monitor->geometry;
}

std::optional<QString> LinuxCompanionDesktop::captureProblem() const {
    if (m_portal) {
        if (m_portalCaptureProgram.isEmpty())
            return u"The screen capture program "_s + kPortalCaptureProgram + u" is missing"_s;
        return std::nullopt;
    }
    if (platform::PortalSession::isWaylandSession()) {
        return u"Screen sharing and remote input on Wayland need the desktop portal: install "
               u"xdg-desktop-portal and the portal package of this desktop (GNOME or KDE)"_s;
    }
    if (const std::optional<QString> problem = platform::X11Connection::sessionProblem()) return problem;
    if (m_captureProgram.isEmpty())
        return u"The screen capture program "_s + kCaptureProgram + u" is missing"_s;
    return std::nullopt;
}

CompanionDesktop LinuxCompanionDesktop::pieces() {
    CompanionDesktop desktop;
    desktop.actions = &m_actions;
    desktop.readings = &m_readings;
    desktop.input = &m_input;
    desktop.shortcuts = &m_shortcuts;
    desktop.icons = &m_icons;
    const QString program = m_captureProgram.isEmpty() ? kCaptureProgram : m_captureProgram;
    desktop.captureCommand = [program](int displayId) {
        return remote::ProcessCommand{program, {u"--display"_s, QString::number(displayId)}};
    };
    desktop.displayQueryCommand = [program] {
        return remote::ProcessCommand{program, {u"--list-displays"_s}};
    };
    desktop.captureProblem = [this] { return captureProblem(); };
    desktop.hardwareAddress = [] { return platform::ProcLiveValues().hardwareAddress(); };
    if (m_portal) addPortalPieces(desktop);
    return desktop;
}

void LinuxCompanionDesktop::addPortalPieces(CompanionDesktop& desktop) {
    desktop.input = m_portalInput.get();
    const QString program = m_portalCaptureProgram.isEmpty() ? kPortalCaptureProgram : m_portalCaptureProgram;
    desktop.captureCommand = [this](int) { return portalCaptureCommand(); };
    // The desktop's dialog chooses the screen; its size is known once the session runs.
    desktop.displayQueryCommand = [this, program] {
        QStringList arguments{u"--list-displays"_s};
        if (!m_portal->streams().isEmpty()) {
            const QSize size = m_portal->streams().first().size;
            if (!size.isEmpty()) arguments << u"--size"_s << u"%1x%2"_s.arg(size.width()).arg(size.height());
        }
        return remote::ProcessCommand{program, arguments};
    };
    desktop.prepareCapture = [this] { return m_portal->start(); };
    desktop.endCapture = [this] { m_portal->close(); };
}

remote::ProcessCommand LinuxCompanionDesktop::portalCaptureCommand() {
    const QString program = m_portalCaptureProgram.isEmpty() ? kPortalCaptureProgram : m_portalCaptureProgram;
    const QDBusUnixFileDescriptor remote = m_portal->takePipeWireRemote();
    if (!remote.isValid() || m_portal->streams().isEmpty()) {
        // The process says why and ends, so the capture gives up with the reason in its words.
        const QString problem = m_portal->problem().isEmpty() ? u"The portal session does not run"_s
                                                              : m_portal->problem();
        return remote::ProcessCommand{program, {u"--unavailable"_s, problem}};
    }
    const int fd = remote.fileDescriptor();
    remote::ProcessCommand command{program,
                                   {u"--pipewire-fd"_s, QString::number(fd), u"--node"_s,
                                    QString::number(m_portal->streams().first().node)}};
    // Open here until the process object goes; the child's copy loses close-on-exec only there
    // (between fork and exec: async-signal-safe calls only).
    auto kept = std::make_shared<QDBusUnixFileDescriptor>(remote);
    command.prepare = [kept, fd](QProcess& process) {
        process.setChildProcessModifier([kept, fd] { ::fcntl(fd, F_SETFD, 0); });
    };
    return command;
}

QList<ActionDef> linuxInstalledApps() {
    QList<ActionDef> apps;
    // Where an entry lies says nothing about what it is (nearly every application comes with the
    // system's packages); the entry's own categories do.
    for (const platform::DesktopEntry& entry : platform::scanApplications(platform::applicationFolders())) {
        const QFileInfo file(entry.path);
        apps.append(installedAppEntry(entry.name, entry.path, entry.systemTool(),
                                      file.lastModified().toMSecsSinceEpoch()));
    }
    return apps;
}

}  // namespace corvanta
