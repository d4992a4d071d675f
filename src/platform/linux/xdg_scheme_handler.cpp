#include "xdg_scheme_handler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "desktop_entry_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

std::optional<QString> writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    // QSaveFile commits even after a short write or a failed final flush, so both are checked here.
    if (file.write(content) != content.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return u"Cannot write %1: %2"_s.arg(path, error);
    }
    if (!file.commit()) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace

XdgSchemeHandler::XdgSchemeHandler()
    : XdgSchemeHandler(
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/applications"_s,
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/mimeapps.list"_s) {}

XdgSchemeHandler::XdgSchemeHandler(const QString& applicationsFolder, const QString& mimeAppsList)
    : m_applications(applicationsFolder), m_mimeAppsList(mimeAppsList) {}

QString XdgSchemeHandler::entryPath() const {
    return m_applications + u'/' + QString::fromUtf16(kEntryName);
}

QByteArray XdgSchemeHandler::desktopEntry(const QString& executablePath) {
    const QString text =
        u"[Desktop Entry]\n"
        u"Type=Application\n"
        u"Name=Corvanta Phone\n"
        u"Comment=Pairs with the Corvanta companion from a pairing link\n"
        u"Exec="_s +
        desktopExecArgument(executablePath) +
        u" %u\n"
        u"Terminal=false\n"
        u"NoDisplay=true\n"
        u"MimeType="_s +
        QString::fromUtf16(kMimeType) + u";\n"_s;
    return text.toUtf8();
}

QString XdgSchemeHandler::withDefaultOpener(const QString& mimeApps) {
    const QString key = QString::fromUtf16(kMimeType) + u'=';
    const QString line = key + QString::fromUtf16(kEntryName);
    QStringList lines = mimeApps.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed == u"[Default Applications]"_s) {
            header = i;
        } else if (header >= 0 && trimmed.startsWith(u'[')) {
            break;  // past the group: the key is not in it
        } else if (header >= 0 && trimmed.startsWith(key)) {
            return mimeApps;  // the user's own choice stays
        }
    }
    if (header >= 0) {
        lines.insert(header + 1, line);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << u"[Default Applications]"_s << line;
    }
    return lines.join(u'\n') + u'\n';
}

std::optional<QString> XdgSchemeHandler::registerHandler(const QString& executablePath) {
    if (executablePath.isEmpty()) return u"No executable path to register"_s;
    if (!QDir().mkpath(m_applications)) return u"Cannot create the folder %1"_s.arg(m_applications);
    if (auto error = writeFile(entryPath(), desktopEntry(executablePath))) return error;

    QFile current(m_mimeAppsList);
    QString mimeApps;
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return u"Cannot read %1: %2"_s.arg(m_mimeAppsList, current.errorString());
        mimeApps = QString::fromUtf8(current.readAll());
        current.close();
    }
    const QString updated = withDefaultOpener(mimeApps);
    if (updated == mimeApps) return std::nullopt;
    if (!QDir().mkpath(QFileInfo(m_mimeAppsList).absolutePath()))
        return u"Cannot create the folder of %1"_s.arg(m_mimeAppsList);
    return writeFile(m_mimeAppsList, updated.toUtf8());
}

}  // namespace corvanta::platform
