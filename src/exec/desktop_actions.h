#pragma once

#include <QCoro/QCoroTask>

#include "action_reply.h"
#include "core/tile.h"
#include "mac_env.h"

namespace corvanta::exec {

// The actions that drive the desktop (launching, keys, sound, brightness, system commands, the
// screenshot), done the running system's own way. Without one, the executor runs the Windows
// programs and scripts; actions that talk to the network (webhooks, OBS, smart home) and the
// executor's own (delay, macro, deck switch, live tiles) never come here.
class DesktopActions {
public:
    virtual ~DesktopActions() = default;

    // Whether this system carries out tiles of the type itself.
    virtual bool handles(ActionType type) const = 0;
    // Runs the tile and may change the toggles it reports. May raise ExecutionError.
    virtual QCoro::Task<ActionReply> run(Tile tile, MacEnv& env) = 0;
};

}  // namespace corvanta::exec
