// Draws sample tiles with the app's own tile view, one PNG per theme and sample, for the browser test
// that compares the web page's tiles with them.
//
//   native_tile_pictures <tile_samples.json> <output folder>
//
// Each picture is the tile (side × side) on the window's background with a margin around it, so
// that shadows and glows are part of the comparison. Glows need a GL backend: run it under a
// virtual display with QT_QUICK_BACKEND=rhi.
#include <QtQml/qqmlextensionplugin.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>

#include "common/offline_services.h"
#include "core/app_store.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "ui/paint/tile_theme.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace Qt::StringLiterals;
using namespace corvanta;

namespace {

constexpr auto kScene = R"(
import QtQuick
import Corvanta

Window {
    id: root

    property string theme: "default"
    property var tile: ({})
    property AppStore store: null
    property int side: 160
    property int margin: 24

    width: side + 2 * margin
    height: width
    color: CV.theme.background
    visible: true

    DeckTileView {
        x: root.margin
        y: root.margin
        width: root.side
        height: root.side
        theme: root.theme
        tile: root.tile
        store: root.store
    }
}
)";

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: native_tile_pictures <tile_samples.json> <output folder>\n");
        return 2;
    }
    QFile samplesFile(QString::fromLocal8Bit(argv[1]));
    if (!samplesFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QJsonObject samples = QJsonDocument::fromJson(samplesFile.readAll()).object();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());

    // A store that only holds the computer's live values each sample asks for.
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    AppStore store{false, AppStore::Platform{prefs, secrets}, [](AppStore&) { return std::make_unique<OfflineServices>(); }};
    QElapsedTimer clock;
    clock.start();
    while (!store.ready() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(u"native_tile_pictures.qml"_s));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->setProperty("side", samples.value(u"side"_s).toInt(160));
    window->setProperty("margin", samples.value(u"margin"_s).toInt(24));
    window->setProperty("store", QVariant::fromValue(&store));

    int written = 0;
    for (const TileTheme& theme : tileThemes()) {
        for (const QJsonValue& value : samples.value(u"samples"_s).toArray()) {
            const QJsonObject sample = value.toObject();
            window->setProperty("theme", theme.name);
            QMap<QString, QString>& live = store.session().liveData;
            live.clear();
            const QJsonObject values = sample.value(u"live"_s).toObject();
            for (auto it = values.begin(); it != values.end(); ++it) live.insert(it.key(), it.value().toString());
            store.notifyListeners();
            window->setProperty("tile", sample.toVariantMap());
            settle(250);  // effects loaded, blends finished
            const QImage shot = window->grabWindow();
            const QString path = out.filePath(theme.name + u'-' + sample.value(u"name"_s).toString() + u".png"_s);
            if (shot.isNull() || !shot.save(path)) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(path));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d pictures in %s\n", written, qPrintable(out.path()));
    return 0;
}
