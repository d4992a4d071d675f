// Noise_IK_25519_ChaChaPoly_SHA256 against the published cacophony vector, and the refusals a
// responder owes a first message that was not made for it.
#include <QTest>

#include "net/secure/noise_ik.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Hands out the given bytes once, as the ephemeral key of one handshake side.
RandomSource fixed(QByteArray bytes) {
    return [bytes](std::span<unsigned char> out) mutable {
        QVERIFY(qsizetype(out.size()) == bytes.size());
        std::copy(bytes.begin(), bytes.end(), out.begin());
        bytes.fill('\0');
    };
}

IdentityKey key(const char* secretHex) {
    return *IdentityKey::fromBytes(hex(secretHex));
}

const char* const kInitiatorStatic = "e61ef9919cde45dd5f82166404bd08e38bceb5dfdfded0a34c8df7ed542214d1";
const char* const kInitiatorEphemeral = "893e28b9dc6ca8d611ab664754b8ceb7bac5117349a4439a6b0569da977c464a";
const char* const kResponderStatic = "4a3acbfdb163dec651dfa3194dece676d437029c62a408b4c5ea9114246e4893";
const char* const kResponderEphemeral = "bbdb4cdbd309f1a1f2e1456967fe288cadd6f712d65dc7b7793d5e63da6b375b";
const QByteArray kPrologue = hex("4a6f686e2047616c74");

}  // namespace

class TestNoiseIk : public QObject {
    Q_OBJECT

private slots:
    void matchesThePublishedVector() {
        const IdentityKey responderStatic = key(kResponderStatic);
        QCOMPARE(responderStatic.publicKey().toHex(),
                 QByteArray("31e0303fd6418d2f8c0e78b91f22e8caed0fbe48656dcf4767e4834f701b8f62"));
        NoiseIkInitiator initiator(key(kInitiatorStatic), responderStatic.publicKey(), kPrologue);
        NoiseIkResponder responder(responderStatic, kPrologue);

        const QByteArray message1 =
            initiator.writeMessage1(hex("4c756477696720766f6e204d69736573"), fixed(hex(kInitiatorEphemeral)))
                .value_or(QByteArray());
        QCOMPARE(message1.toHex(),
                 QByteArray("ca35def5ae56cec33dc2036731ab14896bc4c75dbb07a61f879f8e3afa4c7944718da798efbcd915"
                            "28520204f904b9bd6c7413dccdc214d951e15253e39987f18146e8cd0873654207148333479d4d16"
                            "c289f0294b29960a72f48e0b7bba2e89083169825e59642148d492020664ccf7"));
        const auto first = responder.readMessage1(message1);
        QVERIFY(first);
        QCOMPARE(first->initiatorStaticKey, key(kInitiatorStatic).publicKey());
        QCOMPARE(first->payload.toHex(), QByteArray("4c756477696720766f6e204d69736573"));

        const QByteArray message2 =
            responder.writeMessage2(hex("4d757272617920526f746862617264"), fixed(hex(kResponderEphemeral)))
                .value_or(QByteArray());
        QCOMPARE(message2.toHex(),
                 QByteArray("95ebc60d2b1fa672c1f46a8aa265ef51bfe38e7ccb39ec5be34069f1448088435361e70b2ed446e6"
                            "c9ec387d1d6b3b840f194e373979d241b203c4acafccf5"));
        QCOMPARE(initiator.readMessage2(message2).value_or(QByteArray()).toHex(),
                 QByteArray("4d757272617920526f746862617264"));
        QCOMPARE(initiator.handshakeHash().toHex(),
                 QByteArray("0b0f68fb0c27e03ce9b97565995ed4838cc0581b762ef72b062f6a546419fad7"));
        QCOMPARE(responder.handshakeHash(), initiator.handshakeHash());

        // Transport messages alternate, starting with the initiator; Noise gives them empty AD.
        CipherPair phone = initiator.split();
        CipherPair computer = responder.split();
        const struct {
            bool fromInitiator;
            const char* payload;
            const char* ciphertext;
        } transport[] = {
            {true, "462e20412e20486179656b", "050e9f3c8fac16b68dbce8f8c4bfbf6617c897f9ada4aa29aa19c8"},
            {false, "4361726c204d656e676572", "344233a6cabb7141d80f3da2fedc311d9646bbb0f505afe403a667"},
            {true, "4a65616e2d426170746973746520536179",
             "62cdeeb172ad7ade7aa7d9e069da5790f12331bfa00177787a1d0810c67dc3b2b4"},
            {false, "457567656e2042f6686d20766f6e2042617765726b",
             "029bead1b40992327044d409d9a1f3ad8f36c3c452775d557e18bbeb2e8dfcead32d514024"},
        };
        for (const auto& message : transport) {
            CipherPair& from = message.fromInitiator ? phone : computer;
            CipherPair& to = message.fromInitiator ? computer : phone;
            const QByteArray sealed = from.send.encrypt({}, hex(message.payload)).value_or(QByteArray());
            QCOMPARE(sealed.toHex(), QByteArray(message.ciphertext));
            QCOMPARE(to.receive.decrypt({}, sealed).value_or(QByteArray()).toHex(),
                     QByteArray(message.payload));
        }
    }

    // Whatever was changed, the responder learns nothing: no key, no payload.
    void refusesAFirstMessageNotMadeForIt_data() {
        QTest::addColumn<QByteArray>("responderSecret");
        QTest::addColumn<QByteArray>("responderPrologue");
        QTest::addColumn<int>("flippedByte");  // -1: none
        QTest::newRow("another responder key")
            << hex("0101010101010101010101010101010101010101010101010101010101010101") << kPrologue << -1;
        QTest::newRow("another prologue") << hex(kResponderStatic) << hex("4a6f686e2047616c75") << -1;
        QTest::newRow("ephemeral altered") << hex(kResponderStatic) << kPrologue << 3;
        QTest::newRow("static altered") << hex(kResponderStatic) << kPrologue << 40;
        QTest::newRow("static tag altered") << hex(kResponderStatic) << kPrologue << 75;
        QTest::newRow("payload altered") << hex(kResponderStatic) << kPrologue << 81;
        QTest::newRow("payload tag altered") << hex(kResponderStatic) << kPrologue << 111;
    }
    void refusesAFirstMessageNotMadeForIt() {
        QFETCH(QByteArray, responderSecret);
        QFETCH(QByteArray, responderPrologue);
        QFETCH(int, flippedByte);
        NoiseIkInitiator initiator(key(kInitiatorStatic), key(kResponderStatic).publicKey(), kPrologue);
        QByteArray message1 =
            initiator.writeMessage1("0123456789abcdef", fixed(hex(kInitiatorEphemeral))).value();
        QCOMPARE(message1.size(), 112);
        if (flippedByte >= 0) message1[flippedByte] = char(message1[flippedByte] ^ 0x01);
        NoiseIkResponder responder(*IdentityKey::fromBytes(responderSecret), responderPrologue);
        QVERIFY(!responder.readMessage1(message1));
        // Nor can it be coaxed into answering afterwards.
        QVERIFY(!responder.writeMessage2({}, fixed(hex(kResponderEphemeral))));
    }

    // A low-order point as the ephemeral key makes every DH with it zero; it must end the handshake.
    void refusesALowOrderEphemeral() {
        NoiseIkResponder responder(key(kResponderStatic), kPrologue);
        QByteArray message1(112, '\0');
        message1[0] = 1;  // the point of order 1 other than zero, as a u-coordinate
        QVERIFY(!responder.readMessage1(message1));

        NoiseIkInitiator initiator(key(kInitiatorStatic), QByteArray(32, '\0'), kPrologue);
        QVERIFY(!initiator.writeMessage1({}, fixed(hex(kInitiatorEphemeral))));
    }

    void refusesAnAlteredReply() {
        NoiseIkInitiator initiator(key(kInitiatorStatic), key(kResponderStatic).publicKey(), kPrologue);
        NoiseIkResponder responder(key(kResponderStatic), kPrologue);
        QVERIFY(responder.readMessage1(*initiator.writeMessage1({}, fixed(hex(kInitiatorEphemeral)))));
        QByteArray message2 = *responder.writeMessage2({}, fixed(hex(kResponderEphemeral)));
        message2[47] = char(message2[47] ^ 0x80);
        QVERIFY(!initiator.readMessage2(message2));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestNoiseIk)
#include "tst_noise_ik.moc"
