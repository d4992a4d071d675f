#include "desktop_entry_text.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

QString desktopEntryValue(const QString& text) {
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

QString desktopExecArgument(const QString& argument) {
    QString quoted = u"\""_s;
    for (const QChar ch : argument) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') quoted += u'\\';
        if (ch == u'%') quoted += u'%';
        quoted += ch;
    }
    quoted += u'"';
    return desktopEntryValue(quoted);
}

}  // namespace corvanta::platform
