// Feeds arbitrary scanned texts to the phone's reader of pairing links ("corvanta://pair?host=…") and
// bare codes. What it accepts must be fit to connect to: a six-digit code, no host or a plain host
// name, a port in range; what it refuses or ignores carries no pairing; and the link the computer
// would write for an accepted host, port and code reads back as the same pairing.
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "net/pairing_uri.h"

using namespace corvanta::net;

namespace {

bool onlyDigits(const QString& text) {
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

bool plainHostName(const QString& host) {
    for (const QChar c : host) {
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'.' && c != u'-') return false;
    }
    return !host.isEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ScanReading reading = readScannedText(text);
    if (reading.verdict != ScanVerdict::accepted) {
        if (!(reading.pairing == ScannedPairing{})) abort();
        return 0;
    }
    const ScannedPairing& pairing = reading.pairing;
    if (pairing.code.size() != 6 || !onlyDigits(pairing.code)) abort();
    if (pairing.port == quint16(0)) abort();
    if (!pairing.host) {
        if (pairing.port) abort();  // a bare code names nothing but the code
        return 0;
    }
    if (!plainHostName(*pairing.host)) abort();
    const quint16 port = pairing.port.value_or(kDefaultServerPort);
    const ScanReading again = readScannedText(pairingUri(*pairing.host, port, pairing.code));
    if (again.verdict != ScanVerdict::accepted ||
        !(again.pairing == ScannedPairing{pairing.code, pairing.host, port}))
        abort();
    return 0;
}
