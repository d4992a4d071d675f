#pragma once

#include <optional>

namespace corvanta {

// Answers "--version" and "--help" (and "-v", "-h") on standard output before any window or display is
// touched, as desktop programs do. Returns the exit code when the program should stop there; every
// other argument is left to the application.
std::optional<int> answerInformationRequest(int argc, char** argv, bool isMac);

}  // namespace corvanta
