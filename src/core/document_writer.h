#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>

#include "credential_codec.h"
#include "persisted_state.h"

namespace corvanta {

namespace platform {
class PrefsStore;
class SecretProtector;
}  // namespace platform

// What one save did.
struct SaveOutcome {
    bool written = false;
    int droppedCredentials = 0;  // left out because they could not be protected
    QString credentialError;     // why, when any were
};

// Encodes and writes the stored document on a thread of its own, so a save costs the event loop
// only a copy of the state (whose records share their data until changed), whatever the document's
// size. At most one snapshot waits: a newer one replaces one that has not started, so the file
// always ends with the newest state. Outcomes are reported on the owner's thread.
class DocumentWriter : public QObject {
    Q_OBJECT

public:
    DocumentWriter(platform::PrefsStore& prefs, platform::SecretProtector& secrets,
                   std::function<void(const SaveOutcome&)> onOutcome, QObject* parent = nullptr);
    // Finishes what was submitted.
    ~DocumentWriter() override;

    void submit(PersistedState snapshot);
    // Blocks until everything submitted is written and its outcome reported.
    void waitForIdle();

private:
    void work();
    void deliverOutcomes();

    platform::PrefsStore& m_prefs;
    CredentialCodec m_credentials;  // used on the writing thread only
    std::function<void(const SaveOutcome&)> m_onOutcome;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<PersistedState> m_next;
    bool m_busy = false;
    bool m_stop = false;
    std::vector<SaveOutcome> m_outcomes;
    std::thread m_thread;
};

}  // namespace corvanta
