#include "xdg_auto_start.h"

#include <QSaveFile>
#include <QStandardPaths>

#include "platform/common/private_folder.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

// The escapes of a desktop entry "string" value.
QString escapeValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
            case u'\\':
                out += u"\\\\"_s;
                break;
            case u'\n':
                out += u"\\n"_s;
                break;
            case u'\t':
                out += u"\\t"_s;
                break;
            case u'\r':
                out += u"\\r"_s;
                break;
            default:
                out += ch;
        }
    }
    if (out.startsWith(u' ')) out.replace(0, 1, u"\\s"_s);
    return out;
}

// One Exec argument: always quoted, with ", `, $ and \ escaped inside the quotes and % doubled (a
// field code otherwise); the value escapes then apply on top, so a literal backslash ends up as four.
QString execArgument(const QString& argument) {
    QString quoted = u"\""_s;
    for (const QChar ch : argument) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') quoted += u'\\';
        if (ch == u'%') quoted += u'%';
        quoted += ch;
    }
    quoted += u'"';
    return escapeValue(quoted);
}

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
        escapeValue(appName) + u"\nExec="_s + execArgument(executablePath) +
        u"\nX-GNOME-Autostart-enabled=true\n"_s;
    return text.toUtf8();
}

std::optional<QString> XdgAutoStart::enable() {
    if (m_appName.isEmpty() || m_executablePath.isEmpty())
        return u"Start at login is not configured: no application name or executable path"_s;
    if (!makePrivateFolder(m_folder)) return u"Cannot create the autostart folder %1"_s.arg(m_folder);

    const QString path = entryPath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    const QByteArray content = desktopEntry(m_appName, m_executablePath);
    // QSaveFile commits even after a short write or a failed final flush, so both are checked here.
    if (file.write(content) != content.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return u"Cannot write %1: %2"_s.arg(path, error);
    }
    if (!file.commit()) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace corvanta::platform
