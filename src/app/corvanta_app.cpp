#include "corvanta_app.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QMenu>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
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
#include "ui/catalog_model.h"
#include "ui/phone_device.h"
#include "ui/root_window.h"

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
      m_store(std::make_unique<AppStore>(isMac, AppStore::Platform{*platform.prefs, *platform.secrets},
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
    m_window->resize(RootWindow::initialSize(m_isMac));
    m_window->setMinimumSize(RootWindow::minimumSize(m_isMac));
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
    // The menu is fixed: the status line does not follow the connection.
    m_trayMenu = std::make_unique<QMenu>();
    QAction* status = m_trayMenu->addAction(u"\U0001F534 Not connected"_s);
    status->setEnabled(false);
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
    if (m_isMac) m_store->setMacOffline();  // not awaited: it gets the grace period and no more
    QTimer::singleShot(kShutdownGraceMs, this, [this] {
        m_store->flushPendingSave();
        if (m_tray) {
            m_tray->hide();
            delete m_tray;
            m_tray = nullptr;
        }
        QCoreApplication::exit(0);
    });
}

}  // namespace corvanta
