// The trackpad under a finger that never stops.
//
// Rate: one finger moves a pixel per millisecond-or-so step (real touch events through the window,
// the event loop running between steps, as between the display's frames) for two seconds; messages
// per second that leave the trackpad, against the bare limit of one per throttle interval (125/s),
// the shortest gap between two sends, and the movement lost (finger path × gain − sum of the sent
// deltas).
//
// Cost: one touch move event delivered to the trackpad (gesture reading, throttle, tilt), against the
// same event delivered to a bare touch area that does nothing with it, and to an empty item that
// takes no touch at all; interleaved rounds, medians. Software renderer, offscreen.
//
//   trackpad_bench [rounds]          (default 15)
#include <QtGui/qtestsupport_gui.h>
#include <QtQml/qqmlextensionplugin.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "bench_wait.h"
#include "ui/phone/trackpad_gestures.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

constexpr double kSeconds = 2.0;
constexpr int kEventsPerCostRound = 2000;

// Stands where the link would: counts messages, sums their deltas, keeps the send times.
class Recorder : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void send(const QVariantMap& message) {
        sendTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
        dx += message.value(u"dx"_s).toDouble();
        dy += message.value(u"dy"_s).toDouble();
    }
    void reset() {
        sendTimes.clear();
        dx = dy = 0;
        clock.start();
    }

    QElapsedTimer clock;
    std::vector<double> sendTimes;
    double dx = 0;
    double dy = 0;
};

// One window holding one scene; touches go to the point (x, y) of the window.
struct Scene {
    QQuickWindow window;
    std::unique_ptr<QObject> root;

    Scene(QQmlEngine& engine, const QByteArray& qml, Recorder* recorder) {
        window.resize(390, 844);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl::fromLocalFile(u"/bench/scene.qml"_s));
        QVariantMap initial;
        if (recorder)
            initial = {{u"store"_s, QVariant::fromValue<QObject*>(nullptr)},
                       {u"remoteInput"_s, QVariant::fromValue<QObject*>(recorder)}};
        root.reset(component.createWithInitialProperties(initial));
        if (!root) qFatal("%s", qPrintable(component.errorString()));
        auto* item = qobject_cast<QQuickItem*>(root.get());
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        window.show();
        spin(300);
    }
};

// One finger's touch event, handed to the window system's synchronous delivery as a platform
// plugin hands it (QTest's touch sequences sleep a millisecond per event, which would drown what
// is measured).
void touch(QQuickWindow& window, QPointingDevice* device, QEventPoint::State state, QPoint at) {
    qt_handleTouchEventv2(&window, device, {QEventPoint(0, state, at, window.mapToGlobal(at))});
}

const QByteArray kTrackpad = "import QtQuick\nimport Corvanta\nTrackpadScreen {}\n";
const QByteArray kBareTouchArea = "import QtQuick\nItem { MultiPointTouchArea { anchors.fill: parent } }\n";
const QByteArray kEmptyItem = "import QtQuick\nItem {}\n";

struct Rate {
    double perSecond = 0;
    double minGapMs = 0;
    double lost = 0;
    int steps = 0;
};

// Sends per second between the first and the last.
double measureRateOf(const std::vector<double>& timesMs) {
    if (timesMs.size() < 2) return 0;
    return double(timesMs.size() - 1) / ((timesMs.back() - timesMs.front()) / 1000);
}

// The finger goes back and forth over the surface's middle, a pixel a step, x and y alike; each
// position goes to deliver(position, state).
template <typename Deliver>
Rate measureRate(Recorder& recorder, Deliver deliver) {
    recorder.reset();
    QPoint at(120, 400);
    deliver(at, QEventPoint::State::Pressed);
    int steps = 0;
    int direction = 1;
    QPoint travelled;
    QElapsedTimer clock;
    clock.start();
    QTimer step;
    step.setTimerType(Qt::PreciseTimer);
    step.setInterval(1);
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (at.x() > 260) direction = -1;
        if (at.x() < 120) direction = 1;
        at += QPoint(direction, direction);
        travelled += QPoint(direction, direction);
        deliver(at, QEventPoint::State::Updated);
        ++steps;
    });
    step.start();
    waitUntil([&] { return clock.elapsed() >= kSeconds * 1000; }, int(kSeconds * 1000) + 1000);
    step.stop();
    deliver(at, QEventPoint::State::Released);
    spin(50);  // the last pending sum leaves

    Rate rate;
    rate.steps = steps;
    const auto& times = recorder.sendTimes;
    rate.perSecond = measureRateOf(times);
    if (times.size() > 1) {
        rate.minGapMs = 1e9;
        for (size_t i = 1; i < times.size(); ++i)
            rate.minGapMs = std::min(rate.minGapMs, times[i] - times[i - 1]);
    }
    const double gain = TrackpadGestures::kMoveGain;
    rate.lost = std::abs(gain * travelled.x() - recorder.dx) + std::abs(gain * travelled.y() - recorder.dy);
    return rate;
}

Rate measureScreenRate(Scene& scene, Recorder& recorder, QPointingDevice* device) {
    return measureRate(recorder,
                       [&](QPoint at, QEventPoint::State state) { touch(scene.window, device, state, at); });
}

// The same finger straight into the gesture reader: what the throttle allows without a screen
// drawing on the same thread.
Rate measureReaderRate(Recorder& recorder) {
    TrackpadGestures gestures;
    QObject::connect(&gestures, &TrackpadGestures::send, &recorder, &Recorder::send);
    return measureRate(recorder, [&](QPoint at, QEventPoint::State state) {
        if (state == QEventPoint::State::Released) {
            gestures.track({});
        } else {
            gestures.track({{0, at}});
        }
    });
}

// The bare limit on this machine: an 8 ms timer re-armed as soon as it fires, while the same
// finger steps run (delivered nowhere); its rate is what one message per interval can reach here.
double measureBareTimerRate() {
    Recorder recorder;
    QTimer interval;
    interval.setTimerType(Qt::PreciseTimer);
    interval.setSingleShot(true);
    QObject::connect(&interval, &QTimer::timeout, [&] {
        recorder.send({});
        interval.start(TrackpadGestures::kThrottle);
    });
    bool started = false;
    measureRate(recorder, [&](QPoint, QEventPoint::State state) {
        if (!started) interval.start(TrackpadGestures::kThrottle);
        started = true;
        if (state == QEventPoint::State::Released) interval.stop();
    });
    return measureRateOf(recorder.sendTimes);
}

// Nanoseconds per move event delivered, the event loop not running in between.
double measureCost(Scene& scene, QPointingDevice* device) {
    QPoint at(120, 400);
    touch(scene.window, device, QEventPoint::State::Pressed, at);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kEventsPerCostRound; ++i) {
        at += QPoint(i % 2 ? 1 : -1, 1);
        touch(scene.window, device, QEventPoint::State::Updated, at);
    }
    const double ns = double(clock.nsecsElapsed()) / kEventsPerCostRound;
    touch(scene.window, device, QEventPoint::State::Released, at);
    spin(50);
    return ns;
}

void printRates(const char* what, const std::vector<Rate>& rates, double limit) {
    std::vector<double> perSecond, minGap, lost, steps;
    for (const Rate& rate : rates) {
        perSecond.push_back(rate.perSecond);
        minGap.push_back(rate.minGapMs);
        lost.push_back(rate.lost);
        steps.push_back(rate.steps / kSeconds);
    }
    std::printf("  %s\n", what);
    std::printf("    finger steps delivered             %7.0f /s\n", median(steps));
    std::printf(
        "    messages sent                      %7.1f /s  (ratio to the bare limit %.3f, to 125/s %.3f)\n",
        median(perSecond), median(perSecond) / limit, median(perSecond) / 125.0);
    std::printf("    shortest gap between sends         %7.2f ms  (worst round %.2f ms)\n", median(minGap),
                *std::min_element(minGap.begin(), minGap.end()));
    std::printf("    movement lost                      %7.4f px  (worst round %.4f px)\n", median(lost),
                *std::max_element(lost.begin(), lost.end()));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP")) qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QPointingDevice* device = QTest::createTouchDevice();
    Recorder recorder;
    Scene trackpad(engine, kTrackpad, &recorder);
    Scene bare(engine, kBareTouchArea, nullptr);
    Scene empty(engine, kEmptyItem, nullptr);

    const int rateRounds = std::max(1, std::min(rounds, 5));
    std::vector<Rate> screenRates, readerRates;
    std::vector<double> bareSteps, bareTimer;
    for (int round = 0; round < rateRounds; ++round) {
        bareTimer.push_back(measureBareTimerRate());
        bareSteps.push_back(measureScreenRate(bare, recorder, device).steps / kSeconds);
        screenRates.push_back(measureScreenRate(trackpad, recorder, device));
        readerRates.push_back(measureReaderRate(recorder));
    }
    const double limit = median(bareTimer);
    std::printf("Trackpad messages, one finger moving for %.0f s (median of %d rounds)\n", kSeconds,
                rateRounds);
    std::printf("  finger steps to a bare touch area    %7.0f /s\n", median(bareSteps));
    std::printf("  bare limit: 8 ms timer re-armed      %7.1f /s  (nominal 125/s)\n", limit);
    printRates("whole screen (drawn on the same thread)", screenRates, limit);
    printRates("gesture reader alone", readerRates, limit);

    std::vector<double> costTrackpad, costBare, costEmpty;
    for (int round = 0; round < rounds; ++round) {
        costEmpty.push_back(measureCost(empty, device));
        costBare.push_back(measureCost(bare, device));
        costTrackpad.push_back(measureCost(trackpad, device));
    }
    std::printf("\nCost of one touch move event (median of %d rounds of %d events)\n", rounds,
                kEventsPerCostRound);
    std::printf("  empty item (no touch taken)   %8.2f us\n", median(costEmpty) / 1000);
    std::printf("  bare touch area               %8.2f us\n", median(costBare) / 1000);
    std::printf("  trackpad                      %8.2f us   (ratio to bare touch area %.2f)\n",
                median(costTrackpad) / 1000, median(costTrackpad) / median(costBare));
    return 0;
}

#include "trackpad_bench.moc"
