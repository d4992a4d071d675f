#include "ini_format.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace corvanta::platform::ini {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isPlainKeyChar(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
           ch == u'_' || ch == u'-' || ch == u'.';
}

// Keys as QSettings escapes them: '/' becomes '\', anything outside [A-Za-z0-9_.-] becomes %XX or %UXXXX.
void appendKey(QByteArray& out, const QString& key) {
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if (isPlainKeyChar(ch)) {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch >> 4];
            out += kHexDigits[ch & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(ch >> shift) & 0xF];
        }
    }
}

void appendHexEscape(QByteArray& out, unsigned char ch) {
    out += "\\x";
    if (ch >= 0x10) out += kHexDigits[ch >> 4];
    out += kHexDigits[ch & 0xF];
}

void appendQuotedText(QByteArray& out, const QString& text) {
    out += '"';
    // A leading '@' marks a typed value (@ByteArray, @Variant) for Qt's reader; text doubles it.
    if (text.startsWith(u'@')) out += '@';
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + utf8.size() / 8 + 2);
    // Escapes are ASCII, so the UTF-8 bytes can be scanned one by one; multi-byte sequences pass as they are.
    bool afterHexEscape = false;
    for (const char c : utf8) {
        const auto ch = static_cast<unsigned char>(c);
        // \x takes every hex digit that follows, so a digit right after one is escaped as well.
        if (afterHexEscape && isHexDigit(c)) {
            appendHexEscape(out, ch);
            continue;
        }
        afterHexEscape = false;
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (ch < 0x20 || ch == 0x7F) {
                    appendHexEscape(out, ch);
                    afterHexEscape = true;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

bool appendValue(QByteArray& out, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
            appendQuotedText(out, value.toString());
            return true;
        case QMetaType::Bool:
            out += value.toBool() ? "true" : "false";
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
            out += QByteArray::number(value.toLongLong());
            return true;
        default:
            return false;
    }
}

// Undoes the value escapes of QSettings' INI text: C escapes, \x hex and octal; unknown escapes keep
// the character. A quoted value ends at its closing quote. Text is gathered as UTF-8 and decoded in
// one go: a state document has an escape every few characters.
QString unescapeValue(QByteArrayView in, bool quoted) {
    QString out;
    QByteArray utf8;
    utf8.reserve(in.size());
    const auto appendCode = [&](char16_t code) {
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
            return;
        }
        out += QString::fromUtf8(utf8);
        utf8.clear();
        out += QChar(code);
    };
    qsizetype i = quoted ? 1 : 0;
    while (i < in.size()) {
        qsizetype runEnd = i;
        while (runEnd < in.size() && in[runEnd] != '\\' && !(quoted && in[runEnd] == '"')) ++runEnd;
        utf8 += in.sliced(i, runEnd - i);
        i = runEnd;
        if (i >= in.size() || in[i] != '\\') break;  // the end, or the closing quote
        ++i;
        if (i >= in.size()) break;
        const char e = in[i++];
        switch (e) {
            case 'a':
                utf8 += '\a';
                break;
            case 'b':
                utf8 += '\b';
                break;
            case 'f':
                utf8 += '\f';
                break;
            case 'n':
                utf8 += '\n';
                break;
            case 'r':
                utf8 += '\r';
                break;
            case 't':
                utf8 += '\t';
                break;
            case 'v':
                utf8 += '\v';
                break;
            case 'x': {
                char16_t code = 0;
                const qsizetype start = i;
                while (i < in.size() && isHexDigit(in[i]))
                    code = static_cast<char16_t>(code * 16 + hexValue(in[i++]));
                if (i == start)
                    utf8 += 'x';
                else
                    appendCode(code);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    char16_t code = static_cast<char16_t>(e - '0');
                    for (int digits = 1; digits < 3 && i < in.size() && in[i] >= '0' && in[i] <= '7';
                         ++digits)
                        code = static_cast<char16_t>(code * 8 + (in[i++] - '0'));
                    appendCode(code);
                } else {
                    utf8 += e;
                }
        }
    }
    out += QString::fromUtf8(utf8);
    return out;
}

QString unescapeKey(QByteArrayView in) {
    QString out;
    QByteArray run;  // raw bytes, decoded as UTF-8 together
    const auto flush = [&] {
        out += QString::fromUtf8(run);
        run.clear();
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\\') {
            run += '/';
        } else if (c == '%' && i + 5 < in.size() && in[i + 1] == 'U' && isHexDigit(in[i + 2]) &&
                   isHexDigit(in[i + 3]) && isHexDigit(in[i + 4]) && isHexDigit(in[i + 5])) {
            flush();
            char16_t code = 0;
            for (int k = 2; k <= 5; ++k) code = static_cast<char16_t>(code * 16 + hexValue(in[i + k]));
            out += QChar(code);
            i += 5;
        } else if (c == '%' && i + 2 < in.size() && isHexDigit(in[i + 1]) && isHexDigit(in[i + 2])) {
            flush();
            out += QChar(static_cast<char16_t>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2])));
            i += 2;
        } else {
            run += c;
        }
    }
    flush();
    return out;
}

QVariant parseValue(QByteArrayView text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (!text.startsWith('"')) {
        bool isNumber = false;
        const qlonglong number = text.toLongLong(&isNumber, 10);
        if (isNumber) return QVariant::fromValue<qint64>(number);
    }
    QString value = unescapeValue(text, text.startsWith('"'));
    if (value.startsWith(u"@@"_s)) value.remove(0, 1);
    return value;
}

}  // namespace

QSettings::Format format() {
    static const QSettings::Format registered =
        QSettings::registerFormat(u"ini"_s, &readFile, &writeFile, Qt::CaseSensitive);
    return registered;
}

bool readFile(QIODevice& device, QSettings::SettingsMap& map) {
    const QByteArray data = device.readAll();
    QString section;  // empty for [General], else "name/"
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0) end = data.size();
        const QByteArrayView line = QByteArrayView(data).sliced(pos, end - pos).trimmed();
        pos = end + 1;
        if (line.isEmpty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const QString name =
                line.back() == ']' ? unescapeKey(line.sliced(1, line.size() - 2)) : QString();
            section = (name.isEmpty() || name == u"General"_s) ? QString() : name + u'/';
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) {
            qWarning("Skipping a malformed line in the preferences file");
            continue;
        }
        map.insert(section + unescapeKey(line.first(equals).trimmed()),
                   parseValue(line.sliced(equals + 1).trimmed()));
    }
    return true;
}

bool writeFile(QIODevice& device, const QSettings::SettingsMap& map) {
    QByteArray out = "[General]\n";
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        appendKey(out, it.key());
        out += '=';
        if (!appendValue(out, it.value())) {
            qWarning("Preferences hold only text, booleans and integers; refusing a value of type %s",
                     it.value().typeName());
            return false;
        }
        out += '\n';
    }
    // A short write or a failed flush must stop the commit, or the truncated file replaces the good one.
    if (device.write(out) != out.size()) return false;
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        if (!file->flush()) return false;
#ifdef Q_OS_UNIX
        // QSaveFile syncs before renaming but ignores the result; a late ENOSPC must count as failure.
        if (file->handle() >= 0 && ::fsync(file->handle()) != 0) return false;
#endif
    }
    return true;
}

}  // namespace corvanta::platform::ini
