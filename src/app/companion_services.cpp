#include "companion_services.h"

#include <QFileInfo>

#include "app_paths.h"

#include "core/app_store.h"
#include "exec/app_icon.h"
#include "net/msg.h"
#include "platform/app_icon_lookup.h"
#include "platform/network_info.h"
#include "platform/process_runner.h"
#include "platform/remote_shortcuts.h"
#include "remote/display_mapping.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

exec::ExecutorOptions executorOptions(const CompanionDesktop& desktop) {
    exec::ExecutorOptions options;
    options.desktop = desktop.actions;
    return options;
}

remote::ScreenCaptureOptions captureOptions(remote::ScreenCaptureOptions options,
                                            const CompanionDesktop& desktop) {
    if (!options.captureCommand) options.captureCommand = desktop.captureCommand;
    if (!options.displayQueryCommand) options.displayQueryCommand = desktop.displayQueryCommand;
    if (!options.captureProblem) options.captureProblem = desktop.captureProblem;
    if (!options.prepareCapture) options.prepareCapture = desktop.prepareCapture;
    if (!options.endCapture) options.endCapture = desktop.endCapture;
    return options;
}

// The phone's web page from the data folder, with the glyph font the system's package provides.
std::shared_ptr<const net::WebAppFiles> webAppFiles() {
    const QString folder = assetPath(u"web"_s);
    if (!QFileInfo(folder + u"/index.html"_s).isFile()) return nullptr;
    QHash<QString, QString> extra;
    const QString font = u"/usr/share/fonts/woff/material-design-icons-iconfont/MaterialIcons-Regular.woff2"_s;
    if (QFileInfo(font).isFile()) extra.insert(u"fonts/MaterialIcons-Regular.woff2"_s, font);
    return std::make_shared<const net::WebAppFiles>(folder, extra);
}

net::MacHostOptions hostOptions(net::MacHostOptions options, const CompanionDesktop& desktop) {
    if (!options.hardwareAddress) options.hardwareAddress = desktop.hardwareAddress;
    if (!options.webApp) options.webApp = webAppFiles();
    return options;
}

}  // namespace

CompanionServices::CompanionServices(AppStore& store, CompanionPlatform platform,
                                     exec::PermissionAsker& asker, CompanionOptions options,
                                     std::unique_ptr<CompanionDesktopOwner> desktop)
    : m_platform(platform),
      m_desktopOwner(std::move(desktop)),
      m_desktop(m_desktopOwner ? m_desktopOwner->pieces() : CompanionDesktop{}),
      m_runs(
          store, platform.processes, asker, [this](const QCborMap& message) { broadcast(message); },
          executorOptions(m_desktop)),
      m_watcher(
          store, platform.processes, [this] { return &m_runs.executor().env(); },
          [this] { return m_host.server() && m_host.server()->pairedCount() > 0; },
          [this](const QCborMap& message) { broadcast(message); }),
      m_capture(
          platform.processes, [this](const QHostAddress& peer) { return mayWatchStream(peer); },
          captureOptions(std::move(options.capture), m_desktop)),
      m_screenShare(store, m_capture, [this](const QCborMap& message) { broadcast(message); }),
      m_trackpad(platform.injector, platform.keys, platform.processes),
      m_inputProcess(std::move(options.input)),
      m_router(m_trackpad, m_inputProcess,
               [&store](QPointF shared) {
                   return remote::toVirtualDesktop(store.session().displays,
                                                   store.session().selectedDisplayId, shared);
               }),
      m_host(store, net::MacHost::Platform{platform.processes, platform.network}, hooks(),
             hostOptions(std::move(options.host), m_desktop)) {
    m_watcher.setReadings(m_desktop.readings);
    m_trackpad.setShortcuts(m_desktop.shortcuts);
    // A trackpad shortcut answers nothing; one that cannot work is told to the phones.
    if (m_desktop.shortcuts) {
        m_desktop.shortcuts->setFailureReport(
            [this](const QString& message) { broadcast(net::Msg::notice(message)); });
    }
    m_router.setDesktopInput(m_desktop.input);
    // Phones on the secure link take the frames sealed on their own connection.
    connect(&m_capture, &remote::ScreenCaptureService::frameCaptured, this, [this](const QByteArray& jpeg) {
        if (m_host.server()) m_host.server()->sendScreenFrame(jpeg);
    });
    // The display list is read once the network side is up, so the start is not slowed by it.
    connect(&m_host, &net::MacHost::servicesStarted, this, [this] {
        m_screenShare.refreshDisplays();
        // A new server each time the services start; the old one's connection went with it.
        connect(m_host.server(), &net::MacServer::screenWatchersChanged, &m_capture,
                &remote::ScreenCaptureService::setLinkViewers);
    });
}

CompanionServices::~CompanionServices() = default;

net::MacHost::Hooks CompanionServices::hooks() {
    net::MacHost::Hooks hooks;
    hooks.run = [this](const QJsonObject& tile, const net::MacServer::RunWaiting& waiting) {
        return run(&m_runs, tile, waiting);
    };
    hooks.remoteInput = [this](const net::RemoteInput& input) { m_router.handleRemoteInput(input); };
    hooks.screenShare = [this](bool start) { m_screenShare.handleRequest(start); };
    hooks.appIcon = [this](const QString& appPath) -> QCoro::Task<std::optional<QByteArray>> {
        if (m_desktop.icons) return iconFrom(m_desktop.icons, appPath);
        return exec::getWindowsAppIcon(m_platform.processes, appPath);
    };
    hooks.pollActiveApp = [this] { m_watcher.pollActiveApp(); };
    return hooks;
}

QCoro::Task<std::optional<net::MacServer::RunOutcome>> CompanionServices::run(
    exec::RunHandler* runs, QJsonObject tile, net::MacServer::RunWaiting waiting) {
    const std::optional<exec::RunOutcome> outcome = co_await runs->handleRun(tile, waiting);
    if (!outcome) co_return std::nullopt;
    co_return net::MacServer::RunOutcome{outcome->message, outcome->status, outcome->tileId};
}

QCoro::Task<std::optional<QByteArray>> CompanionServices::iconFrom(platform::AppIconLookup* icons,
                                                                   QString appPath) {
    co_return icons->iconPng(appPath);
}

void CompanionServices::broadcast(const QCborMap& message) {
    if (m_host.server()) m_host.server()->broadcast(net::Msg::encode(message));
}

bool CompanionServices::mayWatchStream(const QHostAddress& peer) const {
    // The stream port is unencrypted: only an address with a paired plain phone may watch it. A phone
    // paired over the secure link takes its frames sealed on its connection instead.
    return m_host.server() && m_host.server()->hasPairedPlainPeer(peer);
}

QCoro::Task<> CompanionServices::start() {
    return m_host.start();
}

void CompanionServices::stateChanged() {
    m_host.stateChanged();
}

QCoro::Task<> CompanionServices::goOffline() {
    QPointer<CompanionServices> self(this);
    if (m_capture.isCapturing()) co_await m_capture.stopCapture();
    if (!self) co_return;
    co_await m_host.goOffline();
}

void CompanionServices::dispose() {
    m_host.dispose();
}

QCoro::Task<std::optional<QByteArray>> CompanionServices::fetchAppIcon(const QString& appPath) {
    return m_host.fetchAppIcon(appPath);
}

void CompanionServices::generatePairingCode() {
    m_host.generatePairingCode();
}

void CompanionServices::deviceForgotten(const QString& deviceId) {
    m_host.deviceForgotten(deviceId);
}

QCoro::Task<std::optional<QString>> CompanionServices::toggleScreenShare() {
    try {
        co_await m_screenShare.toggleScreenShare();
    } catch (const remote::ScreenCaptureException& error) {
        co_return error.text();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> CompanionServices::setSelectedDisplay(int displayId) {
    try {
        co_await m_screenShare.setSelectedDisplay(displayId);
    } catch (const remote::ScreenCaptureException& error) {
        co_return error.text();
    }
    co_return std::nullopt;
}

}  // namespace corvanta
