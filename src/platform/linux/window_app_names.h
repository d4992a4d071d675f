#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace corvanta::platform {

// What an X11 window tells about the application behind it.
struct WindowFacts {
    std::optional<qint64> pid;  // _NET_WM_PID, which a sandboxed application gives from its own namespace
    QString instanceName;       // WM_CLASS, first part
    QString className;          // WM_CLASS, second part
    QString applicationId;      // _GTK_APPLICATION_ID (for a Flatpak application its Flatpak id)
    QString desktopFile;        // _KDE_NET_WM_DESKTOP_FILE
};

// The names the window's application goes by, the most telling first and each once: the process name
// when the pid is a process of this user on this host, the Flatpak id or Snap name of its sandbox, the
// application id, the desktop file, and the WM_CLASS class and instance. A Flatpak window's pid is
// the sandbox's own (often 2, on the host a kernel thread): it is not taken for a host process, and
// the sandbox is found by that inner pid instead. `procRoot` and `ownUid` are parameters for tests.
QStringList windowAppNames(const WindowFacts& facts, const QString& procRoot, uint ownUid);
QStringList windowAppNames(const WindowFacts& facts);

}  // namespace corvanta::platform
