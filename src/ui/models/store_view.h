#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "core/app_store.h"

namespace corvanta {

// The store's live values and a few settings as QML properties. Each one changes only when the
// store notifies with a new value, so views bound to it redraw only for changes that concern them.
class StoreView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariantMap liveData READ liveData NOTIFY liveDataChanged)
    Q_PROPERTY(bool hapticFeedback READ hapticFeedback NOTIFY hapticFeedbackChanged)
    Q_PROPERTY(bool soundFeedback READ soundFeedback NOTIFY soundFeedbackChanged)
    Q_PROPERTY(bool hasSeenOnboarding READ hasSeenOnboarding NOTIFY hasSeenOnboardingChanged)

public:
    explicit StoreView(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariantMap liveData() const { return m_liveData; }
    bool hapticFeedback() const { return m_hapticFeedback; }
    bool soundFeedback() const { return m_soundFeedback; }
    bool hasSeenOnboarding() const { return m_hasSeenOnboarding; }

signals:
    void storeChanged();
    void liveDataChanged();
    void hapticFeedbackChanged();
    void soundFeedbackChanged();
    void hasSeenOnboardingChanged();

private:
    void refresh();

    QPointer<AppStore> m_store;
    QVariantMap m_liveData;
    // Without a store the settings' own defaults apply.
    bool m_hapticFeedback = true;
    bool m_soundFeedback = true;
    bool m_hasSeenOnboarding = false;
};

}  // namespace corvanta
