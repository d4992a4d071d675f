#include "store_view.h"

#include "core/app_store.h"

namespace corvanta {

StoreView::StoreView(QObject* parent) : QObject(parent) {}

void StoreView::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &StoreView::refresh);
    emit storeChanged();
    refresh();
}

void StoreView::refresh() {
    QVariantMap liveData;
    bool haptic = true;
    bool sound = true;
    bool onboarded = false;
    if (m_store) {
        const auto& values = m_store->session().liveData;
        for (auto it = values.cbegin(); it != values.cend(); ++it) liveData.insert(it.key(), it.value());
        haptic = m_store->settings().hapticFeedback;
        sound = m_store->settings().soundFeedback;
        onboarded = m_store->settings().hasSeenOnboarding;
    }
    if (liveData != m_liveData) {
        m_liveData = liveData;
        emit liveDataChanged();
    }
    if (haptic != m_hapticFeedback) {
        m_hapticFeedback = haptic;
        emit hapticFeedbackChanged();
    }
    if (sound != m_soundFeedback) {
        m_soundFeedback = sound;
        emit soundFeedbackChanged();
    }
    if (onboarded != m_hasSeenOnboarding) {
        m_hasSeenOnboarding = onboarded;
        emit hasSeenOnboardingChanged();
    }
}

}  // namespace corvanta
