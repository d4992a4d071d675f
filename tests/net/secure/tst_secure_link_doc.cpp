// Recomputes the test vectors printed in docs/secure-link.md, so that the document an independent
// implementation is written from always says what this one does.
#include <QFile>
#include <QTest>

#include <sodium.h>

#include <deque>

#include "net/secure/computer_channel.h"
#include "net/secure/cpace.h"
#include "net/secure/hkdf.h"
#include "net/secure/link_protocol.h"
#include "net/secure/noise_ik.h"
#include "net/secure/phone_channel.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;
using namespace Qt::StringLiterals;

namespace {

// One "```vectors" block of the document: "key: value" lines, '#' lines being comments.
class Vector {
public:
    explicit Vector(QHash<QString, QString> values) : m_values(std::move(values)) {}

    QString text(const QString& key) {
        if (!m_values.contains(key)) m_missing.append(key);
        return m_values.value(key);
    }
    QByteArray bytes(const QString& key) { return QByteArray::fromHex(text(key).toLatin1()); }
    // The value as the document prints it, to compare with what was computed.
    QByteArray hex(const QString& key) { return text(key).toLatin1(); }
    QStringList missing() const { return m_missing; }

private:
    QHash<QString, QString> m_values;
    QStringList m_missing;
};

QHash<QString, QHash<QString, QString>> readDocumentVectors() {
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/docs/secure-link.md"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QHash<QString, QHash<QString, QString>> vectors;
    QHash<QString, QString> block;
    bool inBlock = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (!inBlock) {
            inBlock = line == u"```vectors";
            block.clear();
            continue;
        }
        if (line == u"```") {
            inBlock = false;
            vectors.insert(block.value(u"vector"_s), block);
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0) block.insert(line.first(colon).trimmed(), line.sliced(colon + 1).trimmed());
    }
    return vectors;
}

// Hands out the listed values, in order, as the random bytes one side draws.
RandomSource draws(std::shared_ptr<std::deque<QByteArray>> queue) {
    return [queue](std::span<unsigned char> out) {
        QVERIFY2(!queue->empty(), "drew more random bytes than the document lists");
        const QByteArray next = queue->front();
        queue->pop_front();
        QCOMPARE(qsizetype(out.size()), next.size());
        std::copy(next.begin(), next.end(), out.begin());
    };
}

QByteArray only(const QList<QByteArray>& messages) {
    return messages.size() == 1 ? messages.first() : QByteArray();
}

QByteArray sealWith(const QByteArray& key, quint64 counter, const QByteArray& plaintext) {
    CipherState state(key, counter);
    return QByteArray(1, char(MessageKind::data)) +
           state.encrypt(QByteArray(1, char(MessageKind::data)), plaintext).value();
}

}  // namespace

class TestSecureLinkDoc : public QObject {
    Q_OBJECT

private slots:
    void pairingMatchesTheDocument() {
        Vector v(readDocumentVectors().value(u"pairing"_s));
        const IdentityKey computerKey = IdentityKey::fromBytes(v.bytes(u"computer_static_secret"_s)).value();
        const IdentityKey phoneKey = IdentityKey::fromBytes(v.bytes(u"phone_static_secret"_s)).value();
        QCOMPARE(computerKey.publicKey().toHex(), v.hex(u"computer_static_public"_s));
        QCOMPARE(phoneKey.publicKey().toHex(), v.hex(u"phone_static_public"_s));
        QCOMPARE(computerKey.fingerprint(), v.text(u"computer_fingerprint"_s));
        const QString code = v.text(u"code"_s);

        ComputerChannel computer(
            computerKey, [&] { return std::variant<QString, Refusal>(code); },
            [](const QByteArray&) { return false; },
            draws(std::make_shared<std::deque<QByteArray>>(
                std::deque{v.bytes(u"sid_c"_s), v.bytes(u"yb_random"_s)})));
        PhoneChannel phone =
            PhoneChannel::pairWithCode(phoneKey, code, v.text(u"computer_fingerprint"_s),
                                       draws(std::make_shared<std::deque<QByteArray>>(
                                           std::deque{v.bytes(u"sid_p"_s), v.bytes(u"ya_random"_s)})));

        QCOMPARE(computer.hello().toHex(), v.hex(u"server_hello"_s));
        const QByteArray pairStart = only(phone.receive(v.bytes(u"server_hello"_s)).outgoing);
        QCOMPARE(pairStart.toHex(), v.hex(u"pair_start"_s));

        // The intermediate values, from the document's inputs by the document's formulas.
        const QByteArray sid = link::sessionId(v.bytes(u"sid_c"_s), v.bytes(u"sid_p"_s));
        QCOMPARE(sid.toHex(), v.hex(u"sid"_s));
        const QByteArray genString = cpace::generatorString(
            cpace::dsi(), code.toLatin1(), link::channelIdentifier(), sid, cpace::kHashBlockBytes);
        QCOMPARE(genString.toHex(), v.hex(u"generator_string"_s));
        QByteArray genHash(crypto_hash_sha512_BYTES, '\0');
        crypto_hash_sha512(reinterpret_cast<unsigned char*>(genHash.data()),
                           reinterpret_cast<const unsigned char*>(genString.constData()),
                           quint64(genString.size()));
        QCOMPARE(genHash.toHex(), v.hex(u"generator_hash"_s));
        const QByteArray g = cpace::calculateGenerator(code.toLatin1(), link::channelIdentifier(), sid);
        QCOMPARE(g.toHex(), v.hex(u"generator"_s));
        const auto scalarFrom = [](QByteArray random) {
            return cpace::sampleScalar(
                [&](std::span<unsigned char> out) { std::copy(random.begin(), random.end(), out.begin()); });
        };
        QCOMPARE(scalarFrom(v.bytes(u"ya_random"_s)).toHex(), v.hex(u"ya"_s));
        QCOMPARE(scalarFrom(v.bytes(u"yb_random"_s)).toHex(), v.hex(u"yb"_s));
        QCOMPARE(cpace::scalarMult(v.bytes(u"ya"_s), g).value_or(QByteArray()).toHex(), v.hex(u"Ya"_s));
        QCOMPARE(cpace::scalarMult(v.bytes(u"yb"_s), g).value_or(QByteArray()).toHex(), v.hex(u"Yb"_s));
        QCOMPARE(cpace::scalarMultVfy(v.bytes(u"ya"_s), v.bytes(u"Yb"_s)).value_or(QByteArray()).toHex(),
                 v.hex(u"K"_s));
        const QByteArray isk = cpace::isk(sid, v.bytes(u"K"_s), v.bytes(u"Ya"_s), phoneKey.publicKey(),
                                          v.bytes(u"Yb"_s), computerKey.publicKey());
        QCOMPARE(isk.toHex(), v.hex(u"isk"_s));
        QCOMPARE(hkdf::extract(sid, isk).toHex(), v.hex(u"prk"_s));
        const link::PairingKeys keys = link::pairingKeys(isk, sid);
        QCOMPARE(keys.phoneToComputer.toHex(), v.hex(u"key_phone_to_computer"_s));
        QCOMPARE(keys.computerToPhone.toHex(), v.hex(u"key_computer_to_phone"_s));

        const ChannelStep replied = computer.receive(v.bytes(u"pair_start"_s));
        QCOMPARE(only(replied.outgoing).toHex(), v.hex(u"pair_reply"_s));
        const ChannelStep finished = phone.receive(v.bytes(u"pair_reply"_s));
        QCOMPARE(only(finished.outgoing).toHex(), v.hex(u"pair_finish"_s));
        QCOMPARE(computer.receive(v.bytes(u"pair_finish"_s)).events,
                 QList<ChannelEvent>{Paired{phoneKey.publicKey()}});

        QCOMPARE(phone.sealText(u"{\"type\":\"ping\"}"_s).value_or(QByteArray()).toHex(),
                 v.hex(u"data_phone_to_computer"_s));
        QCOMPARE(computer.sealText(u"{\"type\":\"pong\"}"_s).value_or(QByteArray()).toHex(),
                 v.hex(u"data_computer_to_phone"_s));
        QCOMPARE(computer.sealFrame(QByteArray::fromHex("ffd8ffd9")).value_or(QByteArray()).toHex(),
                 v.hex(u"frame_computer_to_phone"_s));
        // The keys printed are the ones the messages are sealed with, counters as the document says.
        QCOMPARE(sealWith(keys.phoneToComputer, 1, "\x01{\"type\":\"ping\"}").toHex(),
                 v.hex(u"data_phone_to_computer"_s));
        QCOMPARE(sealWith(keys.computerToPhone, 2, QByteArray::fromHex("02ffd8ffd9")).toHex(),
                 v.hex(u"frame_computer_to_phone"_s));
        QCOMPARE(v.missing(), QStringList());
    }

    void resumeMatchesTheDocument() {
        Vector v(readDocumentVectors().value(u"resume"_s));
        const IdentityKey computerKey = IdentityKey::fromBytes(v.bytes(u"computer_static_secret"_s)).value();
        const IdentityKey phoneKey = IdentityKey::fromBytes(v.bytes(u"phone_static_secret"_s)).value();
        QCOMPARE(IdentityKey::fromBytes(v.bytes(u"phone_ephemeral_secret"_s))->publicKey().toHex(),
                 v.hex(u"phone_ephemeral_public"_s));
        QCOMPARE(IdentityKey::fromBytes(v.bytes(u"computer_ephemeral_secret"_s))->publicKey().toHex(),
                 v.hex(u"computer_ephemeral_public"_s));
        QCOMPARE(link::resumePrologue(v.bytes(u"sid_c"_s)).toHex(), v.hex(u"prologue"_s));

        ComputerChannel computer(
            computerKey, [] { return std::variant<QString, Refusal>(Refusal{}); },
            [&](const QByteArray& key) { return key == phoneKey.publicKey(); },
            draws(std::make_shared<std::deque<QByteArray>>(
                std::deque{v.bytes(u"sid_c"_s), v.bytes(u"computer_ephemeral_secret"_s)})));
        PhoneChannel phone = PhoneChannel::resume(phoneKey, computerKey.publicKey(),
                                                  draws(std::make_shared<std::deque<QByteArray>>(
                                                      std::deque{v.bytes(u"phone_ephemeral_secret"_s)})));

        QCOMPARE(computer.hello().toHex(), v.hex(u"server_hello"_s));
        QCOMPARE(only(phone.receive(v.bytes(u"server_hello"_s)).outgoing).toHex(), v.hex(u"resume_start"_s));
        const ChannelStep replied = computer.receive(v.bytes(u"resume_start"_s));
        QCOMPARE(only(replied.outgoing).toHex(), v.hex(u"resume_reply"_s));
        QCOMPARE(phone.receive(v.bytes(u"resume_reply"_s)).events,
                 QList<ChannelEvent>{Resumed{computerKey.publicKey()}});

        NoiseIkInitiator noise(phoneKey, computerKey.publicKey(), v.bytes(u"prologue"_s));
        QVERIFY(noise.writeMessage1({}, draws(std::make_shared<std::deque<QByteArray>>(
                                            std::deque{v.bytes(u"phone_ephemeral_secret"_s)}))));
        QVERIFY(noise.readMessage2(v.bytes(u"resume_reply"_s).sliced(1)));
        QCOMPARE(noise.handshakeHash().toHex(), v.hex(u"handshake_hash"_s));

        QCOMPARE(phone.sealText(u"{\"type\":\"ping\"}"_s).value_or(QByteArray()).toHex(),
                 v.hex(u"data_phone_to_computer"_s));
        QCOMPARE(computer.sealText(u"{\"type\":\"pong\"}"_s).value_or(QByteArray()).toHex(),
                 v.hex(u"data_computer_to_phone"_s));
        QCOMPARE(sealWith(v.bytes(u"key_phone_to_computer"_s), 0, "\x01{\"type\":\"ping\"}").toHex(),
                 v.hex(u"data_phone_to_computer"_s));
        QCOMPARE(sealWith(v.bytes(u"key_computer_to_phone"_s), 0, "\x01{\"type\":\"pong\"}").toHex(),
                 v.hex(u"data_computer_to_phone"_s));
        QCOMPARE(v.missing(), QStringList());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSecureLinkDoc)
#include "tst_secure_link_doc.moc"
