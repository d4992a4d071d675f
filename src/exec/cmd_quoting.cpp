#include "cmd_quoting.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

bool cmdSpecial(QChar c) {
    switch (c.unicode()) {
        case u'&':
        case u'|':
        case u'<':
        case u'>':
        case u'^':
        case u'%':
        case u'(':
        case u')':
        case u'!':
        case u':':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<QString> cmdLiteral(const QString& text) {
    QString word;
    word.reserve(text.size() + 8);
    word += u"^\""_s;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\r' || c == u'\n' || c == QChar(0)) return std::nullopt;
        // Carets before % and : also keep %name% and %name:a=b% from expanding: the name cmd looks up
        // then ends in a caret, which no variable has. cmd expands variables before it takes the
        // carets away, so a caret elsewhere would not stop it.
        if (cmdSpecial(c)) word += u'^';
        word += c;
    }
    word += u"^\""_s;
    return word;
}

std::optional<QStringList> startArguments(const QString& target) {
    const std::optional<QString> word = cmdLiteral(target);
    if (!word) return std::nullopt;
    return QStringList{u"/d"_s, u"/c"_s, u"start"_s, u"\"\""_s, *word};
}

QString cmdProgram() {
    return u"cmd.exe"_s;
}

}  // namespace corvanta::exec
