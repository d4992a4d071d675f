#pragma once

#include <functional>
#include <optional>

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "action_executor.h"
#include "action_reply.h"
#include "core/action_result.h"
#include "core/tile.h"
#include "permission_asker.h"

namespace corvanta {
class AppStore;
}

namespace corvanta::exec {

// A first-use question on screen; runs of its category wait for it. It signals once, when the
// answer is stored: awaiting a signal that fires more than once is not safe with our QCoro.
class OpenQuestion : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void answered();
};

// What the phone that asked gets back: the reply and the tile it belongs to.
struct RunOutcome {
    QString message;
    QString status;
    QString tileId;

    bool operator==(const RunOutcome&) const = default;
};

// The computer's answer to a "run" message: rebuild the tile, apply its category's permission
// (asking the user the first time), run it, publish the toggles, and log one activity entry.
// Owns the one executor of the program and its toggle state.
class RunHandler : public QObject {
    Q_OBJECT

public:
    // Sends a message to every paired phone.
    using Broadcast = std::function<void(const QCborMap& message)>;
    // Tells the phone that asked for a run that a first-use question holds it, open `questionLife` at
    // most.
    using Waiting = std::function<void(std::chrono::milliseconds questionLife)>;

    RunHandler(AppStore& store, platform::ProcessRunner& runner, PermissionAsker& asker,
               Broadcast broadcast = {}, ExecutorOptions options = {}, QObject* parent = nullptr);

    // The server can come up after the handler; until it is set toggles are only stored.
    void setBroadcast(Broadcast broadcast) { m_broadcast = std::move(broadcast); }

    // Handles the "tile" map of a run message. None when the map cannot be read as a tile: then
    // nothing is logged and the phone gets no result.
    QCoro::Task<std::optional<RunOutcome>> handleRun(QJsonObject tileJson, Waiting waiting = {});

    // Inserts the activity entry of a finished or refused run and saves.
    ActionResult logResult(const Tile& tile, const QString& status, const QString& message);

    ActionExecutor& executor() { return m_executor; }

private:
    // None when the tile (a run's or a macro step's) may run; else the refusal. Asks the user, naming
    // the run's own tile, while the category is in "ask".
    QCoro::Task<std::optional<ActionReply>> permissionRefusal(Tile tile, QString tileLabel, Waiting waiting);
    void publishToggles();

    AppStore& m_store;
    PermissionAsker& m_asker;
    Broadcast m_broadcast;
    ActionExecutor m_executor;
    QHash<QString, OpenQuestion*> m_openQuestions;  // by category
};

}  // namespace corvanta::exec
