#pragma once

namespace corvanta {

// The entry point of either role: platform start-up, the root application, then the event loop.
int runCorvanta(int argc, char** argv, bool isMac);

}  // namespace corvanta
