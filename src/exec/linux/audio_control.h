#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QString>

#include "exec/action_reply.h"
#include "platform/process_runner.h"
#include "watched_launch.h"

namespace corvanta::exec {

// The default output's volume and mute and the default input's mute, through PipeWire's wpctl or,
// without it, PulseAudio's pactl (PipeWire answers that one too). Each reply says what the sound
// system reports afterwards.
class AudioControl {
public:
    AudioControl(platform::ProcessRunner& processes, FindProgram findProgram);

    // `step` in percent; negative turns the volume down. Never above 100 %.
    QCoro::Task<ActionReply> changeVolume(int step);
    QCoro::Task<ActionReply> toggleOutputMute();
    // The reply, and whether the microphone is muted now (none when that is not known).
    QCoro::Task<std::pair<ActionReply, std::optional<bool>>> toggleMicrophone();

private:
    enum class Tool { none, wpctl, pactl };
    Tool tool() const;
    QCoro::Task<std::optional<QString>> query(Tool tool, QStringList arguments);
    QCoro::Task<std::optional<ActionReply>> command(Tool tool, QStringList arguments, QString failure);
    QCoro::Task<std::optional<bool>> muted(Tool tool, bool input);

    platform::ProcessRunner& m_processes;
    FindProgram m_findProgram;
};

// The reply of an action that needs something this Linux system does not have.
ActionReply notAvailableOnLinux(const QString& what);

}  // namespace corvanta::exec
