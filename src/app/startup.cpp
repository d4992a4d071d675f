#include "startup.h"

#include <QApplication>
#include <QDebug>

#include <optional>

#include "corvanta_app.h"
#include "platform_services.h"
#include "shutdown_signals.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// A failed registration is not fatal: the program starts, it just won't start at the next login.
void registerStartAtLogin(platform::AutoStart& autoStart) {
    autoStart.configure(QCoreApplication::applicationName(), QCoreApplication::applicationFilePath(),
                        QGuiApplication::desktopFileName());
    if (const auto error = autoStart.enable()) {
        qWarning().noquote() << u"Start-at-login registration is not fully configured: "_s + *error;
    }
}

// The phone role opens clicked pairing links; without the registration it still takes them as its
// argument.
void registerLinkOpener(platform::SchemeHandler* handler) {
    if (!handler) return;
    if (const auto error = handler->registerHandler(QCoreApplication::applicationFilePath())) {
        qWarning().noquote() << u"Pairing links will not open this program: "_s + *error;
    }
}

// The phone role's one argument, a pairing link ("corvanta://pair?host=…&port=…&code=…"); it is
// never logged, as it carries the code.
std::optional<QString> pairingLinkArgument() {
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) return std::nullopt;
    if (arguments.size() > 1) qWarning().noquote() << u"Only the first argument, a pairing link, is used"_s;
    return arguments.first();
}

}  // namespace

int runCorvanta(int argc, char** argv, bool isMac) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Corvanta"_s);
    QApplication::setOrganizationName(u"Corvanta"_s);
    QApplication::setDesktopFileName(isMac ? u"corvanta"_s : u"corvanta-phone"_s);
    QApplication::setQuitOnLastWindowClosed(!isMac);  // the companion quits through its own shutdown

    PlatformServices platform = makePlatformServices();
    if (isMac) {
        if (const auto error = platform.keys->initialise()) {
            qCritical().noquote() << u"Key simulation could not be initialised: "_s + *error;
            return 1;
        }
        registerStartAtLogin(*platform.autoStart);
    } else {
        registerLinkOpener(platform.schemeHandler.get());
    }

    CorvantaApp root(isMac, platform);
    if (!isMac) {
        if (const auto link = pairingLinkArgument()) root.receivePairingLink(*link);
    }
    root.show();
    // Logging out or Ctrl+C in a terminal takes the same orderly path as the window's close button.
    ShutdownSignals shutdownOnSignal([&root] { root._shutdown(); });
    return QApplication::exec();
}

}  // namespace corvanta
