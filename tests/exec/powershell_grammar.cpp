#include "powershell_grammar.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace powershell_grammar {

namespace {

bool isSingleQuote(QChar c) {
    return c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B';
}
bool isDoubleQuote(QChar c) {
    return c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E';
}

class Reader {
public:
    explicit Reader(const QString& script) : m_s(script) {}

    QStringList run() {
        while (m_i < m_s.size()) code();
        for (const QChar open : m_brackets) m_problems << u"unclosed bracket "_s + open;
        return m_problems;
    }

private:
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s.at(i) : QChar(); }

    void code() {
        const QChar c = m_s.at(m_i);
        if (c == u'`') {
            m_i += 2;
        } else if (c == u'@' && isSingleQuote(at(m_i + 1)) && atLineEnd(m_i + 2)) {
            hereString(false);
        } else if (c == u'@' && isDoubleQuote(at(m_i + 1)) && atLineEnd(m_i + 2)) {
            hereString(true);
        } else if (isSingleQuote(c)) {
            singleQuoted();
        } else if (isDoubleQuote(c)) {
            doubleQuoted();
        } else if (c == u'(' || c == u'[' || c == u'{') {
            m_brackets.append(c);
            ++m_i;
        } else if (c == u')' || c == u']' || c == u'}') {
            const QChar wanted = c == u')' ? u'(' : c == u']' ? u'[' : u'{';
            if (m_brackets.isEmpty() || m_brackets.last() != wanted)
                m_problems << u"unmatched "_s + c + u" at "_s + QString::number(m_i);
            else
                m_brackets.removeLast();
            ++m_i;
        } else {
            if (m_s.mid(m_i, 15).compare(u"-TypeDefinition"_s, Qt::CaseInsensitive) == 0) typeDefinition();
            ++m_i;
        }
    }

    bool atLineEnd(qsizetype i) const {
        while (i < m_s.size() && (m_s.at(i) == u' ' || m_s.at(i) == u'\t')) ++i;
        return i >= m_s.size() || m_s.at(i) == u'\n' || m_s.at(i) == u'\r';
    }

    // The value of -TypeDefinition must be a single-quoted literal or here-string.
    void typeDefinition() {
        qsizetype j = m_i + 15;
        while (j < m_s.size() && m_s.at(j).isSpace()) ++j;
        const bool singleQuotedValue = isSingleQuote(at(j)) || (at(j) == u'@' && isSingleQuote(at(j + 1)));
        if (!singleQuotedValue) m_problems << u"-TypeDefinition is not given a single-quoted literal"_s;
    }

    void hereString(bool expandable) {
        const qsizetype start = m_i;
        // The body runs to a line that starts with the closing quote and @.
        qsizetype j = m_s.indexOf(u'\n', m_i);
        for (; j >= 0; j = m_s.indexOf(u'\n', j + 1)) {
            const QChar quote = at(j + 1);
            if ((expandable ? isDoubleQuote(quote) : isSingleQuote(quote)) && at(j + 2) == u'@') break;
        }
        if (j < 0) {
            m_problems << u"here-string opened at "_s + QString::number(start) + u" is not closed"_s;
            m_i = m_s.size();
            return;
        }
        if (expandable) checkBackslashQuotes(m_s.mid(start, j - start));
        m_i = j + 3;
    }

    void singleQuoted() {
        const qsizetype start = m_i++;
        while (m_i < m_s.size()) {
            if (isSingleQuote(m_s.at(m_i))) {
                if (isSingleQuote(at(m_i + 1))) {
                    m_i += 2;  // a doubled quote is one quote
                    continue;
                }
                ++m_i;
                return;
            }
            ++m_i;
        }
        m_problems << u"single-quoted string opened at "_s + QString::number(start) + u" is not closed"_s;
    }

    void doubleQuoted() {
        const qsizetype start = m_i++;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c == u'`') {
                m_i += 2;
                continue;
            }
            if (isDoubleQuote(c)) {
                if (isDoubleQuote(at(m_i + 1))) {
                    m_i += 2;
                    continue;
                }
                if (m_s.at(m_i - 1) == u'\\')
                    m_problems
                        << u"\\\" at "_s + QString::number(m_i - 1) +
                               u" ends the double-quoted string (PowerShell has no backslash escape)"_s;
                ++m_i;
                return;
            }
            ++m_i;
        }
        m_problems << u"double-quoted string opened at "_s + QString::number(start) + u" is not closed"_s;
    }

    void checkBackslashQuotes(const QString& body) {
        if (body.contains(u"\\\""_s)) m_problems << u"\\\" inside an expandable here-string"_s;
    }

    const QString& m_s;
    qsizetype m_i = 0;
    QList<QChar> m_brackets;
    QStringList m_problems;
};

}  // namespace

QStringList problems(const QString& script) {
    return Reader(script).run();
}

}  // namespace powershell_grammar
