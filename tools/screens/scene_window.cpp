#include "scene_window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>

#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/installed_apps.h"
#include "common/offline_services.h"
#include "core/role_services.h"
#include "core/stored_document.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/fake/recording_device.h"
#include "scene_table.h"
#include "ui/models/catalog_model.h"
#include "ui/phone/phone_device.h"
#include "ui/shell/root_window.h"

using namespace Qt::StringLiterals;

namespace corvanta::screens {

namespace {

constexpr int kStoreReadyMs = 10000;
constexpr int kFirstFaceMs = 600;  // the root's loader shows the role's shell
constexpr int kDefaultSettleMs = 600;
constexpr int kMaxDriverSteps = 8;


// Runs the event loop until `done` or `ms` have passed; true when done.
template <typename Done>
bool waitUntil(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace

void waitFor(int ms) {
    waitUntil([] { return false; }, ms);
}

struct SceneWindow::Parts {
    const Scene& scene;
    const ScreenFixture fixture;
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    platform::RecordingHaptics haptics;
    platform::RecordingClickSound clickSound;
    platform::RecordingOrientationLock orientation;
    platform::RecordingReviewPrompt reviewPrompt;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<PhoneDevice> device;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    std::unique_ptr<QObject> driver;
    QString error;

    explicit Parts(const Scene& shown) : scene(shown), fixture(shown.fixture()) {}

    // The store loads the fixture's document and then shows its session values.
    bool makeStore() {
        CredentialCodec codec(secrets);
        prefs.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(writeStoredDocument(fixture.state, codec)));
        for (auto it = fixture.flags.cbegin(); it != fixture.flags.cend(); ++it) prefs.writeBool(it.key(), it.value());
        store = std::make_unique<AppStore>(fixture.isMac, AppStore::Platform{prefs, secrets},
                                           [](AppStore&) { return std::make_unique<OfflineServices>(); });
        if (!waitUntil([this] { return store->ready(); }, kStoreReadyMs)) {
            error = u"the store did not load the fixture"_s;
            return false;
        }
        SessionState& session = store->session();
        session.connectionState = fixture.connectionState;
        session.liveData = fixture.liveData;
        for (auto it = fixture.tileStates.cbegin(); it != fixture.tileStates.cend(); ++it)
            session.tileStates.insert(it.key(), it.value());
        if (fixture.pairingCode) {
            session.pairingCode = PairingCode{*fixture.pairingCode,
                                              QDateTime::currentMSecsSinceEpoch() + fixture.pairingCodeLifetimeMs};
        }
        session.localIp = fixture.localIp;
        session.displays = fixture.displays;
        session.selectedDisplayId = fixture.selectedDisplayId;
        session.isScreenSharing = fixture.isScreenSharing;
        store->notifyListeners();
        if (!fixture.isMac) {
            device = std::make_unique<PhoneDevice>(PhoneDevice::Services{
                prefs, haptics, clickSound, orientation, reviewPrompt, QStringLiteral(CORVANTA_SOUNDS_DIR)});
        }
        return true;
    }

    bool makeDriver() {
        const QString file = fixture.isMac ? u"ComputerScenes.qml"_s : u"PhoneScenes.qml"_s;
        QQmlComponent component(engine.get(), QUrl(u"qrc:/screens/scenes/"_s + file));
        driver.reset(component.createWithInitialProperties({{u"window"_s, QVariant::fromValue(window)},
                                                            {u"state"_s, scene.state},
                                                            {u"args"_s, scene.args}}));
        if (!driver) error = component.errorString();
        return driver != nullptr;
    }

    // The driver's steps, each followed by the wait it asks for, until a step asks for none. A step
    // that throws fails the scene: its picture would show some other state.
    bool drive() {
        QQmlEngine::setObjectOwnership(driver.get(), QQmlEngine::CppOwnership);  // ours, not the script's
        const QJSValue instance = engine->newQObject(driver.get());
        const QJSValue prepare = instance.property(u"prepare"_s);
        for (int step = 0; step < kMaxDriverSteps; ++step) {
            const QJSValue waitMs = prepare.callWithInstance(instance, {step});
            if (waitMs.isError()) {
                error = waitMs.toString();
                return false;
            }
            if (!waitMs.isNumber() || waitMs.toInt() < 0) return true;
            waitFor(waitMs.toInt());
        }
        error = u"the scene driver did not finish in %1 steps"_s.arg(kMaxDriverSteps);
        return false;
    }
};

SceneWindow::SceneWindow(const Scene& scene) : m_parts(std::make_unique<Parts>(scene)) {}

SceneWindow::~SceneWindow() {
    if (!m_parts) return;
    m_parts->driver.reset();
    m_parts->engine.reset();
    m_parts->device.reset();
    if (m_parts->store) m_parts->store->dispose();
}

bool SceneWindow::show() {
    Parts& parts = *m_parts;
    // The designer's catalog lists the fixture's applications, handed over as the program hands
    // over its platform's.
    CatalogModel::setSystemApps([] { return scanStartMenuFolders({fixtures::startMenuFolder()}); });
    if (!parts.makeStore()) return false;
    parts.engine = std::make_unique<QQmlApplicationEngine>();
    parts.window = RootWindow::load(*parts.engine, *parts.store, parts.device.get());
    if (!parts.window) {
        parts.error = u"the root window could not be built"_s;
        return false;
    }
    const bool isMac = parts.fixture.isMac;
    parts.window->resize(parts.scene.size.isEmpty() ? RootWindow::initialSize(isMac) : parts.scene.size);
    parts.window->show();
    waitFor(kFirstFaceMs);
    if (!parts.makeDriver() || !parts.drive()) return false;
    waitFor(kDefaultSettleMs);
    return true;
}

QQuickWindow* SceneWindow::window() const {
    return m_parts->window;
}

QString SceneWindow::error() const {
    return m_parts->error;
}

QImage SceneWindow::grab() {
    // A frame drawn after the last change, so the picture holds the state and not a frame between.
    bool drawn = false;
    const auto connection = QObject::connect(m_parts->window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    m_parts->window->update();
    waitUntil([&drawn] { return drawn; }, 2000);
    QObject::disconnect(connection);
    return m_parts->window->grabWindow();
}

}  // namespace corvanta::screens
