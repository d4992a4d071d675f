#include "linux_companion_desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

#include "core/app_store.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/x11_connection.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kCaptureProgram = u"corvanta-screen-capture"_s;
// The monitors are read again after this long, so a monitor plugged in meanwhile is found.
constexpr qint64 kMonitorsMaxAgeMs = 2000;

std::optional<QString> grabScreenTo(const QString& path) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return u"there is no screen to grab"_s;
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull()) return u"the screen could not be grabbed"_s;
    if (!picture.save(path, "PNG")) return u"cannot write "_s + path;
    return std::nullopt;
}

}  // namespace

exec::LinuxDesktopOptions LinuxCompanionDesktop::defaultOptions() {
    exec::LinuxDesktopOptions options;
    options.saveScreenshot = grabScreenTo;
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

LinuxCompanionDesktop::LinuxCompanionDesktop(AppStore& store, platform::ProcessRunner& processes,
                                             QString captureProgram, exec::LinuxDesktopOptions options)
    : m_store(store),
      m_captureProgram(captureProgram.isEmpty() ? defaultCaptureProgram() : std::move(captureProgram)),
      m_input(m_keys, [this] { return sharedDisplayBounds(); }),
      m_actions(processes, m_keys, options),
      m_shortcuts(m_actions, m_keys, processes, options.findProgram) {}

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
    return desktop;
}

QList<ActionDef> linuxInstalledApps() {
    QList<ActionDef> apps;
    const QString home = QDir::homePath() + u'/';
    for (const platform::DesktopEntry& entry : platform::scanApplications(platform::applicationFolders())) {
        const QFileInfo file(entry.path);
        apps.append(installedAppEntry(entry.name, entry.path, !entry.path.startsWith(home),
                                      file.lastModified().toMSecsSinceEpoch()));
    }
    return apps;
}

}  // namespace corvanta
