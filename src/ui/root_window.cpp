#include "root_window.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "core/app_store.h"
#include "phone_device.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {
constexpr QSize kComputerSize(900, 720);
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

QSize RootWindow::initialSize(bool isMac) {
    return isMac ? kComputerSize : kPhoneSize;
}

QSize RootWindow::minimumSize(bool isMac) {
    return isMac ? kComputerSize : kPhoneMinimumSize;
}

}  // namespace corvanta
