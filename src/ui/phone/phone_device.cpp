#include "phone_device.h"

#include <QAccelerometer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>

#include "platform/click_sound.h"
#include "platform/haptics.h"
#include "platform/orientation_lock.h"
#include "platform/prefs_store.h"
#include "platform/review_prompt.h"
#include "platform/scheme_handler.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

const QString kRunCountKey = u"tile_run_count"_s;
// Qt's stand-in sensor of machines without one reports readings that never change.
constexpr QLatin1StringView kDummySensor("dummy");
constexpr qreal kFlatLimit = 4;  // m/s² along both axes: the phone lies (nearly) flat

platform::HapticImpact toHaptic(Feedback::Impact strength) {
    switch (strength) {
        case Feedback::Impact::Light:
            return platform::HapticImpact::light;
        case Feedback::Impact::Medium:
            return platform::HapticImpact::medium;
        case Feedback::Impact::Heavy:
            return platform::HapticImpact::heavy;
    }
    return platform::HapticImpact::light;
}

}  // namespace

PhoneDevice::PhoneDevice(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

PhoneDevice::~PhoneDevice() = default;

QString PhoneDevice::openPairingLinksHere() {
    if (!m_services.linkOpener) return u"Pairing links cannot be given to a program on this system"_s;
    return m_services.linkOpener->makeDefault(QCoreApplication::applicationFilePath()).value_or(QString());
}

bool PhoneDevice::hasAccelerometer() const {
    const QList<QByteArray> ids = QSensor::sensorsForType(QAccelerometer::sensorType);
    return std::any_of(ids.begin(), ids.end(),
                       [](const QByteArray& id) { return !QLatin1StringView(id).contains(kDummySensor); });
}

void PhoneDevice::impact(Feedback::Impact strength) {
    m_services.haptics.impact(toHaptic(strength));
}

void PhoneDevice::selectionClick() {
    m_services.haptics.selectionClick();
}

void PhoneDevice::clickSound() {
    m_services.clickSound.play();
}

void PhoneDevice::lockPortraitUp() {
    m_services.orientation.lockPortraitUp();
}

void PhoneDevice::lockLandscape() {
    m_services.orientation.lockLandscape();
}

void PhoneDevice::allowAllOrientations() {
    m_services.orientation.allowAll();
}

void PhoneDevice::releaseFreedMemory() {
    if (m_services.releaseFreedMemory) m_services.releaseFreedMemory();
}

void PhoneDevice::playSound(const QString& fileName) {
    // Only a plain file name of the sounds folder: the name comes from a tile, which a peer may send.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') ||
        fileName.startsWith(u'.'))
        return;
    if (!m_player) m_player = new QSoundEffect(this);
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(QDir(m_services.soundsFolder).filePath(fileName)));
    m_player->play();
    emit soundPlayed(fileName);
}

void PhoneDevice::countSuccessfulRun() {
    const qint64 count = m_services.prefs.readInt(kRunCountKey).value_or(0) + 1;
    if (!m_services.prefs.writeInt(kRunCountKey, count)) return;
    if (std::find(std::begin(kReviewMilestones), std::end(kReviewMilestones), count) ==
        std::end(kReviewMilestones))
        return;
    if (m_services.reviewPrompt.isAvailable()) m_services.reviewPrompt.requestReview();
}

void PhoneDevice::listenToRotation() {
    if (m_accelerometer || !hasAccelerometer()) return;
    m_accelerometer = new QAccelerometer(this);
    connect(m_accelerometer, &QSensor::readingChanged, this, [this] {
        const QAccelerometerReading* reading = m_accelerometer->reading();
        if (reading) emit tilted(reading->x(), reading->y());
    });
    m_accelerometer->start();
}

void PhoneDevice::stopListening() {
    delete m_accelerometer;
    m_accelerometer = nullptr;
}

qreal PhoneDevice::rotationFor(qreal x, qreal y) {
    if (std::abs(x) <= kFlatLimit && std::abs(y) <= kFlatLimit) return 0;
    if (std::abs(y) > std::abs(x)) return y > 0 ? 0 : M_PI;
    return x > 0 ? M_PI / 2 : -M_PI / 2;
}

}  // namespace corvanta
