// Feeds arbitrary scanned texts to the phone's reader of pairing links ("corvanta://pair?host=…") and
// bare codes. What it accepts must be usable: a non-empty code, a host that is none or non-empty; and
// a link the computer would write for that host, port and code must read back as the same pairing.
#include <QString>

#include <cstdint>
#include <cstdlib>

#include "net/pairing_uri.h"

using namespace corvanta::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ScannedPairing> scanned = readScannedPairing(text);
    if (!scanned) return 0;
    if (scanned->code.isEmpty()) abort();
    if (scanned->host && scanned->host->isEmpty()) abort();
    if (!scanned->host) return 0;
    // The computer puts plain values in; only those that need no escaping must survive the trip.
    const auto plain = [](const QString& value) {
        for (const QChar c : value) {
            if (!c.isLetterOrNumber() && c != u'.' && c != u'-' && c != u':') return false;
        }
        return true;
    };
    if (!plain(*scanned->host) || !plain(scanned->code)) return 0;
    const std::optional<ScannedPairing> again =
        readScannedPairing(pairingUri(*scanned->host, scanned->port, scanned->code));
    if (!again || !(*again == *scanned)) abort();
    return 0;
}
