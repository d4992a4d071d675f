#include "powershell.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec::powershell {

QString program() {
    return u"powershell"_s;
}

QStringList arguments(const QString& script) {
    return {u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s, script};
}

namespace {

// Little-endian UTF-16 is what Encoding.Unicode reads; lone surrogates survive the round trip.
void appendUtf16(QByteArray& bytes, const QString& text) {
    bytes.reserve(bytes.size() + text.size() * 2);
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
}

}  // namespace

QString decodedText(const QString& text) {
    QByteArray bytes;
    appendUtf16(bytes, text);
    return u"[System.Text.Encoding]::Unicode.GetString([System.Convert]::FromBase64String('"_s +
           QString::fromLatin1(bytes.toBase64()) + u"'))"_s;
}

QByteArray unicodeFileContents(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    appendUtf16(bytes, text);
    return bytes;
}

QString singleQuoted(const QString& text) {
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'\'';
    for (const QChar c : text) {
        quoted += c;
        if (c == u'\'' || c == u'\u2018' || c == u'\u2019' || c == u'\u201A' || c == u'\u201B') quoted += c;
    }
    quoted += u'\'';
    return quoted;
}

}  // namespace corvanta::exec::powershell
