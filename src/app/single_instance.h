#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

class QLocalServer;

namespace corvanta {

// One phone role per user: a second start (a clicked pairing link opens the program again) hands
// its pairing link to the running one and ends, instead of a second window writing the same state.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Called with the link another start handed over (empty when it gave none).
    using Receiver = std::function<void(const QString& link)>;

    // `key` tells users and configurations apart: instances share it only when they share state.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the link to an instance already running; false when there is none.
    bool forward(const QString& link) const;
    // Becomes the running instance. False when the local server cannot listen; the program then
    // runs on without receiving links.
    bool listen(Receiver receiver);

    const QString& serverName() const { return m_serverName; }

    static constexpr int kMaxLinkBytes = 4096;

private:
    QString m_serverName;
    std::unique_ptr<QLocalServer> m_server;
    Receiver m_receiver;
};

}  // namespace corvanta
