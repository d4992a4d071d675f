#include "win_key_simulator.h"

namespace corvanta::platform {

std::optional<QString> WinKeySimulator::initialise() {
    return std::nullopt;
}

}  // namespace corvanta::platform
