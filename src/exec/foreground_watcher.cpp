#include "foreground_watcher.h"

#include <exception>
#include <utility>

#include <QList>

#include "core/app_store.h"
#include "live_data.h"
#include "platform/process_runner.h"
#include "platform/system_readings.h"
#include "powershell.h"
#include "process_calls.h"
#include "windows_scripts.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

const QString ForegroundWatcher::kForegroundAppScript =
    scripts::stopOnError() +
    scripts::typeDefinition(
        uR"(using System; using System.Runtime.InteropServices; public class Win { [DllImport("user32.dll")] public static extern IntPtr GetForegroundWindow(); [DllImport("user32.dll")] public static extern uint GetWindowThreadProcessId(IntPtr hWnd, out uint lpdwProcessId); public static string GetActiveApp() { IntPtr hwnd = GetForegroundWindow(); uint pid; GetWindowThreadProcessId(hwnd, out pid); try { return System.Diagnostics.Process.GetProcessById((int)pid).ProcessName; } catch { return ""; } } })"_s) +
    u"[Win]::GetActiveApp()"_s;
const QString ForegroundWatcher::kBatteryScript =
    u"(Get-CimInstance -ClassName Win32_Battery).EstimatedChargeRemaining"_s;
const QString ForegroundWatcher::kProcessorScript =
    u"(Get-CimInstance -ClassName Win32_Processor).LoadPercentage"_s;

namespace {

QString flagText(bool value) {
    return value ? u"true"_s : u"false"_s;
}

// Digits only: a sign, a fraction or a second number (one line per processor) is not a reading.
bool isWholeNumber(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

QCborMap forceDeckMessage(const QString& deckId) {
    QCborMap message;
    message.insert(u"type"_s, u"forceDeck"_s);
    message.insert(u"deckId"_s, deckId);
    return message;
}

}  // namespace

ForegroundWatcher::ForegroundWatcher(AppStore& store, platform::ProcessRunner& runner, EnvSource env,
                                     ConnectionCheck hasOpenConnection, Broadcast broadcast, QObject* parent)
    : QObject(parent),
      m_store(&store),
      m_runner(runner),
      m_env(std::move(env)),
      m_hasOpenConnection(std::move(hasOpenConnection)),
      m_broadcast(std::move(broadcast)) {}

QCoro::Task<> ForegroundWatcher::pollActiveApp() {
    if (m_polling || !m_store || !m_store->isMac()) co_return;
    // With no phone around the poll costs nothing: not even a process is started.
    if (!m_hasOpenConnection || !m_hasOpenConnection()) co_return;

    QPointer<ForegroundWatcher> self(this);
    m_polling = true;
    co_await foregroundStep();
    if (!self) co_return;
    co_await liveDataStep();
    if (!self) co_return;
    m_polling = false;
}

QCoro::Task<> ForegroundWatcher::foregroundStep() {
    QPointer<ForegroundWatcher> self(this);
    try {
        const QStringList names = co_await foregroundApp();
        if (!self || !m_store || names.isEmpty() || names.first().isEmpty()) co_return;
        const QString& name = names.first();

        SessionState& session = m_store->session();
        // Only a change of application switches decks, so a deck chosen by hand stays while the
        // same application remains in front.
        if (session.lastActiveApp == name) co_return;
        session.lastActiveApp = name;

        // A deck may name the application by any of its names (process, sandbox id, window class).
        std::optional<QString> boundDeckId;
        for (const Deck& deck : m_store->decks()) {
            if (!deck.targetApp) continue;
            const QString wanted = deck.targetApp->trimmed();
            if (wanted.isEmpty()) continue;
            if (names.contains(wanted, Qt::CaseInsensitive)) {
                boundDeckId = deck.id;
                break;
            }
        }
        if (!boundDeckId || *boundDeckId == m_store->activeDeckId()) co_return;

        // The phones follow through forceDeck; a deckSync on top would only repeat the decks.
        m_store->forceActiveDeck(*boundDeckId);
        if (m_broadcast) m_broadcast(forceDeckMessage(*boundDeckId));
    } catch (const std::exception&) {
        // The next tick tries again; the live values are still measured.
    }
}

QCoro::Task<> ForegroundWatcher::liveDataStep() {
    QPointer<ForegroundWatcher> self(this);
    try {
        QList<std::pair<QString, QString>> fresh;
        const std::optional<QString> battery = co_await liveValue(kBatteryScript);
        if (!self) co_return;
        if (battery) fresh.append({u"statBattery"_s, *battery});
        const std::optional<QString> processor = co_await liveValue(kProcessorScript);
        if (!self || !m_store) co_return;
        if (processor) fresh.append({u"statCpu"_s, *processor});

        const MacEnv* env = m_env ? m_env() : nullptr;
        fresh.append({u"muteMic"_s, flagText(env && env->micMuted)});
        fresh.append({u"toggleCamera"_s, flagText(env && env->cameraOn)});
        fresh.append({u"toggleRecording"_s, flagText(env && env->recording)});

        // An unmeasurable value keeps what was last stored under its key.
        QMap<QString, QString>& live = m_store->session().liveData;
        bool changed = false;
        for (const auto& [key, value] : std::as_const(fresh)) {
            const auto stored = live.constFind(key);
            if (stored != live.constEnd() && *stored == value) continue;
            live.insert(key, value);
            changed = true;
        }
        // Only the phones are told; the computer's screens read the values at their next rebuild.
        if (changed && m_broadcast) m_broadcast(liveDataMessage(live));
    } catch (const std::exception&) {
        // Measured again at the next tick.
    }
}

QCoro::Task<std::optional<QString>> ForegroundWatcher::query(QString script) {
    const QString program = powershell::program();
    const QStringList arguments = powershell::arguments(script);
    const platform::ProcessResult result = co_await m_runner.run(program, arguments);
    if (!result.succeeded()) co_return std::nullopt;
    co_return outputText(result.standardOutput).trimmed();
}

QCoro::Task<QStringList> ForegroundWatcher::foregroundApp() {
    if (m_readings) co_return m_readings->foregroundAppNames();
    const std::optional<QString> name = co_await query(kForegroundAppScript);
    co_return name ? QStringList{*name} : QStringList{};
}

QCoro::Task<std::optional<QString>> ForegroundWatcher::liveValue(QString script) {
    if (!m_readings) co_return co_await percentage(std::move(script));
    const std::optional<int> value =
        script == kBatteryScript ? m_readings->batteryPercent() : m_readings->processorLoad();
    if (!value) co_return std::nullopt;
    co_return QString::number(*value) + u'%';
}

QCoro::Task<std::optional<QString>> ForegroundWatcher::percentage(QString script) {
    const std::optional<QString> output = co_await query(std::move(script));
    if (!output || !isWholeNumber(*output)) co_return std::nullopt;
    bool ok = false;
    const qulonglong value = output->toULongLong(&ok);
    if (!ok) co_return std::nullopt;
    co_return QString::number(value) + u'%';
}

}  // namespace corvanta::exec
