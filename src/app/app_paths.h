#pragma once

#include <QString>

namespace corvanta {

// The folder that holds the program's data files ("assets/", "sounds/"): beside the executable in a
// build folder, or the installed data folder next to an installed program's bin folder. Empty when
// neither has them.
QString dataFolder();

// A file of the data folder ("assets/logo.png", "sounds/beep.wav"); beside the executable when the
// data folder is missing, so the caller's own "not found" handling applies.
QString assetPath(const QString& relative);

}  // namespace corvanta
