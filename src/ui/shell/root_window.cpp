#include "root_window.h"

#include <algorithm>

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "core/app_store.h"
#include "ui/phone/phone_device.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
// The smallest companion window that still shows the sidebar, the mock-up and the catalog.
constexpr QSize kComputerMinimumSize(900, 720);
// Beyond this a larger window only adds empty space around the mock-up.
constexpr QSize kComputerLargestSize(1440, 960);
// The share of a screen's free area the companion opens at.
constexpr double kComputerScreenShareX = 0.85;
constexpr double kComputerScreenShareY = 0.88;
// The phone role on a desktop shows what a phone shows: a portrait phone's screen, resizable.
constexpr QSize kPhoneSize(390, 844);
constexpr QSize kPhoneMinimumSize(320, 480);
}  // namespace

QQuickWindow* RootWindow::load(QQmlApplicationEngine& engine, AppStore& store, PhoneDevice* device) {
    engine.addImportPath(u"qrc:/"_s);
    engine.setInitialProperties({{u"store"_s, QVariant::fromValue(&store)}, {u"device"_s, QVariant::fromValue(device)}});
    engine.load(QUrl(u"qrc:/Corvanta/AppRoot.qml"_s));
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

QSize RootWindow::initialSize(bool isMac, QSize available) {
    if (!isMac) return kPhoneSize;
    const QSize minimum = minimumSize(true, available);
    if (available.isEmpty()) return minimum;
    const auto fit = [](int room, double share, int least, int most) {
        return std::min(room, std::clamp(int(room * share), least, most));
    };
    return {fit(available.width(), kComputerScreenShareX, minimum.width(), kComputerLargestSize.width()),
            fit(available.height(), kComputerScreenShareY, minimum.height(), kComputerLargestSize.height())};
}

QSize RootWindow::minimumSize(bool isMac, QSize available) {
    if (!isMac) return kPhoneMinimumSize;
    // A minimum larger than the screen would leave part of the window out of reach.
    return available.isEmpty() ? kComputerMinimumSize : kComputerMinimumSize.boundedTo(available);
}

}  // namespace corvanta
