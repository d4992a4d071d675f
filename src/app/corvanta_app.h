#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class QQmlApplicationEngine;
class QSystemTrayIcon;
class QMenu;

namespace corvanta {

class AppStore;
class PermissionDialogAsker;
class PhoneDevice;
struct PlatformServices;

// The root of the program: owns the store, the window and, on the computer, the tray. Closing the
// window or choosing "Quit Corvanta" shuts the computer role down in order.
class CorvantaApp : public QObject {
    Q_OBJECT

public:
    CorvantaApp(bool isMac, PlatformServices& platform, QObject* parent = nullptr);
    ~CorvantaApp() override;

    bool isMac() const { return m_isMac; }
    AppStore& store() const { return *m_store; }
    QQuickWindow* window() const { return m_window; }
    QSystemTrayIcon* tray() const { return m_tray; }
    // The tray's context menu (computer role), built whether or not the desktop has a tray.
    QMenu* trayMenu() const { return m_trayMenu.get(); }

    // Loads the root component and shows the window sized and focused.
    void show();
    // Brings the window forward, restoring it first when minimised.
    void showWindow();
    // Phone role: hands a pairing link to the pairing screen, which takes it when it is shown.
    void receivePairingLink(const QString& link);
    // The orderly shutdown: the window hides, the computer goes offline and tells its phones, then
    // (200 ms later at the latest) the tray goes and the event loop ends with exit status 0.
    void _shutdown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyWindowOptions();
    void _initTray();
    void _finishShutdown();

    const bool m_isMac;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<PermissionDialogAsker> m_asker;  // before the store, whose run handling asks it
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<PhoneDevice> m_device;  // phone role only
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QSystemTrayIcon* m_tray = nullptr;
    std::unique_ptr<QMenu> m_trayMenu;
    bool m_shuttingDown = false;
    bool m_shutdownFinished = false;
};

}  // namespace corvanta
