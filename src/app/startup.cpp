#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QDir>

#include "app_paths.h"
#include "command_line.h"
#include "core/version.h"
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

}  // namespace

int runCorvanta(int argc, char** argv, bool isMac) {
    if (const auto exitCode = answerInformationRequest(argc, argv, isMac)) return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kAppVersion));
    QApplication::setApplicationName(u"Corvanta"_s);
    QApplication::setOrganizationName(u"Corvanta"_s);
    QApplication::setDesktopFileName(isMac ? u"corvanta"_s : u"corvanta-phone"_s);
    QApplication::setQuitOnLastWindowClosed(!isMac);  // the companion quits through its own shutdown

    if (dataFolder().isEmpty()) {
        qWarning().noquote()
            << u"Program files not found: no assets and sounds folders beside the program or in "_s +
                   QDir::cleanPath(QApplication::applicationDirPath() +
                                   QStringLiteral("/" CORVANTA_DATA_FROM_BIN));
    }

    PlatformServices platform = makePlatformServices();
    if (isMac) {
        if (const auto error = platform.keys->initialise()) {
            qCritical().noquote() << u"Key simulation could not be initialised: "_s + *error;
            return 1;
        }
        registerStartAtLogin(*platform.autoStart);
    }

    CorvantaApp root(isMac, platform);
    root.show();
    // Logging out or Ctrl+C in a terminal takes the same orderly path as the window's close button.
    ShutdownSignals shutdownOnSignal([&root] { root._shutdown(); });
    return QApplication::exec();
}

}  // namespace corvanta
