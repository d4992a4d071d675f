#include "action_executor.h"

#include <limits>

#include <QCoroTimer>

#include "core/action_config.h"
#include "execution_error.h"
#include "hotkey.h"
#include "meeting_apps.h"
#include "process_calls.h"
#include "shell_action.h"
#include "smart_home_action.h"
#include "system_commands.h"
#include "webhook_action.h"
#include "windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

ActionExecutor::ActionExecutor(platform::ProcessRunner& runner, ExecutorOptions options)
    : m_runner(runner), m_options(std::move(options)) {}

QCoro::Task<ActionReply> ActionExecutor::run(Tile tile, StepGate gate) {
    try {
        co_return co_await runWindows(std::move(tile), std::move(gate));
    } catch (const ExecutionError& error) {
        co_return ActionReply::failed(u"Execution error: "_s + error.text());
    } catch (const std::exception& error) {
        co_return ActionReply::failed(u"Execution error: "_s + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        co_return ActionReply::failed(u"Execution error: unknown error"_s);
    }
}

QCoro::Task<ActionReply> ActionExecutor::runWindows(Tile tile, StepGate gate) {
    if (m_options.desktop && m_options.desktop->handles(tile.actionType))
        co_return co_await m_options.desktop->run(std::move(tile), m_env);
    const QJsonObject& config = tile.actionConfig;
    const auto text = [&](QStringView key) { return configText(config, tile.actionType, key); };
    switch (tile.actionType) {
        case ActionType::openApp:
            co_return co_await runOpenApp(config);
        case ActionType::openUrl:
        case ActionType::meeting:
            co_return co_await runOpenUrl(config, tile.actionType);
        case ActionType::shortcut:
            co_return ActionReply::success(u"Shortcut triggered (not natively supported on Windows)"_s);
        case ActionType::shell:
            co_return co_await runShellWindows(m_runner, text(u"command"));
        case ActionType::snippet:
            co_return co_await runSnippet(config);
        case ActionType::media:
            co_return co_await mediaWindows(text(u"mediaCommand"));
        case ActionType::volumeUp:
            co_return co_await powerShellReply(scripts::sendKeysChar(175), u"Volume +10%"_s);
        case ActionType::volumeDown:
            co_return co_await powerShellReply(scripts::sendKeysChar(174), u"Volume -10%"_s);
        case ActionType::muteMic:
            co_return co_await runMuteMic();
        case ActionType::muteSystem:
            co_return co_await powerShellReply(scripts::sendKeysChar(173), u"Toggled system mute"_s);
        case ActionType::toggleCamera:
            co_return co_await runToggleCamera();
        case ActionType::brightnessUp:
            co_return co_await runBrightness(10, u"Brightness Up"_s);
        case ActionType::brightnessDown:
            co_return co_await runBrightness(-10, u"Brightness Down"_s);
        case ActionType::kbBrightnessUp:
        case ActionType::kbBrightnessDown:
            co_return ActionReply::success(u"Keyboard brightness (hardware-dependent)"_s);
        case ActionType::dictation:
            co_return co_await powerShellReply(scripts::dictation(), u"Triggered Dictation (Win+H)"_s);
        case ActionType::screenshot:
            co_return co_await runScreenshot();
        case ActionType::timer:
            co_await openWithStart(u"ms-clock:"_s);
            co_return ActionReply::success(u"Opened Clock App"_s);
        case ActionType::switchPage:
            co_return ActionReply::success(u"Switched deck page"_s);
        case ActionType::delay:
            co_return co_await runDelay(config);
        case ActionType::macro:
            co_return co_await runMacro(config, std::move(gate));
        case ActionType::statCpu:
        case ActionType::statBattery:
            co_return ActionReply::success(u"Live data tile"_s);
        case ActionType::webhook:
            co_return co_await runWebhook(config);
        case ActionType::hotkey:
            co_return co_await runHotkeyWindows(m_runner, config);
        case ActionType::systemAction:
            co_return co_await runSystemActionWindows(m_runner, text(u"systemCommand"));
        case ActionType::obs:
            co_return co_await runObs(config, m_options.obs);
        case ActionType::spotify:
            co_return co_await mediaWindows(text(u"spotifyCommand"));
        case ActionType::zoom:
            co_return co_await runZoomWindows(m_runner, config);
        case ActionType::discord:
            co_return co_await runDiscordWindows(m_runner, config);
        case ActionType::smartHome:
            co_return co_await runSmartHome(config);
        case ActionType::openFolder:
            co_return co_await runOpenFolderWindows(config);
        case ActionType::toggleRecording:
            co_return co_await runToggleRecording();
    }
    co_return ActionReply::failed(u"Execution error: unknown action type"_s);
}

QCoro::Task<ActionReply> ActionExecutor::powerShellReply(QString script, QString message) {
    const platform::ProcessResult result = co_await runPowerShell(m_runner, script);
    if (!result.succeeded()) co_return ActionReply::failed(u"Failed: "_s + failureText(result));
    co_return ActionReply::success(message);
}

QCoro::Task<ActionReply> ActionExecutor::mediaWindows(QString command) {
    // Next track, previous track, and play/pause for anything else.
    const int code = command == u"next"_s ? 176 : command == u"previous"_s ? 177 : 179;
    co_return co_await powerShellReply(scripts::sendKeysChar(code), u"Media command executed"_s);
}

QCoro::Task<ActionReply> ActionExecutor::runToggleCamera() {
    const std::optional<platform::ProcessResult> result =
        co_await openWithStart(u"microsoft.windows.camera:"_s);
    if (!result || !result->succeeded())
        co_return ActionReply::failed(u"Couldn\u2019t open the Camera app"_s);
    m_env.cameraOn = !m_env.cameraOn;
    co_return ActionReply::success(u"Opened Camera App"_s);
}

QCoro::Task<ActionReply> ActionExecutor::runMuteMic() {
    const bool mute = !m_env.micMuted;
    const platform::ProcessResult result = co_await runPowerShell(m_runner, scripts::microphoneMute(mute));
    if (result.exitCode == scripts::kNoMicrophoneExit)
        co_return ActionReply::failed(u"No microphone found: nothing was muted"_s);
    if (!result.succeeded()) co_return ActionReply::failed(u"Microphone unchanged: "_s + failureText(result));
    m_env.micMuted = mute;
    co_return ActionReply::success(u"Microphone "_s + (mute ? u"muted"_s : u"unmuted"_s));
}

QCoro::Task<ActionReply> ActionExecutor::runBrightness(int step, QString message) {
    const QString script = scripts::brightness(step);
    const platform::ProcessResult result = co_await runPowerShell(m_runner, script);
    if (result.exitCode == scripts::kNoBrightnessControlExit)
        co_return ActionReply::failed(u"Brightness control is not available on this display"_s);
    if (!result.succeeded()) co_return ActionReply::failed(u"Failed: "_s + failureText(result));
    co_return ActionReply::success(message);
}

QCoro::Task<ActionReply> ActionExecutor::runToggleRecording() {
    const platform::ProcessResult result = co_await runPowerShell(m_runner, scripts::recording());
    if (!result.succeeded()) co_return ActionReply::failed(u"Failed: "_s + failureText(result));
    m_env.recording = !m_env.recording;
    co_return ActionReply::success(m_env.recording ? u"Recording started"_s : u"Recording stopped"_s);
}

QCoro::Task<ActionReply> ActionExecutor::runDelay(QJsonObject config) {
    const qint64 ms = configWholeNumber(config, ActionType::delay, u"ms");
    if (ms >= 0) {
        // A timer takes an int; a longer wait than that is the same as forever for a tile.
        const qint64 wait = std::min<qint64>(ms, std::numeric_limits<int>::max());
        co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
    }
    co_return ActionReply::success(u"Delayed for "_s + QString::number(ms) + u" ms"_s);
}

QCoro::Task<ActionReply> ActionExecutor::runMacro(QJsonObject config, StepGate gate) {
    const QJsonArray steps = configList(config, ActionType::macro, u"actions");
    if (steps.isEmpty()) co_return ActionReply::success(u"Macro finished (no actions)"_s);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Items that are not steps, and nested macros, are skipped but keep their place in the count.
        if (!steps[i].isObject()) continue;
        const QJsonObject step = steps[i].toObject();
        const QJsonValue typeValue = step.value("type"_L1);
        const bool noType = typeValue.isUndefined() || typeValue.isNull();
        const ActionType type = noType ? ActionType::openApp : actionTypeFromString(textForm(typeValue));
        if (type == ActionType::macro) continue;

        Tile stepTile;
        stepTile.id = u"temp"_s;
        stepTile.label = u"temp"_s;
        stepTile.icon = u"zap"_s;
        stepTile.color = u"ink"_s;
        stepTile.actionType = type;
        stepTile.actionConfig = step.value("config"_L1).toObject();
        stepTile.requiresConfirmation = false;
        stepTile.position = 0;

        // Each step meets the permission rule of its own category, as a tile of its own would.
        std::optional<ActionReply> refusal;
        if (gate) refusal = co_await gate(stepTile);
        ActionReply reply;
        if (refusal) {
            reply = *refusal;
        } else {
            reply = co_await run(stepTile, gate);
        }
        if (!reply.succeeded()) {
            co_return ActionReply::failed(u"Step "_s + QString::number(i + 1) + u" failed: "_s +
                                          reply.message);
        }
    }
    co_return ActionReply::success(u"Ran "_s + QString::number(steps.size()) + u" actions"_s);
}

}  // namespace corvanta::exec
