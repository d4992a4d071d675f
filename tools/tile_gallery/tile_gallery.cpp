// Renders every deck theme in every tile state, plus the common controls, into one PNG: a picture
// for developers to check the look against, not a screen of the program.
//
//   corvanta-tile-gallery --output gallery.png
//
// Effects (glows, blurs) need a GL backend; run it under a virtual display (see the README).
#include <QtQml/qqmlextensionplugin.h>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <cstdio>

#include "core/app_store.h"
#include "common/offline_services.h"
#include "core/role_services.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {


struct GalleryStore {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    AppStore store{false, AppStore::Platform{prefs, secrets},
                   [](AppStore&) { return std::make_unique<OfflineServices>(); }};

    explicit GalleryStore(bool flagsOn) {
        const QString flag = flagsOn ? u"true"_s : u"false"_s;
        auto& live = store.session().liveData;
        live.insert(u"statCpu"_s, u"12%"_s);
        live.insert(u"muteMic"_s, flag);
        live.insert(u"toggleCamera"_s, flag);
        live.insert(u"toggleRecording"_s, flag);
    }
};

// A picture a user might put on a tile: a sunset with a sun.
QString samplePicture() {
    QImage image(240, 160, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(0x4F, 0x2A, 0x9A));
    sky.setColorAt(0.6, QColor(0xF9, 0x73, 0x16));
    sky.setColorAt(1, QColor(0xFF, 0xC9, 0x00));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(0xFF, 0xF4, 0xC2));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120, 104), 38, 38);
    p.fillRect(QRectF(0, 118, 240, 42), QColor(0x14, 0x10, 0x2A));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

void waitFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void collect(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& found) {
    if (item->objectName().startsWith(prefix)) found.append(item);
    for (QQuickItem* child : item->childItems()) collect(child, prefix, found);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"output"_s, u"Where to write the PNG."_s, u"file"_s, u"tile-gallery.png"_s});
    parser.process(app);

    GalleryStore flagsOn(true);
    GalleryStore flagsOff(false);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.setInitialProperties({{u"storeOn"_s, QVariant::fromValue(&flagsOn.store)},
                                 {u"storeOff"_s, QVariant::fromValue(&flagsOff.store)},
                                 {u"pictureBase64"_s, samplePicture()}});
    engine.load(QUrl(u"qrc:/gallery/TileGallery.qml"_s));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    window->show();

    QElapsedTimer clock;
    clock.start();
    while (!(flagsOn.store.ready() && flagsOff.store.ready()) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    waitFor(800);  // icons resolved, spinners turning

    // The "pressed" column is held down by one finger each, as a hand on a phone would.
    QList<QQuickItem*> pressedTiles;
    collect(window->contentItem(), u"pressed:"_s, pressedTiles);
    QPointingDevice* touch = QTest::createTouchDevice();
    {
        auto fingers = QTest::touchEvent(window, touch);
        int id = 0;
        for (QQuickItem* tile : pressedTiles)
            fingers.press(id++, tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint(),
                          window);
    }
    waitFor(400);  // press scale and box blends settle

    const QImage shot = window->grabWindow();
    const QString output = parser.value(u"output"_s);
    if (shot.isNull() || !shot.save(output)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    const auto api = window->rendererInterface()->graphicsApi();
    const char* backend = api == QSGRendererInterface::OpenGL     ? "OpenGL"
                          : api == QSGRendererInterface::Software ? "software (effects missing)"
                                                                  : "other";
    std::printf("%s: %dx%d, rendered with %s\n", qPrintable(output), shot.width(), shot.height(), backend);
    return 0;
}
