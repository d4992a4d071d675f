// Plays one end of a secure connection with arbitrary messages against the other end: a computer
// that has a code on screen and one paired phone, a phone pairing by code (with or without a pinned
// fingerprint), or a phone resuming. Randomness is fixed per run, so the seed corpus holds complete,
// valid conversations for the fuzzer to bend. Whatever arrives, the end under test must:
// - only send messages that read back, and no handshake message over 1 KiB;
// - stay closed once it failed: no message, event or delivery after that;
// - spend at most one guess per connection, and pair only after spending it, with the key the
//   answered PairStart carried (computer); resume only a paired phone (computer);
// - pair only with a computer whose key has the pinned fingerprint (phone);
// - deliver application messages only once established.
//
// Input: one byte choosing the end under test, then messages, each preceded by its length in two
// bytes (little-endian).
//
// Built with -DCORVANTA_FUZZ_WRITE_SEEDS and run with a folder, this file writes the seed corpus:
// one complete conversation for each end.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

#include "net/secure/computer_channel.h"
#include "net/secure/phone_channel.h"

using namespace corvanta::net::secure;
using namespace Qt::StringLiterals;

namespace {

enum class Role : quint8 { computer = 0, pairingPhone = 1, pinnedPairingPhone = 2, resumingPhone = 3 };

constexpr qsizetype kMaxMessageBytes = 4096;

// A fixed stream (splitmix64), restarted for every run.
RandomSource fixedRandom(quint64 seed) {
    return [state = seed](std::span<unsigned char> out) mutable {
        for (unsigned char& byte : out) {
            state += 0x9e3779b97f4a7c15ULL;
            quint64 z = state;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            byte = static_cast<unsigned char>(z ^ (z >> 31));
        }
    };
}

const IdentityKey& computerKey() {
    static const IdentityKey key = *IdentityKey::fromBytes(QByteArray(32, '\x11'));
    return key;
}
const IdentityKey& phoneKey() {
    static const IdentityKey key = *IdentityKey::fromBytes(QByteArray(32, '\x22'));
    return key;
}
const QString kCode = u"123456"_s;

ComputerChannel makeComputer(quint64 seed) {
    return ComputerChannel(
        computerKey(), [] { return std::variant<QString, Refusal>(kCode); },
        [](const QByteArray& key) { return key == phoneKey().publicKey(); }, fixedRandom(seed));
}

PhoneChannel makePhone(Role role, quint64 seed) {
    if (role == Role::resumingPhone)
        return PhoneChannel::resume(phoneKey(), computerKey().publicKey(), fixedRandom(seed));
    return PhoneChannel::pairWithCode(
        phoneKey(), kCode,
        role == Role::pinnedPairingPhone ? std::optional(computerKey().fingerprint()) : std::nullopt,
        fixedRandom(seed));
}

constexpr quint64 kComputerSeed = 1;
constexpr quint64 kPhoneSeed = 2;

void checkOutgoing(const ChannelStep& step, bool established) {
    for (const QByteArray& out : step.outgoing) {
        const SecureReading reading = readSecureMessage(out);
        if (!reading.message) abort();
        const bool isData = std::holds_alternative<DataMessage>(*reading.message);
        if (!isData && out.size() > kMaxHandshakeMessageBytes) abort();
        if (isData && !established) abort();
    }
    if (step.message && !established) abort();
}

void checkClosed(const ChannelStep& step) {
    if (!step.outgoing.isEmpty() || !step.events.isEmpty() || step.message || !step.failure) abort();
}

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    std::optional<QByteArray> next() {
        if (size - at < 2) return std::nullopt;
        const qsizetype length =
            std::min<qsizetype>(qsizetype(data[at] | (data[at + 1] << 8)), kMaxMessageBytes);
        at += 2;
        const qsizetype available = std::min<qsizetype>(length, qsizetype(size - at));
        QByteArray message(reinterpret_cast<const char*>(data + at), available);
        at += size_t(available);
        return message;
    }
};

void runComputer(Reader& input) {
    ComputerChannel computer = makeComputer(kComputerSeed);
    checkOutgoing(ChannelStep{.outgoing = {computer.hello()}}, false);
    bool failed = false;
    int guesses = 0;
    QByteArray answeredKey;
    while (const std::optional<QByteArray> message = input.next()) {
        const bool wasEstablished = computer.isEstablished();
        const ChannelStep step = computer.receive(*message);
        if (failed) {
            checkClosed(step);
            continue;
        }
        checkOutgoing(step, computer.isEstablished());
        if (step.message && !wasEstablished) abort();
        for (const ChannelEvent& event : step.events) {
            if (std::holds_alternative<GuessConsumed>(event)) {
                if (++guesses > 1) abort();
                const SecureReading start = readSecureMessage(*message);
                answeredKey = std::get<PairStart>(start.message.value()).staticKey;
            } else if (const auto* paired = std::get_if<Paired>(&event)) {
                if (guesses != 1 || paired->peerStaticKey != answeredKey) abort();
            } else if (const auto* resumed = std::get_if<Resumed>(&event)) {
                if (resumed->peerStaticKey != phoneKey().publicKey()) abort();
            }
        }
        if (step.failure) {
            failed = true;
            if (!computer.hasFailed() || computer.isEstablished()) abort();
        }
    }
}

void runPhone(Role role, Reader& input) {
    PhoneChannel phone = makePhone(role, kPhoneSeed);
    bool failed = false;
    while (const std::optional<QByteArray> message = input.next()) {
        const bool wasEstablished = phone.isEstablished();
        const ChannelStep step = phone.receive(*message);
        if (failed) {
            checkClosed(step);
            continue;
        }
        checkOutgoing(step, phone.isEstablished());
        if (step.message && !wasEstablished) abort();
        for (const ChannelEvent& event : step.events) {
            if (std::holds_alternative<GuessConsumed>(event)) abort();
            if (const auto* paired = std::get_if<Paired>(&event)) {
                if (role == Role::resumingPhone) abort();
                if (role == Role::pinnedPairingPhone && paired->peerStaticKey != computerKey().publicKey())
                    abort();
            }
            if (const auto* resumed = std::get_if<Resumed>(&event)) {
                if (role != Role::resumingPhone || resumed->peerStaticKey != computerKey().publicKey())
                    abort();
            }
        }
        if (step.failure) {
            failed = true;
            if (!phone.hasFailed() || phone.isEstablished()) abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Reader input{data + 1, size - 1};
    const auto role = Role(data[0] % 4);
    if (role == Role::computer)
        runComputer(input);
    else
        runPhone(role, input);
    return 0;
}

#ifdef CORVANTA_FUZZ_WRITE_SEEDS
// Runs each end against its real counterpart, with the fuzzer's fixed randomness on both, and
// writes what the counterpart sent (plus one data message) as that end's seed.
namespace {

void append(QByteArray& seed, const QByteArray& message) {
    seed.append(char(message.size() & 0xff));
    seed.append(char(message.size() >> 8));
    seed.append(message);
}

void writeSeed(const QString& folder, const QString& name, const QByteArray& seed) {
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(seed) != seed.size()) abort();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    for (const Role role :
         {Role::computer, Role::pairingPhone, Role::pinnedPairingPhone, Role::resumingPhone}) {
        const Role phoneRole = role == Role::computer ? Role::pairingPhone : role;
        ComputerChannel computer = makeComputer(kComputerSeed);
        PhoneChannel phone = makePhone(phoneRole, kPhoneSeed);
        QByteArray seed(1, char(role));
        QList<QByteArray> toPhone{computer.hello()};
        while (!toPhone.isEmpty()) {
            QList<QByteArray> toComputer;
            for (const QByteArray& m : std::exchange(toPhone, {})) {
                if (role != Role::computer) append(seed, m);
                toComputer += phone.receive(m).outgoing;
            }
            for (const QByteArray& m : toComputer) {
                if (role == Role::computer) append(seed, m);
                toPhone += computer.receive(m).outgoing;
            }
        }
        if (!phone.isEstablished() || !computer.isEstablished()) abort();
        append(seed, role == Role::computer ? *phone.sealText(u"{\"type\":\"ping\"}"_s)
                                            : *computer.sealFrame(QByteArray::fromHex("ffd8ffd9")));
        const char* names[] = {"computer_pairing", "phone_pairing", "phone_pairing_pinned", "phone_resume"};
        writeSeed(folder, QString::fromLatin1(names[int(role)]), seed);
    }
    // The computer answering a resume.
    ComputerChannel computer = makeComputer(kComputerSeed);
    PhoneChannel phone = makePhone(Role::resumingPhone, kPhoneSeed);
    QByteArray seed(1, char(Role::computer));
    const QByteArray start = phone.receive(computer.hello()).outgoing.value(0);
    append(seed, start);
    phone.receive(computer.receive(start).outgoing.value(0));
    append(seed, *phone.sealText(u"{\"type\":\"ping\"}"_s));
    writeSeed(folder, u"computer_resume"_s, seed);
    return 0;
}
#endif
