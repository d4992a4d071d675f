#include "document_writer.h"

#include "platform/prefs_store.h"
#include "stored_document.h"

namespace corvanta {

DocumentWriter::DocumentWriter(platform::PrefsStore& prefs, platform::SecretProtector& secrets,
                               std::function<void(const SaveOutcome&)> onOutcome, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_credentials(secrets), m_onOutcome(std::move(onOutcome)) {
    m_thread = std::thread([this] { work(); });
}

DocumentWriter::~DocumentWriter() {
    waitForIdle();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DocumentWriter::submit(PersistedState snapshot) {
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(snapshot);
    }
    m_wake.notify_one();
}

void DocumentWriter::waitForIdle() {
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_next && !m_busy; });
    }
    deliverOutcomes();
}

void DocumentWriter::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_next || m_stop; });
        if (!m_next) return;
        PersistedState snapshot = std::move(*m_next);
        m_next.reset();
        m_busy = true;
        lock.unlock();

        const int droppedBefore = m_credentials.droppedCount();
        const QByteArray document = writeStoredDocument(snapshot, m_credentials);
        SaveOutcome outcome;
        outcome.written = m_prefs.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(document));
        outcome.droppedCredentials = m_credentials.droppedCount() - droppedBefore;
        if (outcome.droppedCredentials > 0) outcome.credentialError = m_credentials.errorText();
        snapshot = {};  // released here rather than holding the lock

        lock.lock();
        m_outcomes.push_back(std::move(outcome));
        m_busy = false;
        QMetaObject::invokeMethod(this, &DocumentWriter::deliverOutcomes, Qt::QueuedConnection);
        m_idle.notify_all();
    }
}

void DocumentWriter::deliverOutcomes() {
    std::vector<SaveOutcome> outcomes;
    {
        std::lock_guard lock(m_mutex);
        outcomes.swap(m_outcomes);
    }
    for (const SaveOutcome& outcome : outcomes) m_onOutcome(outcome);
}

}  // namespace corvanta
