// Feeds arbitrary bytes to the secure link's message reader. What it accepts must lie within its
// kind's bounds (no handshake message over 1 KiB) and must write back to the very same bytes; what
// it refuses carries a reason and no message.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "net/secure/secure_frames.h"

using namespace corvanta::net::secure;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SecureReading reading = readSecureMessage(bytes);
    if (!reading.message) {
        if (reading.fault == ReadFault::none) abort();
        return 0;
    }
    if (reading.fault != ReadFault::none) abort();
    const bool isData = std::holds_alternative<DataMessage>(*reading.message);
    if (!isData && bytes.size() > kMaxHandshakeMessageBytes) abort();
    if (isData && (bytes.size() < kMinDataMessageBytes || bytes.size() > kMaxDataMessageBytes)) abort();
    const QByteArray written = writeSecureMessage(*reading.message);
    if (const auto* hello = std::get_if<ServerHello>(&*reading.message); hello && hello->version != 1) {
        // Only the version of another version's hello is read; the rest is not this version's to know.
        if (written != bytes.first(2)) abort();
        return 0;
    }
    if (written != bytes) abort();
    if (const auto* error = std::get_if<HandshakeError>(&*reading.message)) {
        if (error->text.toUtf8().size() > kMaxErrorTextBytes) abort();
    }
    return 0;
}
