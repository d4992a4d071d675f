#pragma once

#include <QString>

namespace corvanta {

// Where a running copy keeps its lock and hand-over socket: a folder no other user may enter or make
// things in. $XDG_RUNTIME_DIR when it is such a folder of this user, else a private folder of ours in
// the user's cache folder (Windows: the user's own local application data). Empty when neither can
// be had.
QString userRuntimeFolder();

}  // namespace corvanta
