#include "startup.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDebug>
#include <QDir>

#include <optional>

#include "app_paths.h"
#include "command_line.h"
#include "core/version.h"
#include "corvanta_app.h"
#include "platform/common/ini_prefs_store.h"
#include "platform_services.h"
#include "shutdown_signals.h"
#include "single_instance.h"
#include "terminal_pairing.h"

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

// The companion shows its pairing code in the terminal too when asked to, or when its window cannot
// be seen at all; and only to a terminal, never into a log or a pipe.
bool pairsInTerminal() {
    const bool asked = QCoreApplication::arguments().contains(u"--pair-in-terminal"_s);
    const QString platform = QGuiApplication::platformName();
    const bool windowUnseen = platform == u"offscreen"_s || platform == u"minimal"_s;
    return (asked || windowUnseen) && TerminalPairing::terminalAttached();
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

    // One copy of each role per user: a second start hands its pairing link (phone role) or a request
    // for the window to the running copy and ends.
    const std::optional<QString> link = isMac ? std::nullopt : pairingLinkArgument();
    const QString prefsFile =
        isMac ? platform::IniPrefsStore::defaultFilePath() : platform::IniPrefsStore::phoneFilePath();
    SingleInstance instance(prefsFile);
    CorvantaApp* running = nullptr;
    if (!instance.acquire([&running](const QString& request) {
            if (!running) return;
            if (request.isEmpty()) {
                qInfo().noquote() << u"Another start asked for the window: showing it"_s;
                running->showWindow();
            } else {
                running->receivePairingLink(request);
            }
        })) {
        const bool handed = instance.handOver(link.value_or(QString()));
        qWarning().noquote() << (handed ? u"Corvanta is already running for this user: showing its window"_s
                                        : u"Corvanta is already running for this user"_s);
        return 0;
    }

    PlatformServices platform = makePlatformServices(isMac);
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
    running = &root;
    if (link) root.receivePairingLink(*link);
    root.show();
    std::unique_ptr<TerminalPairing> terminalPairing;
    if (isMac && pairsInTerminal()) terminalPairing = std::make_unique<TerminalPairing>(root.store(), stdout);
    // Logging out or Ctrl+C in a terminal takes the same orderly path as the window's close button.
    ShutdownSignals shutdownOnSignal([&root] { root._shutdown(); });
    return QApplication::exec();
}

}  // namespace corvanta
