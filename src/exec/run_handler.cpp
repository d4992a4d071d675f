#include "run_handler.h"

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>

#include "core/action_catalog.h"
#include "core/action_config.h"
#include "core/app_store.h"
#include "core/ids.h"
#include "core/record_error.h"
#include "live_data.h"
#include "run_permission.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

bool isToggle(ActionType type) {
    return type == ActionType::muteMic || type == ActionType::toggleCamera ||
           type == ActionType::toggleRecording;
}

QString flagText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

}  // namespace

RunHandler::RunHandler(AppStore& store, platform::ProcessRunner& runner, PermissionAsker& asker,
                       Broadcast broadcast, ExecutorOptions options, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_asker(asker),
      m_broadcast(std::move(broadcast)),
      m_executor(runner, std::move(options)) {}

QCoro::Task<std::optional<RunOutcome>> RunHandler::handleRun(QJsonObject tileJson, Waiting waiting) {
    Tile tile;
    try {
        tile = Tile::fromJson(tileJson);
    } catch (const RecordError& error) {
        qWarning().noquote() << u"Run with an unreadable tile: "_s + error.text();
        co_return std::nullopt;
    }

    QPointer<RunHandler> self(this);
    const std::optional<ActionReply> refusal = co_await permissionRefusal(tile, tile.label, waiting);
    if (!self) co_return std::nullopt;
    if (refusal) {
        logResult(tile, refusal->status, refusal->message);
        co_return RunOutcome{refusal->message, refusal->status, tile.id};
    }

    // Macro steps meet the same rule, each under its own category; the question names the macro.
    const QString label = tile.label;
    const ActionExecutor::StepGate gate = [this, label, waiting](const Tile& step) {
        return permissionRefusal(step, label, waiting);
    };
    const ActionReply reply = co_await m_executor.run(tile, gate);
    if (!self) co_return std::nullopt;
    if (isToggle(tile.actionType)) publishToggles();
    logResult(tile, reply.status, reply.message);
    co_return RunOutcome{reply.message, reply.status, tile.id};
}

QCoro::Task<std::optional<ActionReply>> RunHandler::permissionRefusal(Tile tile, QString tileLabel,
                                                                      Waiting waiting) {
    const std::optional<RunPermission> permission = runPermission(tile);
    if (!permission) co_return std::nullopt;
    const QString category = permission->category;
    const ActionReply denied =
        ActionReply::failed(u"Permission denied for "_s + actionDef(tile.actionType).label);

    QPointer<RunHandler> self(this);
    while (true) {
        switch (m_store.permissions().status(category)) {
            case PermStatus::allowed:
                co_return std::nullopt;
            case PermStatus::denied:
                co_return denied;
            case PermStatus::ask:
                break;
        }
        // The phone would otherwise give the run up long before anyone could answer.
        if (waiting) waiting(PermissionAsker::kQuestionLife);
        if (OpenQuestion* open = m_openQuestions.value(category)) {
            // One question per category: later runs follow its answer.
            co_await qCoro(open, &OpenQuestion::answered);
            if (!self) co_return denied;
            continue;
        }

        auto* question = new OpenQuestion(this);
        m_openQuestions.insert(category, question);
        PermissionAsker::Answer answer = PermissionAsker::Answer::dismissed;
        try {
            // A named request: GCC 12 destroys a braced temporary inside a co_await expression twice.
            const PermissionRequest request{tileLabel, category, actionDef(tile.actionType).label,
                                            permission->detail};
            answer = co_await m_asker.ask(request);
        } catch (const std::exception& error) {
            qWarning().noquote() << u"Permission question failed: "_s + QString::fromLocal8Bit(error.what());
        }
        if (!self) co_return denied;
        m_openQuestions.remove(category);
        // Saved together with the activity entry of the run that asked. A question nobody answered
        // decides nothing: this run is refused, and the next one asks again.
        if (answer != PermissionAsker::Answer::unanswered) {
            m_store.setPermission(category, answer == PermissionAsker::Answer::allow ? PermStatus::allowed
                                                                                     : PermStatus::denied);
        }
        emit question->answered();
        question->deleteLater();
        if (answer == PermissionAsker::Answer::unanswered) co_return denied;
    }
}

void RunHandler::publishToggles() {
    const MacEnv& env = m_executor.env();
    QMap<QString, QString>& live = m_store.session().liveData;
    live.insert(u"muteMic"_s, flagText(env.micMuted));
    live.insert(u"toggleCamera"_s, flagText(env.cameraOn));
    live.insert(u"toggleRecording"_s, flagText(env.recording));
    if (m_broadcast) m_broadcast(liveDataMessage(live));
    m_store.notifyListeners();
}

ActionResult RunHandler::logResult(const Tile& tile, const QString& status, const QString& message) {
    const QList<Device>& devices = m_store.devices();
    const qint64 now = _now();
    ActionResult entry;
    entry.id = uid(u"res"_s);
    entry.tileId = tile.id;
    entry.tileLabel = tile.label;
    entry.deviceName = devices.isEmpty() ? u"device"_s : devices.first().name;
    entry.actionType = actionTypeName(tile.actionType);
    entry.status = status;
    entry.message = message;
    entry.startedAt = now;
    entry.completedAt = now;
    m_store.logActivity(entry);
    return entry;
}

}  // namespace corvanta::exec
