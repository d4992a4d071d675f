#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "action_reply.h"
#include "core/tile.h"
#include "desktop_actions.h"
#include "mac_env.h"
#include "obs_client.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// What the executor takes from its surroundings besides the process runner.
struct ExecutorOptions {
    ObsOptions obs;
    std::function<QDateTime()> localTime = [] { return QDateTime::currentDateTime(); };
    // The running system's own desktop actions; none runs the Windows programs.
    DesktopActions* desktop = nullptr;
};

// Turns one tile into one effect on the Windows computer and reports it. Processes go through the
// runner with argument lists; text from a tile reaches a script or cmd.exe only as data.
class ActionExecutor {
public:
    // Decides whether a macro step may run: none to let it run, or the refusal it answers with.
    using StepGate = std::function<QCoro::Task<std::optional<ActionReply>>(const Tile& step)>;

    explicit ActionExecutor(platform::ProcessRunner& runner, ExecutorOptions options = {});

    // Runs the tile. Never fails: anything that goes wrong inside an action becomes a "failed"
    // reply starting "Execution error: ". A macro asks `gate` before each of its steps.
    QCoro::Task<ActionReply> run(Tile tile, StepGate gate = {});

    const MacEnv& env() const { return m_env; }

    // The address as a tile shows it: without "http://" or "https://" and without one final "/".
    static QString shortUrl(const QString& url);
    // The name of the Desktop file a screenshot taken at `localTime` goes to.
    static QString screenshotFileName(const QDateTime& localTime);

private:
    QCoro::Task<ActionReply> runWindows(Tile tile, StepGate gate);
    QCoro::Task<ActionReply> runMacro(QJsonObject config, StepGate gate);
    QCoro::Task<ActionReply> runDelay(QJsonObject config);
    QCoro::Task<ActionReply> runOpenApp(QJsonObject config);
    QCoro::Task<ActionReply> runOpenUrl(QJsonObject config, ActionType type);
    QCoro::Task<ActionReply> runOpenFolderWindows(QJsonObject config);
    QCoro::Task<ActionReply> runToggleCamera();
    QCoro::Task<ActionReply> runMuteMic();
    QCoro::Task<ActionReply> runBrightness(int step, QString message);
    QCoro::Task<ActionReply> runToggleRecording();
    QCoro::Task<ActionReply> runScreenshot();
    QCoro::Task<ActionReply> runSnippet(QJsonObject config);
    QCoro::Task<ActionReply> mediaWindows(QString command);
    QCoro::Task<ActionReply> powerShellReply(QString script, QString message);
    // Opens the target with `start`; none when the target cannot reach cmd.exe as one literal word.
    QCoro::Task<std::optional<platform::ProcessResult>> openWithStart(QString target);

    platform::ProcessRunner& m_runner;
    const ExecutorOptions m_options;
    MacEnv m_env;
};

}  // namespace corvanta::exec
