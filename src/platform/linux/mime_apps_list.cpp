#include "mime_apps_list.h"

#include <QDir>

#include "desktop_entry.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform::mimeapps {

namespace {

const QString kDefaultGroup = u"[Default Applications]"_s;

QString folderFrom(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

// Each line's key when it is a key line, with the blanks around it gone.
QString keyOf(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

}  // namespace

QStringList lookupOrder() {
    QStringList folders{folderFrom("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_s)};
    folders << folderFrom("XDG_CONFIG_DIRS", u"/etc/xdg"_s).split(u':', Qt::SkipEmptyParts);
    folders << applicationFolders();

    QStringList names;
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << desktop.toLower() + u"-mimeapps.list"_s;
    names << u"mimeapps.list"_s;

    QStringList files;
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& name : std::as_const(names)) files << folder + u'/' + name;
    }
    return files;
}

std::optional<QString> defaultApplication(const QString& text, const QString& mimeType) {
    bool inDefaults = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inDefaults = line == kDefaultGroup;
        } else if (inDefaults && keyOf(line) == mimeType) {
            const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
            if (!value.isEmpty()) return value;
        }
    }
    return std::nullopt;
}

QString withDefaultApplication(const QString& text, const QString& mimeType, const QString& desktopId) {
    const QString entry = mimeType + u'=' + desktopId;
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    qsizetype group = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'[')) {
            if (group >= 0) break;  // past the group: the key is not in it
            if (line == kDefaultGroup) group = i;
        } else if (group >= 0 && keyOf(line) == mimeType) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    if (group >= 0) {
        lines.insert(group + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << kDefaultGroup << entry;
    }
    return lines.join(u'\n') + u'\n';
}

}  // namespace corvanta::platform::mimeapps
