#include "json_text.h"

#include <QCborArray>
#include <QLocale>

#include <cmath>

namespace corvanta {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Appends text that holds no lone surrogate, escaping what JSON requires.
void appendUtf8Escaped(QByteArray& out, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    const char* begin = utf8.constData();
    const char* run = begin;  // start of the pending stretch that needs no escaping
    const char* end = begin + utf8.size();
    for (const char* p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                out.append("\\u00");
                out.append(kHex[c >> 4]);
                out.append(kHex[c & 0xF]);
        }
    }
    out.append(run, end - run);
}

void appendEscaped(QByteArray& out, const QString& text) {
    out.append('"');
    // UTF-8 has no form for a lone surrogate (text read from a "\udc00" escape can hold one), so it is
    // written as a \u escape, as Qt's own writer does, and reads back as the same code unit.
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        if (!QChar::isSurrogate(unit)) continue;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && units[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        appendUtf8Escaped(out, QStringView(text).sliced(start, i - start));
        out.append("\\u");
        for (int shift = 12; shift >= 0; shift -= 4) out.append(kHex[(unit >> shift) & 0xF]);
        start = i + 1;
    }
    appendUtf8Escaped(out, QStringView(text).sliced(start));
    out.append('"');
}

void appendDouble(QByteArray& out, double number) {
    if (!std::isfinite(number)) {
        out.append("null");  // JSON has no NaN or infinity
        return;
    }
    out.append(QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

void appendValue(QByteArray& out, const QCborValue& value) {
    switch (value.type()) {
        case QCborValue::Integer:
            out.append(QByteArray::number(value.toInteger()));
            return;
        case QCborValue::Double:
            appendDouble(out, value.toDouble());
            return;
        case QCborValue::String:
            appendEscaped(out, value.toString());
            return;
        case QCborValue::True:
            out.append("true");
            return;
        case QCborValue::False:
            out.append("false");
            return;
        case QCborValue::Array: {
            out.append('[');
            bool first = true;
            for (const QCborValue& element : value.toArray()) {
                if (!first) out.append(',');
                first = false;
                appendValue(out, element);
            }
            out.append(']');
            return;
        }
        case QCborValue::Map: {
            out.append('{');
            bool first = true;
            const QCborMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!first) out.append(',');
                first = false;
                appendEscaped(out, it.key().toString());
                out.append(':');
                appendValue(out, it.value());
            }
            out.append('}');
            return;
        }
        default:
            out.append("null");
            return;  // null, undefined and CBOR-only types
    }
}

}  // namespace

QByteArray toJsonText(const QCborValue& value) {
    QByteArray out;
    appendValue(out, value);
    return out;
}

}  // namespace corvanta
