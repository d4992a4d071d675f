#include "preference_flag.h"

#include "platform/prefs_store.h"

namespace corvanta {

PreferenceFlag::PreferenceFlag(QObject* parent) : QObject(parent) {}

void PreferenceFlag::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
    reread();
}

void PreferenceFlag::setKey(const QString& key) {
    if (m_key == key) return;
    m_key = key;
    emit keyChanged();
    reread();
}

void PreferenceFlag::reread() {
    const bool value = m_store && !m_key.isEmpty() && m_store->prefs().readBool(m_key).value_or(false);
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}

void PreferenceFlag::set(bool value) {
    if (!m_store || m_key.isEmpty()) return;
    m_store->prefs().writeBool(m_key, value);
    reread();
}

}  // namespace corvanta
