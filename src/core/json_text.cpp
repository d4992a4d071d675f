#include "json_text.h"

#include <QCborArray>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace corvanta {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The ASCII characters a JSON string holds as they are: no control character, quote or backslash.
constexpr auto kPlainAscii = [] {
    std::array<bool, 0x80> plain{};
    for (size_t c = 0x20; c < plain.size(); ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Collects output in a small stack buffer and hands it to the QByteArray in blocks: appending byte
// by byte, or converting every string to a UTF-8 copy first, costs more than the writing itself
// for the small messages of the link.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void put(char c) {
        room(1);
        m_buffer[m_used++] = c;
    }
    void put(const char* text, size_t size) {
        if (size > sizeof(m_buffer) / 2) {
            flush();
            m_out.append(text, qsizetype(size));
            return;
        }
        room(size);
        std::memcpy(m_buffer + m_used, text, size);
        m_used += size;
    }
    template <size_t N>
    void put(const char (&literal)[N]) {
        put(literal, N - 1);
    }

    // JSON string text: escapes what JSON requires, UTF-8 otherwise. UTF-8 has no form for a lone
    // surrogate (text read from a "\udc00" escape can hold one), so it is written as a \u escape, as
    // Qt's own writer does, and reads back as the same code unit.
    void putString(QStringView text) {
        put('"');
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        while (p != end) {
            room(kLongestUnit);
            char* w = m_buffer + m_used;
            // Plain ASCII, by far the most common, is only narrowed; the block keeps room for the
            // longest form of one more unit.
            char* const limit = m_buffer + sizeof(m_buffer) - kLongestUnit;
            const qsizetype span = std::min<qsizetype>(end - p, limit - w + 1);
            qsizetype plain = 0;
            while (plain < span && isPlainAscii(p[plain])) {
                w[plain] = char(p[plain]);
                ++plain;
            }
            p += plain;
            w += plain;
            if (p != end && w <= limit) w = putSpecial(w, p, end);
            m_used = size_t(w - m_buffer);
        }
        put('"');
    }
    // A key given in the program's own text: plain ASCII, copied as it is when it needs no escape.
    void putKey(QLatin1StringView key) {
        if (!std::all_of(key.begin(), key.end(), [](char c) { return isPlainAscii(char16_t(c)); })) {
            putString(key.toString());
            return;
        }
        put('"');
        put(key.data(), size_t(key.size()));
        put('"');
    }

    void putInteger(qint64 number) {
        room(kLongestInteger);
        const auto result = std::to_chars(m_buffer + m_used, m_buffer + sizeof(m_buffer), number);
        m_used = size_t(result.ptr - m_buffer);
    }

    void flush() {
        m_out.append(m_buffer, qsizetype(m_used));
        m_used = 0;
    }

private:
    static constexpr size_t kLongestUnit = 6;      // "\u" and four digits
    static constexpr size_t kLongestInteger = 20;  // "-9223372036854775808"

    static bool isPlainAscii(char16_t unit) { return unit < 0x80 && kPlainAscii[unit]; }

    // One unit that is not plain ASCII (two for a surrogate pair), moving p past it.
    static char* putSpecial(char* w, const char16_t*& p, const char16_t* end) {
        const char16_t unit = *p++;
        if (unit < 0x80) return putAsciiEscape(w, static_cast<unsigned char>(unit));
        if (unit < 0x800) {
            *w++ = char(0xC0 | (unit >> 6));
            *w++ = char(0x80 | (unit & 0x3F));
            return w;
        }
        if (!QChar::isSurrogate(unit)) {
            *w++ = char(0xE0 | (unit >> 12));
            *w++ = char(0x80 | ((unit >> 6) & 0x3F));
            *w++ = char(0x80 | (unit & 0x3F));
            return w;
        }
        if (QChar::isHighSurrogate(unit) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t point = QChar::surrogateToUcs4(unit, *p++);
            *w++ = char(0xF0 | (point >> 18));
            *w++ = char(0x80 | ((point >> 12) & 0x3F));
            *w++ = char(0x80 | ((point >> 6) & 0x3F));
            *w++ = char(0x80 | (point & 0x3F));
            return w;
        }
        return putUnitEscape(w, unit);
    }
    // An ASCII character that is not plain: its short escape, or a \u escape.
    static char* putAsciiEscape(char* w, unsigned char c) {
        const char named = namedEscape(c);
        if (!named) return putUnitEscape(w, c);
        *w++ = '\\';
        *w++ = named;
        return w;
    }
    // The letter of the short escape JSON has for this character, or 0.
    static char namedEscape(unsigned char c) {
        switch (c) {
            case '"':
                return '"';
            case '\\':
                return '\\';
            case '\b':
                return 'b';
            case '\f':
                return 'f';
            case '\n':
                return 'n';
            case '\r':
                return 'r';
            case '\t':
                return 't';
            default:
                return 0;
        }
    }
    static char* putUnitEscape(char* w, char16_t unit) {
        *w++ = '\\';
        *w++ = 'u';
        for (int shift = 12; shift >= 0; shift -= 4) *w++ = kHex[(unit >> shift) & 0xF];
        return w;
    }

    void room(size_t size) {
        if (m_used + size > sizeof(m_buffer)) flush();
    }

    QByteArray& m_out;
    char m_buffer[1024];
    size_t m_used = 0;
};

void putDouble(Writer& out, double number) {
    if (!std::isfinite(number)) {
        out.put("null");  // JSON has no NaN or infinity
        return;
    }
    const QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    out.put(text.constData(), size_t(text.size()));
}

// For a QCborValue or a reference into a container: the references spare a copy of every element.
template <typename Value>
void putValue(Writer& out, const Value& value) {
    switch (value.type()) {
        case QCborValue::Integer:
            out.putInteger(value.toInteger());
            return;
        case QCborValue::Double:
            putDouble(out, value.toDouble());
            return;
        case QCborValue::String:
            out.putString(value.toString());
            return;
        case QCborValue::True:
            out.put("true");
            return;
        case QCborValue::False:
            out.put("false");
            return;
        case QCborValue::Array: {
            out.put('[');
            bool first = true;
            const QCborArray array = value.toArray();
            for (auto it = array.cbegin(); it != array.cend(); ++it) {
                if (!first) out.put(',');
                first = false;
                putValue(out, *it);
            }
            out.put(']');
            return;
        }
        case QCborValue::Map: {
            out.put('{');
            bool first = true;
            const QCborMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!first) out.put(',');
                first = false;
                out.putString(it.key().toString());
                out.put(':');
                putValue(out, it.value());
            }
            out.put('}');
            return;
        }
        default:
            out.put("null");
            return;  // null, undefined and CBOR-only types
    }
}

void startField(Writer& writer, bool first, QLatin1StringView key) {
    writer.put(first ? '{' : ',');
    writer.putKey(key);
    writer.put(':');
}

}  // namespace

JsonObjectWriter::JsonObjectWriter() {
    m_text.reserve(512);  // the messages of a tile run fit without growing
}

JsonObjectWriter& JsonObjectWriter::field(QLatin1StringView key, const QString& text) {
    Writer writer(m_text);
    startField(writer, m_text.isEmpty(), key);
    writer.putString(text);
    return *this;
}

JsonObjectWriter& JsonObjectWriter::field(QLatin1StringView key, const QCborValue& value) {
    Writer writer(m_text);
    startField(writer, m_text.isEmpty(), key);
    putValue(writer, value);
    return *this;
}

QByteArray JsonObjectWriter::take() {
    m_text.append(m_text.isEmpty() ? "{}" : "}");
    return std::exchange(m_text, {});
}

QByteArray toJsonText(const QCborValue& value) {
    QByteArray out;
    {
        Writer writer(out);
        putValue(writer, value);
    }
    return out;
}

}  // namespace corvanta
