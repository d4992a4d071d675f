// Renders screens of the program from fixture states into PNG files, one picture per entry of the
// table below: for developers and reviewers to look at, not a screen of the program.
//
//   corvanta-screens --output-dir screens/ [name ...]     (no names: every entry; --list names them)
//
// Effects (glows, shadows) need a GL backend; run it under a virtual display (see the README).
//
// To add a picture: write a face under faces/ (an Item with `required property AppStore store`, and
// optionally a function prepare() that brings it into the state to show, returning how many
// milliseconds to wait before the picture is taken), and add a
// row to kScreens with a fixture builder from screen_fixtures.h (or one of your own).
#include <QtQml/qqmlextensionplugin.h>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <cstdio>

#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/role_services.h"
#include "core/stored_document.h"
#include "inspector_fixtures.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "screen_fixtures.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace corvanta::screens;
using namespace Qt::StringLiterals;

namespace {

struct Screen {
    const char* name;
    const char* face;  // under qrc:/screens/faces/
    int width;
    int height;
    ScreenFixture (*fixture)();
    const char* scene = nullptr;  // given to the face as its "scene" property, for faces showing several
};

// The inspector on one tile: "open" is "", "color" or "gif"; scroll runs from 0 (top) to 1 (bottom).
ScreenFixture inspectorOn(ScreenFixture fixture, const QString& deckId, const QString& tileId,
                          double scroll = 0, const QString& open = {}) {
    fixture.objectProperties.insert(u"inspectorShot.deckId"_s, deckId);
    fixture.objectProperties.insert(u"inspectorShot.tileId"_s, tileId);
    fixture.objectProperties.insert(u"inspectorShot.scroll"_s, scroll);
    fixture.objectProperties.insert(u"inspectorShot.open"_s, open);
    return fixture;
}
ScreenFixture inspectorOpenApp() {
    return inspectorOn(fixtures::inspector(), u"deck_creator"_s, u"t_obs"_s);
}
ScreenFixture inspectorShell() {
    return inspectorOn(fixtures::inspector(), u"deck_creator"_s, u"t_ninth"_s);
}
ScreenFixture inspectorShellBottom() {
    return inspectorOn(fixtures::inspector(), u"deck_creator"_s, u"t_ninth"_s, 1);
}
ScreenFixture inspectorMacro() {
    return inspectorOn(fixtures::inspector(), u"deck_dev"_s, u"t_macro"_s, 1);
}
ScreenFixture inspectorObs() {
    ScreenFixture fixture = fixtures::inspector();
    for (Deck& deck : fixture.state.decks) {
        for (Tile& tile : deck.tiles) {
            if (tile.id != u"t_record"_s) continue;
            tile.actionType = ActionType::obs;
            tile.actionConfig = {{u"obsCommand"_s, u"switchScene"_s}, {u"obsScene"_s, u"Game Capture"_s}};
        }
    }
    return inspectorOn(fixture, u"deck_creator"_s, u"t_record"_s, 1);
}
ScreenFixture inspectorColorDialog() {
    return inspectorOn(fixtures::inspector(), u"deck_creator"_s, u"t_web"_s, 0, u"color"_s);
}
ScreenFixture inspectorGifPicker() {
    return inspectorOn(fixtures::inspectorWithGifService(), u"deck_creator"_s, u"t_web"_s, 0, u"gif"_s);
}
ScreenFixture inspectorGifPickerNoKey() {
    return inspectorOn(fixtures::inspector(), u"deck_creator"_s, u"t_web"_s, 0, u"gif"_s);
}

// clang-format off
const Screen kScreens[] = {
    {"tour-overlay", "TourFace.qml", 900, 720, fixtures::designer},
    {"designer", "MacShellFace.qml", 1280, 800, fixtures::designer, "selectedTile"},
    {"designer-minimum", "MacShellFace.qml", 900, 720, fixtures::designer, "selectedTile"},
    {"designer-tour", "MacShellFace.qml", 1280, 800, fixtures::firstDesigner, "tour"},
    {"catalog-apps", "MacShellFace.qml", 1280, 800, fixtures::designer, "catalogApps"},
    {"catalog-controls", "MacShellFace.qml", 1280, 800, fixtures::designer, "catalogControls"},
    {"catalog-obs", "MacShellFace.qml", 1280, 800, fixtures::designer, "catalogObs"},
    {"page-menu", "MacShellFace.qml", 1280, 800, fixtures::designer, "pageMenu"},
    {"device-menu", "MacShellFace.qml", 1280, 800, fixtures::designer, "deviceMenu"},
    {"rename-dialog", "MacShellFace.qml", 1280, 800, fixtures::designer, "renameDialog"},
    {"about-dialog", "MacShellFace.qml", 1280, 800, fixtures::designer, "aboutDialog"},
    {"help-dialog", "MacShellFace.qml", 1280, 800, fixtures::designer, "helpDialog"},
    {"changelog-dialog", "MacShellFace.qml", 1280, 800, fixtures::designer, "changelogDialog"},
    {"shell-pairing-dialog", "MacShellFace.qml", 1280, 800, fixtures::designer, "pairingDialog"},
    {"welcome-live-code", "WelcomeFace.qml", 900, 720, fixtures::firstPairing},
    {"welcome-expired", "WelcomeFace.qml", 900, 720, fixtures::expiredCode},
    {"pairing-dialog", "PairingDialogFace.qml", 600, 640, fixtures::twoPhones},
    {"pairing-dialog-expired", "PairingDialogFace.qml", 600, 640, fixtures::expiredCode},
    {"devices-strip-two-phones", "DevicesStripFace.qml", 260, 232, fixtures::twoPhones},
    {"screen-share-idle", "ScreenShareFace.qml", 260, 170, fixtures::shareIdle},
    {"screen-share-sharing", "ScreenShareFace.qml", 260, 170, fixtures::sharing},
    {"screen-share-two-displays", "ScreenShareFace.qml", 260, 210, fixtures::sharingTwoDisplays},
    {"screen-share-failure", "ScreenShareFailureFace.qml", 640, 420, fixtures::shareIdle},
    {"onboarding-slide", "OnboardingFace.qml", 900, 720, fixtures::firstRun},
    {"changelog", "ChangelogFace.qml", 900, 720, fixtures::designer},
    {"phone-welcome", "PhoneWelcomeFace.qml", 390, 844, fixtures::phoneNotConnected},
    {"phone-code-entry", "PhoneCodeEntryFace.qml", 390, 844, fixtures::phoneNotConnected},
    {"phone-scanner-no-camera", "PhoneScannerFace.qml", 390, 844, fixtures::phoneNotConnected},
    {"phone-trackpad", "TrackpadFace.qml", 390, 844, fixtures::phoneNotConnected},
    {"phone-trackpad-scrolling", "TrackpadFace.qml", 390, 844, fixtures::phoneNotConnected, "scrolling"},
    {"phone-trackpad-three-fingers", "TrackpadFace.qml", 390, 844, fixtures::phoneNotConnected, "threeFingers"},
    {"phone-keyboard-dialog", "TrackpadFace.qml", 390, 844, fixtures::phoneNotConnected, "textDialog"},
    {"inspector-openapp", "InspectorFace.qml", 900, 720, inspectorOpenApp},
    {"inspector-shell", "InspectorFace.qml", 900, 720, inspectorShell},
    {"inspector-shell-bottom", "InspectorFace.qml", 900, 720, inspectorShellBottom},
    {"inspector-macro", "InspectorFace.qml", 900, 720, inspectorMacro},
    {"inspector-obs", "InspectorFace.qml", 900, 720, inspectorObs},
    {"inspector-color-dialog", "InspectorFace.qml", 900, 720, inspectorColorDialog},
    {"inspector-gif-picker", "InspectorFace.qml", 900, 720, inspectorGifPicker},
    {"inspector-gif-picker-no-key", "InspectorFace.qml", 900, 720, inspectorGifPickerNoKey},
};
// clang-format on

// Every application has the program's own icon here.
class ScreenServices : public RoleServices {
public:
    QCoro::Task<> start() override { co_return; }
    void stateChanged() override {}
    QCoro::Task<> goOffline() override { co_return; }
    void dispose() override {}
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString&) override {
        QFile file(QStringLiteral(CORVANTA_ASSET_DIR "/app_icon.png"));
        if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
        co_return file.readAll();
    }
};

void waitFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A store that loads the fixture's document and then shows its session values.
struct FixtureStore {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    std::unique_ptr<AppStore> store;

    explicit FixtureStore(const ScreenFixture& fixture) {
        CredentialCodec codec(secrets);
        prefs.writeString(QString::fromLatin1(kStateKey),
                          QString::fromUtf8(writeStoredDocument(fixture.state, codec)));
        for (auto it = fixture.flags.cbegin(); it != fixture.flags.cend(); ++it)
            prefs.writeBool(it.key(), it.value());
        store = std::make_unique<AppStore>(fixture.isMac, AppStore::Platform{prefs, secrets},
                                           [](AppStore&) { return std::make_unique<ScreenServices>(); });
        QElapsedTimer clock;
        clock.start();
        while (!store->ready() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        SessionState& session = store->session();
        session.connectionState = fixture.connectionState;
        session.liveData = fixture.liveData;
        if (fixture.pairingCode) {
            session.pairingCode = PairingCode{
                *fixture.pairingCode, QDateTime::currentMSecsSinceEpoch() + fixture.pairingCodeLifetimeMs};
        }
        session.localIp = fixture.localIp;
        session.displays = fixture.displays;
        session.selectedDisplayId = fixture.selectedDisplayId;
        session.isScreenSharing = fixture.isScreenSharing;
        store->notifyListeners();
    }
};

void setObjectProperties(QObject* root, const QVariantMap& properties) {
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QString objectName = it.key().section(u'.', 0, 0);
        const QString property = it.key().section(u'.', 1);
        const QList<QObject*> found = root->findChildren<QObject*>(objectName);
        if (found.isEmpty()) std::fprintf(stderr, "  no object named %s\n", qPrintable(objectName));
        for (QObject* object : found) object->setProperty(property.toUtf8().constData(), it.value());
    }
}

bool render(QQmlEngine& engine, const Screen& screen, const QString& output) {
    FixtureStore fixture(screen.fixture());
    const ScreenFixture state = screen.fixture();

    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(screen.width, screen.height);
    QQmlComponent component(&engine, QUrl(u"qrc:/screens/faces/"_s + QString::fromLatin1(screen.face)));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s: %s\n", screen.name, qPrintable(component.errorString()));
        return false;
    }
    QVariantMap initial{{u"store"_s, QVariant::fromValue(fixture.store.get())}};
    if (screen.scene) initial.insert(u"scene"_s, QString::fromLatin1(screen.scene));
    QObject* object = component.createWithInitialProperties(initial);
    auto* face = qobject_cast<QQuickItem*>(object);
    if (!face) {
        std::fprintf(stderr, "%s: %s\n", screen.name, qPrintable(component.errorString()));
        delete object;
        return false;
    }
    face->setParentItem(window.contentItem());
    face->setSize(QSizeF(screen.width, screen.height));
    window.show();
    waitFor(300);
    setObjectProperties(face, state.objectProperties);
    waitFor(300);

    int settle = 600;
    if (face->metaObject()->indexOfMethod("prepare()") >= 0) {
        QVariant waitMs;
        QMetaObject::invokeMethod(face, "prepare", Q_RETURN_ARG(QVariant, waitMs));
        if (waitMs.isValid()) settle = waitMs.toInt();
    }
    waitFor(settle);

    const QImage shot = window.grabWindow();
    delete face;
    if (shot.isNull() || !shot.save(output)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return false;
    }
    const auto api = window.rendererInterface()->graphicsApi();
    std::printf("%s: %dx%d%s\n", qPrintable(output), shot.width(), shot.height(),
                api == QSGRendererInterface::Software ? " (software: effects missing)" : "");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Popups take the window's look; the program's window is light with a teal accent.
    qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Light");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_ACCENT", "#18D2C2");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", "#18D2C2");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"output-dir"_s, u"Where to write the PNG files."_s, u"dir"_s, u"screens"_s});
    parser.addOption({u"list"_s, u"Lists the screens and exits."_s});
    parser.addPositionalArgument(u"names"_s, u"The screens to render (default: all)."_s);
    parser.process(app);

    if (parser.isSet(u"list"_s)) {
        for (const Screen& screen : kScreens) std::printf("%s\n", screen.name);
        return 0;
    }
    const QStringList wanted = parser.positionalArguments();
    const QDir outputDir(parser.value(u"output-dir"_s));
    QDir().mkpath(outputDir.path());

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    int failures = 0;
    int rendered = 0;
    for (const Screen& screen : kScreens) {
        const QString name = QString::fromLatin1(screen.name);
        if (!wanted.isEmpty() && !wanted.contains(name)) continue;
        ++rendered;
        if (!render(engine, screen, outputDir.filePath(name + u".png"_s))) ++failures;
    }
    if (rendered == 0) std::fprintf(stderr, "no screen matches; --list names them\n");
    return failures == 0 && rendered > 0 ? 0 : 1;
}
