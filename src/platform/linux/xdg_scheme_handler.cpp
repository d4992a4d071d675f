#include "xdg_scheme_handler.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "desktop_entry_text.h"
#include "mime_apps_list.h"
#include "platform/common/private_files.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

XdgSchemeHandler::XdgSchemeHandler()
    : XdgSchemeHandler(
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/applications"_s,
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/mimeapps.list"_s,
          mimeapps::lookupOrder()) {}

XdgSchemeHandler::XdgSchemeHandler(const QString& applicationsFolder, const QString& userMimeAppsList,
                                   const QStringList& mimeAppsLookup)
    : m_applications(applicationsFolder), m_userMimeAppsList(userMimeAppsList), m_lookup(mimeAppsLookup) {}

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

std::optional<QString> XdgSchemeHandler::writeEntry(const QString& executablePath) {
    if (executablePath.isEmpty()) return u"No executable path to register"_s;
    if (!makePrivateFolder(m_applications)) return u"Cannot create the folder %1"_s.arg(m_applications);
    return writePrivateFile(entryPath(), desktopEntry(executablePath));
}

std::optional<QString> XdgSchemeHandler::fileWithChoice() const {
    const QString mimeType = QString::fromUtf16(kMimeType);
    for (const QString& path : m_lookup) {
        if (mimeapps::defaultApplication(fileText(path), mimeType)) return path;
    }
    return std::nullopt;
}

std::optional<QString> XdgSchemeHandler::setDefaultIn(const QString& mimeAppsList) {
    const QString current = fileText(mimeAppsList);
    const QString updated = mimeapps::withDefaultApplication(current, QString::fromUtf16(kMimeType),
                                                             QString::fromUtf16(kEntryName));
    if (updated == current) return std::nullopt;
    if (!makePrivateFolder(QFileInfo(mimeAppsList).absolutePath()))
        return u"Cannot create the folder of %1"_s.arg(mimeAppsList);
    return writePrivateFile(mimeAppsList, updated.toUtf8());
}

std::optional<QString> XdgSchemeHandler::registerHandler(const QString& executablePath) {
    if (auto error = writeEntry(executablePath)) return error;
    if (fileWithChoice()) return std::nullopt;  // the user's choice stays, wherever it is kept
    return setDefaultIn(m_userMimeAppsList);
}

std::optional<QString> XdgSchemeHandler::makeDefault(const QString& executablePath) {
    if (auto error = writeEntry(executablePath)) return error;
    // The user's own file beside mimeapps.list that names a choice (a desktop's own list) is read
    // before it, so the new choice goes there; any other file is read after mimeapps.list.
    const std::optional<QString> chosenIn = fileWithChoice();
    const bool beforeUserList =
        chosenIn && QFileInfo(*chosenIn).absolutePath() == QFileInfo(m_userMimeAppsList).absolutePath();
    return setDefaultIn(beforeUserList ? *chosenIn : m_userMimeAppsList);
}

}  // namespace corvanta::platform
