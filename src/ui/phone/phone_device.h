#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "feedback.h"

class QAccelerometer;
class QSoundEffect;

namespace corvanta {

namespace platform {
class ClickSound;
class Haptics;
class OrientationLock;
class PrefsStore;
class ReviewPrompt;
class SchemeHandler;
}  // namespace platform

// What the phone screens need of the device beyond the store: touch feedback, the tile sounds on
// one shared player, the screen's orientation lock, the store-review prompt, the accelerometer and
// the count of successful runs. The program builds it from its platform services; tests build it
// from recording fakes.
class PhoneDevice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program builds the device from its platform services")
    Q_PROPERTY(bool hasAccelerometer READ hasAccelerometer CONSTANT)
    Q_PROPERTY(bool canOpenPairingLinks READ canOpenPairingLinks CONSTANT)

public:
    struct Services {
        platform::PrefsStore& prefs;
        platform::Haptics& haptics;
        platform::ClickSound& clickSound;
        platform::OrientationLock& orientation;
        platform::ReviewPrompt& reviewPrompt;
        QString soundsFolder;  // where "beep.wav" and the other tile sounds lie
        // Hands memory the program has freed back to the system; empty where there is no such call.
        std::function<void()> releaseFreedMemory = {};
        // Registers the program as the opener of pairing links; none where the system has no such
        // registration.
        platform::SchemeHandler* linkOpener = nullptr;
    };

    // Successful runs after which the store-review prompt is asked for.
    static constexpr int kReviewMilestones[] = {5, 20, 50};

    explicit PhoneDevice(Services services, QObject* parent = nullptr);
    ~PhoneDevice() override;

    bool hasAccelerometer() const;
    bool canOpenPairingLinks() const { return m_services.linkOpener != nullptr; }

    Q_INVOKABLE void impact(corvanta::Feedback::Impact strength);
    Q_INVOKABLE void selectionClick();
    Q_INVOKABLE void clickSound();
    Q_INVOKABLE void lockPortraitUp();
    Q_INVOKABLE void lockLandscape();
    Q_INVOKABLE void allowAllOrientations();
    // Plays "sounds/<fileName>" on the one player of the phone role; an empty name plays nothing.
    Q_INVOKABLE void playSound(const QString& fileName);
    // Counts one more successful tile run and asks for the store review at the milestones.
    Q_INVOKABLE void countSuccessfulRun();
    // Loading a screen leaves megabytes of freed memory behind in the heap; give it back once the
    // screen has settled.
    Q_INVOKABLE void releaseFreedMemory();

    // Makes this program the opener of pairing links, over an opener chosen before: the user asked.
    // Returns the error text, empty when it worked.
    Q_INVOKABLE QString openPairingLinksHere();

    // Readings arrive as tilted(x, y) while listening; nothing arrives without a real sensor.
    Q_INVOKABLE void listenToRotation();
    Q_INVOKABLE void stopListening();
    // The angle tile content is turned by for a reading of gravity along x and y (m/s²): upright
    // while the phone lies flat, else towards whichever axis gravity pulls along most.
    Q_INVOKABLE static qreal rotationFor(qreal x, qreal y);

signals:
    void tilted(qreal x, qreal y);
    // A tile sound was handed to the player, whether or not the machine has an audio device.
    void soundPlayed(const QString& fileName);

private:
    Services m_services;
    QSoundEffect* m_player = nullptr;  // created on first use, kept for the life of the device
    QAccelerometer* m_accelerometer = nullptr;
};

}  // namespace corvanta
