#include "xdg_auto_start.h"

#include <QStandardPaths>

#include "desktop_entry_text.h"
#include "platform/common/private_files.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

QString fileNameFor(const QString& appName) {
    QString name = appName;
    for (QChar& ch : name) {
        const char16_t c = ch.unicode();
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_' || c == u'.';
        if (!keep) ch = u'_';
    }
    return name + u".desktop"_s;
}

}  // namespace

XdgAutoStart::XdgAutoStart()
    : XdgAutoStart(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   u"/autostart"_s) {}

XdgAutoStart::XdgAutoStart(const QString& autostartFolder) : m_folder(autostartFolder) {}

void XdgAutoStart::configure(const QString& appName, const QString& executablePath,
                             const QString& packageName) {
    Q_UNUSED(packageName);  // no package registrations on this platform
    m_appName = appName;
    m_executablePath = executablePath;
}

QString XdgAutoStart::entryPath() const {
    if (m_appName.isEmpty()) return {};
    return m_folder + u'/' + fileNameFor(m_appName);
}

QByteArray XdgAutoStart::desktopEntry(const QString& appName, const QString& executablePath) {
    const QString text =
        u"[Desktop Entry]\n"
        u"Type=Application\n"
        u"Name="_s +
        desktopEntryValue(appName) + u"\nExec="_s + desktopExecArgument(executablePath) +
        u"\nX-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

std::optional<QString> XdgAutoStart::enable() {
    if (m_appName.isEmpty() || m_executablePath.isEmpty())
        return u"Start at login is not configured: no application name or executable path"_s;
    if (!makePrivateFolder(m_folder)) return u"Cannot create the autostart folder %1"_s.arg(m_folder);

    return writePrivateFile(entryPath(), desktopEntry(m_appName, m_executablePath));
}

}  // namespace corvanta::platform
