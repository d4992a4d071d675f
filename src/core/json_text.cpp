#include "json_text.h"

#include <QCborArray>
#include <QLocale>

#include <cmath>

namespace corvanta {

namespace {

void appendEscaped(QByteArray& out, const QString& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.append('"');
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
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                out.append("\\u00");
                out.append(kHex[c >> 4]);
                out.append(kHex[c & 0xF]);
        }
    }
    out.append(run, end - run);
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
        case QCborValue::Integer: out.append(QByteArray::number(value.toInteger())); return;
        case QCborValue::Double: appendDouble(out, value.toDouble()); return;
        case QCborValue::String: appendEscaped(out, value.toString()); return;
        case QCborValue::True: out.append("true"); return;
        case QCborValue::False: out.append("false"); return;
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
        default: out.append("null"); return;  // null, undefined and CBOR-only types
    }
}

}  // namespace

QByteArray toJsonText(const QCborValue& value) {
    QByteArray out;
    appendValue(out, value);
    return out;
}

}  // namespace corvanta
