#include "corvanta_app.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app_paths.h"
#include "core/app_store.h"
#include "permission_dialog_asker.h"
#include "platform_services.h"
#include "role_services.h"
#include "tray_status.h"
#include "ui/models/catalog_model.h"
#include "ui/phone/phone_device.h"
#include "ui/shell/root_window.h"

// The QML module is a static plugin linked into the program.
Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
constexpr int kShutdownGraceMs = 200;

// The GNU C library keeps freed pages inside the heap until asked to give them back.
void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

CorvantaApp::CorvantaApp(bool isMac, PlatformServices& platform, QObject* parent)
    : QObject(parent),
      m_isMac(isMac),
      m_asker(std::make_unique<PermissionDialogAsker>([this] { return m_window.data(); })),
      m_store(std::make_unique<AppStore>(
          isMac,
          AppStore::Platform{*platform.prefs, *platform.secrets,
                             isMac ? platform.starters : StarterSet::windows, platform.hostName},
          makeRoleServices(isMac, platform, *m_asker))) {
    // English (United States) is the one language the screens are written in.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (m_isMac) {
        // The designer's Apps tab lists what this system has installed.
        if (platform.installedApps) CatalogModel::setSystemApps(platform.installedApps);
        _initTray();
    } else {
        m_device = std::make_unique<PhoneDevice>(PhoneDevice::Services{
            *platform.prefs, *platform.haptics, *platform.clickSound, *platform.orientation,
            *platform.reviewPrompt, assetPath(u"sounds"_s), releaseFreedHeap, platform.schemeHandler.get()});
    }
}

CorvantaApp::~CorvantaApp() {
    m_engine.reset();
    m_device.reset();
    if (m_store) m_store->dispose();
}

void CorvantaApp::show() {
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = RootWindow::load(*m_engine, *m_store, m_device.get());
    if (!m_window) qFatal("The root window could not be created");
    const QString iconPath = assetPath(u"assets/app_icon.png"_s);
    const QIcon icon(iconPath);
    if (icon.isNull()) qWarning().noquote() << u"Window icon not found: "_s + iconPath;
    m_window->setIcon(icon);
    if (m_isMac) m_window->installEventFilter(this);  // prevent-close: the close button shuts down
    // Sized and shown once the window is ready, like a window manager's ready-to-show callback.
    QTimer::singleShot(0, this, &CorvantaApp::applyWindowOptions);
}

void CorvantaApp::applyWindowOptions() {
    if (!m_window) return;
    m_window->setWindowStates(Qt::WindowNoState);  // leaves full screen, maximised and minimised
    // Sized for the screen it opens on.
    const QSize available = m_window->screen() ? m_window->screen()->availableGeometry().size() : QSize();
    m_window->resize(RootWindow::initialSize(m_isMac, available));
    m_window->setMinimumSize(RootWindow::minimumSize(m_isMac, available));
    m_window->show();
    m_window->requestActivate();
}

void CorvantaApp::showWindow() {
    if (!m_window) return;
    if (m_window->windowStates() & Qt::WindowMinimized) m_window->setWindowStates(Qt::WindowNoState);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void CorvantaApp::receivePairingLink(const QString& link) {
    m_store->session().pairingLink = link;
    m_store->notifyListeners();
    showWindow();
}

bool CorvantaApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) {
        event->ignore();
        _shutdown();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CorvantaApp::_initTray() {
    // The status line is a disabled label that follows the connection: the phones connected now, or
    // "Not connected".
    m_trayMenu = std::make_unique<QMenu>();
    QAction* status = m_trayMenu->addAction(TrayStatus::text(*m_store));
    status->setEnabled(false);
    connect(m_store.get(), &AppStore::stateChanged, status,
            [this, status] { status->setText(TrayStatus::text(*m_store)); });
    m_trayMenu->addSeparator();
    connect(m_trayMenu->addAction(u"Show Corvanta"_s), &QAction::triggered, this, &CorvantaApp::showWindow);
    connect(m_trayMenu->addAction(u"Quit Corvanta"_s), &QAction::triggered, this, &CorvantaApp::_shutdown);

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qInfo().noquote() << u"No system tray on this desktop: running without a tray entry"_s;
        return;
    }
    m_tray = new QSystemTrayIcon(QIcon(assetPath(u"assets/app_icon.png"_s)), this);
    m_tray->setToolTip(u"Corvanta"_s);
    m_tray->setContextMenu(m_trayMenu.get());
    m_tray->show();
}

void CorvantaApp::_shutdown() {
    if (m_shuttingDown) return;
    m_shuttingDown = true;
    // The window goes at once: what follows happens out of sight.
    if (m_window) m_window->hide();
    // The rest runs from the event loop, never inside the close event that started it.
    if (!m_isMac) {
        QMetaObject::invokeMethod(this, &CorvantaApp::_finishShutdown, Qt::QueuedConnection);
        return;
    }
    // Telling the phones gets the grace period and no more; once they have been told (at once when
    // none is connected) there is nothing left to wait for.
    QTimer::singleShot(kShutdownGraceMs, this, &CorvantaApp::_finishShutdown);
    m_store->setMacOffline().then([self = QPointer<CorvantaApp>(this)] {
        if (self) QMetaObject::invokeMethod(self.data(), &CorvantaApp::_finishShutdown, Qt::QueuedConnection);
    });
}

void CorvantaApp::_finishShutdown() {
    if (m_shutdownFinished) return;
    m_shutdownFinished = true;
    m_store->flushPendingSave();
    if (m_tray) {
        m_tray->hide();
        delete m_tray;
        m_tray = nullptr;
    }
    QCoreApplication::exit(0);
}

}  // namespace corvanta
