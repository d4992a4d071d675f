#pragma once

namespace corvanta::exec {

// The toggles the executor keeps for the life of the program. They start in this state at every
// start, are never read from the devices, and flip only when their tile runs.
struct MacEnv {
    bool micMuted = false;
    bool cameraOn = true;
    bool recording = false;
};

}  // namespace corvanta::exec
