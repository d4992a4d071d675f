#include "desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

// The escapes of a "string" value: \s \n \t \r \\.
QString unescapeValue(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case u's':
                out += u' ';
                break;
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:
                out += u'\\';
                out += next;
        }
    }
    return out;
}

bool isTrue(const QString& value) {
    return value.trimmed() == u"true"_s;
}

// Splits Exec into words; each word remembers whether it was quoted (field codes count outside
// quotes only). Characters the rules reserve for quoting are taken literally outside quotes, as no
// shell ever reads the words.
struct Word {
    QString text;
    bool quoted = false;
};

std::optional<QList<Word>> splitExec(const QString& exec) {
    QList<Word> words;
    Word current;
    bool inWord = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\\') {
                if (i + 1 == exec.size()) return std::nullopt;
                const QChar next = exec[++i];
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\') return std::nullopt;
                current.text += next;
            } else {
                current.text += c;
            }
        } else if (c == u' ') {
            if (inWord) words.append(current);
            current = Word();
            inWord = false;
        } else if (c == u'"') {
            inQuotes = true;
            inWord = true;
            current.quoted = true;
        } else {
            current.text += c;
            inWord = true;
        }
    }
    if (inQuotes) return std::nullopt;
    if (inWord) words.append(current);
    return words;
}

}  // namespace

std::optional<DesktopEntry> readDesktopEntry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    DesktopEntry entry;
    entry.path = path;
    bool inGroup = false;
    bool sawGroup = false;
    // A desktop entry is small; a huge file is not one.
    const QByteArray content = file.read(1024 * 1024);
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == u"[Desktop Entry]"_s;
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapeValue(QStringView(line).mid(equals + 1).trimmed());
        if (key == u"Name"_s) {
            entry.name = value;
        } else if (key == u"Icon"_s) {
            entry.icon = value;
        } else if (key == u"Exec"_s) {
            entry.exec = value;
        } else if (key == u"TryExec"_s) {
            entry.tryExec = value;
        } else if (key == u"Type"_s) {
            entry.application = value == u"Application"_s;
        } else if (key == u"Hidden"_s) {
            entry.hidden = isTrue(value);
        } else if (key == u"NoDisplay"_s) {
            entry.noDisplay = isTrue(value);
        } else if (key == u"Categories"_s) {
            entry.categories.clear();
            for (const QString& category : value.split(u';', Qt::SkipEmptyParts)) {
                if (!category.trimmed().isEmpty()) entry.categories.append(category.trimmed());
            }
        } else if (key == u"Terminal"_s) {
            entry.terminal = isTrue(value);
        }
    }
    if (!sawGroup) return std::nullopt;
    return entry;
}

std::optional<QStringList> execArguments(const DesktopEntry& entry) {
    const std::optional<QList<Word>> words = splitExec(entry.exec);
    if (!words) return std::nullopt;
    QStringList arguments;
    for (const Word& word : *words) {
        if (!word.quoted && word.text == u"%i"_s) {
            if (!entry.icon.isEmpty()) arguments << u"--icon"_s << entry.icon;
            continue;
        }
        QString text;
        bool onlyFileCodes = !word.text.isEmpty();
        for (qsizetype i = 0; i < word.text.size(); ++i) {
            const QChar c = word.text[i];
            if (c != u'%' || word.quoted || i + 1 == word.text.size()) {
                text += c;
                onlyFileCodes = false;
                continue;
            }
            const QChar code = word.text[++i];
            if (u"fFuUdDnNvm"_s.contains(code)) continue;  // no file or URL is passed
            onlyFileCodes = false;
            if (code == u'%') {
                text += u'%';
            } else if (code == u'c') {
                text += entry.name;
            } else if (code == u'k') {
                text += entry.path;
            }
            // Any other code is invalid and stands for nothing.
        }
        // A word that was only field codes goes away; one that still says something stays.
        if (onlyFileCodes && text.isEmpty()) continue;
        arguments << text;
    }
    if (arguments.isEmpty() || arguments.first().isEmpty()) return std::nullopt;
    return arguments;
}

QStringList applicationFolders() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + u"/.local/share"_s;
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = u"/usr/local/share:/usr/share"_s;
    QStringList folders{home + u"/applications"_s};
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) folders << dir + u"/applications"_s;
    return folders;
}

QList<DesktopEntry> scanApplications(const QStringList& folders) {
    QSet<QString> seenIds;
    QList<DesktopEntry> listed;
    for (const QString& folder : folders) {
        const QDir root(folder);
        QDirIterator it(folder, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = root.relativeFilePath(path).replace(u'/', u'-');
            if (seenIds.contains(id)) continue;
            seenIds.insert(id);
            const std::optional<DesktopEntry> entry = readDesktopEntry(path);
            if (!entry || !entry->listed()) continue;
            if (!entry->tryExec.isEmpty() && QStandardPaths::findExecutable(entry->tryExec).isEmpty() &&
                !QFileInfo(entry->tryExec).isExecutable())
                continue;
            listed.append(*entry);
        }
    }
    std::sort(listed.begin(), listed.end(), [](const DesktopEntry& a, const DesktopEntry& b) {
        return a.name.toLower() < b.name.toLower();
    });
    return listed;
}

}  // namespace corvanta::platform
