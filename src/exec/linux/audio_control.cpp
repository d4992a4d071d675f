#include "audio_control.h"

#include <QRegularExpression>

#include "exec/process_calls.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

const QString kWpctl = u"wpctl"_s;
const QString kPactl = u"pactl"_s;
const QString kSink = u"@DEFAULT_AUDIO_SINK@"_s;
const QString kSource = u"@DEFAULT_AUDIO_SOURCE@"_s;

QString signedPercent(int step) {
    return (step >= 0 ? u"+"_s : u"-"_s) + QString::number(std::abs(step)) + u'%';
}

// "Volume: 0.45" (wpctl) or "… / 45% / …" (pactl): the first channel's level in percent.
std::optional<int> volumePercent(const QString& output) {
    static const QRegularExpression wp(uR"(Volume:\s*([0-9.]+))"_s);
    static const QRegularExpression pa(uR"((\d+)%)"_s);
    if (const auto match = pa.match(output); match.hasMatch()) return match.captured(1).toInt();
    if (const auto match = wp.match(output); match.hasMatch())
        return int(std::lround(match.captured(1).toDouble() * 100));
    return std::nullopt;
}

}  // namespace

ActionReply notAvailableOnLinux(const QString& what) {
    return ActionReply::failed(u"Not available on Linux: "_s + what);
}

AudioControl::AudioControl(platform::ProcessRunner& processes, FindProgram findProgram)
    : m_processes(processes), m_findProgram(std::move(findProgram)) {}

AudioControl::Tool AudioControl::tool() const {
    if (!m_findProgram(kWpctl).isEmpty()) return Tool::wpctl;
    if (!m_findProgram(kPactl).isEmpty()) return Tool::pactl;
    return Tool::none;
}

QCoro::Task<std::optional<QString>> AudioControl::query(Tool tool, QStringList arguments) {
    const platform::ProcessResult result =
        co_await runProgram(m_processes, tool == Tool::wpctl ? kWpctl : kPactl, arguments);
    if (result.exitCode != 0) co_return std::nullopt;
    co_return outputText(result.standardOutput).trimmed();
}

QCoro::Task<std::optional<ActionReply>> AudioControl::command(Tool tool, QStringList arguments,
                                                              QString failure) {
    const platform::ProcessResult result =
        co_await runProgram(m_processes, tool == Tool::wpctl ? kWpctl : kPactl, arguments);
    if (result.exitCode == 0) co_return std::nullopt;
    const QString error = outputText(result.standardError).trimmed().section(u'\n', 0, 0);
    co_return ActionReply::failed(error.isEmpty() ? failure : failure + u": "_s + error);
}

QCoro::Task<std::optional<bool>> AudioControl::muted(Tool tool, bool input) {
    // Lists are built before any co_await: GCC 12 loses an initializer list's array across a suspension.
    QStringList arguments = {input ? u"get-source-mute"_s : u"get-sink-mute"_s,
                             input ? u"@DEFAULT_SOURCE@"_s : u"@DEFAULT_SINK@"_s};
    if (tool == Tool::wpctl) arguments = QStringList{u"get-volume"_s, input ? kSource : kSink};
    const std::optional<QString> output = co_await query(tool, arguments);
    if (!output) co_return std::nullopt;
    if (tool == Tool::wpctl) co_return output->contains(u"[MUTED]"_s);
    if (output->contains(u"yes"_s)) co_return true;
    if (output->contains(u"no"_s)) co_return false;
    co_return std::nullopt;
}

QCoro::Task<ActionReply> AudioControl::changeVolume(int step) {
    const Tool t = tool();
    if (t == Tool::none)
        co_return notAvailableOnLinux(u"volume needs wpctl (PipeWire) or pactl (PulseAudio)"_s);
    QStringList change;
    QStringList read;
    if (t == Tool::wpctl) {
        const QString amount = QString::number(std::abs(step)) + (step >= 0 ? u"%+"_s : u"%-"_s);
        change = QStringList{u"set-volume"_s, u"-l"_s, u"1.0"_s, kSink, amount};
        read = QStringList{u"get-volume"_s, kSink};
    } else {
        change = QStringList{u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, signedPercent(step)};
        read = QStringList{u"get-sink-volume"_s, u"@DEFAULT_SINK@"_s};
    }
    const QString failure = u"The volume could not be changed"_s;
    const std::optional<ActionReply> failed = co_await command(t, change, failure);
    if (failed) co_return *failed;
    std::optional<QString> now = co_await query(t, read);
    if (t == Tool::pactl && step > 0 && now && volumePercent(*now).value_or(0) > 100) {
        // pactl has no ceiling of its own; past 100 % the sound distorts.
        const QStringList ceiling = {u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"100%"_s};
        const std::optional<ActionReply> capped = co_await command(t, ceiling, failure);
        if (!capped) now = co_await query(t, read);
    }
    const std::optional<int> percent = now ? volumePercent(*now) : std::nullopt;
    if (!percent) co_return ActionReply::success(u"Volume "_s + signedPercent(step));
    co_return ActionReply::success(u"Volume "_s + QString::number(*percent) + u'%');
}

QCoro::Task<ActionReply> AudioControl::toggleOutputMute() {
    const Tool t = tool();
    if (t == Tool::none)
        co_return notAvailableOnLinux(u"muting needs wpctl (PipeWire) or pactl (PulseAudio)"_s);
    QStringList toggle = {u"set-sink-mute"_s, u"@DEFAULT_SINK@"_s, u"toggle"_s};
    if (t == Tool::wpctl) toggle = QStringList{u"set-mute"_s, kSink, u"toggle"_s};
    const QString failure = u"The sound could not be muted"_s;
    const std::optional<ActionReply> failed = co_await command(t, toggle, failure);
    if (failed) co_return *failed;
    const std::optional<bool> now = co_await muted(t, false);
    if (!now) co_return ActionReply::success(u"Toggled system mute"_s);
    co_return ActionReply::success(*now ? u"System sound muted"_s : u"System sound unmuted"_s);
}

QCoro::Task<std::pair<ActionReply, std::optional<bool>>> AudioControl::toggleMicrophone() {
    const Tool t = tool();
    if (t == Tool::none) {
        co_return std::pair{
            notAvailableOnLinux(u"the microphone needs wpctl (PipeWire) or pactl (PulseAudio)"_s),
            std::optional<bool>()};
    }
    QStringList toggle = {u"set-source-mute"_s, u"@DEFAULT_SOURCE@"_s, u"toggle"_s};
    if (t == Tool::wpctl) toggle = QStringList{u"set-mute"_s, kSource, u"toggle"_s};
    const QString failure = u"The microphone could not be muted"_s;
    const std::optional<ActionReply> failed = co_await command(t, toggle, failure);
    if (failed) co_return std::pair{*failed, std::optional<bool>()};
    const std::optional<bool> now = co_await muted(t, true);
    if (!now) co_return std::pair{ActionReply::success(u"Toggled microphone"_s), now};
    co_return std::pair{ActionReply::success(*now ? u"Microphone muted"_s : u"Microphone unmuted"_s), now};
}

}  // namespace corvanta::exec
