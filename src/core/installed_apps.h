#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "action_catalog.h"

// The applications the companion offers to launch: the shortcuts of the Windows Start menu.
namespace corvanta {

// The Start-menu folders in the order they are scanned: the machine-wide one, then the user's when
// APPDATA is set and not empty. Earlier folders win over later ones for the same name.
QStringList startMenuFolders();

// One launcher entry per ".lnk" shortcut under the folders (each folder counts as depth 1; at most
// three levels of subfolders below it are visited). The first shortcut found under a name wins;
// entries are sorted by their lower-case names. Folders that are missing or cannot be listed
// contribute nothing.
QList<ActionDef> scanStartMenuFolders(const QStringList& folders);

// scanStartMenuFolders(startMenuFolders()). Reads the file system on the calling thread.
QList<ActionDef> getInstalledAppsSync();

}  // namespace corvanta
