#include "onboarding_state.h"

namespace corvanta {

OnboardingState::OnboardingState(QObject* parent) : QObject(parent) {}

void OnboardingState::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &OnboardingState::refresh);
    emit storeChanged();
    refresh();
}

void OnboardingState::markSeen() {
    if (m_store) m_store->updateSettings(true);
}

void OnboardingState::refresh() {
    const bool seen = m_store && m_store->settings().hasSeenOnboarding;
    if (seen == m_seen) return;
    m_seen = seen;
    emit seenChanged();
}

}  // namespace corvanta
