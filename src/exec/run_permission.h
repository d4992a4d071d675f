#pragma once

#include <optional>

#include <QString>

#include "core/tile.h"

namespace corvanta::exec {

// The permission a tile's run needs, and what the first-use question shows of it.
struct RunPermission {
    QString category;
    // What will run, as the tile says it, shown as plain text: the command line, the program path,
    // the address. Empty for actions whose name says it all.
    QString detail;
};

// None for a run that no category guards. The category is the type's, except that a request to a
// service of the computer's own (a loopback address) is guarded even where other addresses are not.
std::optional<RunPermission> runPermission(const Tile& tile);

// Whether the address names this computer itself: "localhost", a loopback or unspecified address.
bool isOwnComputerUrl(const QString& url);

}  // namespace corvanta::exec
