// The building blocks under the secure link: HKDF, the counted AEAD state and the identity key.
#include <QTest>

#include "net/secure/cipher_state.h"
#include "net/secure/hkdf.h"
#include "net/secure/identity_key.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;
using namespace Qt::StringLiterals;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// RFC 7748, section 6.1.
const QByteArray kAliceSecret = hex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
const QByteArray kAlicePublic = hex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
const QByteArray kBobSecret = hex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb");
const QByteArray kBobPublic = hex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");

}  // namespace

class TestSecurePrimitives : public QObject {
    Q_OBJECT

private slots:
    // RFC 5869, test cases 1 and 3.
    void hkdfMatchesTheRfc_data() {
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QByteArray>("prk");
        QTest::addColumn<QByteArray>("okm");
        QTest::newRow("salt and info")
            << hex("000102030405060708090a0b0c") << hex("f0f1f2f3f4f5f6f7f8f9")
            << hex("077709362c2e32df0ddc3f0dc47bba6390b6c73bb50f9c3122ec844ad7c2b3e5")
            << hex("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf"
                   "34007208d5b887185865");
        QTest::newRow("neither") << QByteArray() << QByteArray()
                                 << hex("19ef24a32c717b167f33a91d6f648bdf96596776afdb6377ac434c1c293ccb04")
                                 << hex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"
                                        "9d201395faa4b61a96c8");
    }
    void hkdfMatchesTheRfc() {
        QFETCH(QByteArray, salt);
        QFETCH(QByteArray, info);
        QFETCH(QByteArray, prk);
        QFETCH(QByteArray, okm);
        const QByteArray ikm(22, '\x0b');
        QCOMPARE(hkdf::extract(salt, ikm).toHex(), prk.toHex());
        QCOMPARE(hkdf::expand(prk, info, okm.size()).toHex(), okm.toHex());
    }

    // Noise reserves the last counter: a state that gets there must refuse rather than wrap round
    // and reuse a nonce.
    void refusesTheLastCounter() {
        const QByteArray key(CipherState::kKeyBytes, '\x42');
        CipherState sender(key, CipherState::kMaxNonce - 1);
        CipherState receiver(key, CipherState::kMaxNonce - 1);
        const std::optional<QByteArray> last = sender.encrypt("ad", "last one");
        QVERIFY(last);
        QCOMPARE(receiver.decrypt("ad", *last).value_or(QByteArray()), QByteArray("last one"));
        QVERIFY(!sender.encrypt("ad", "one too many"));
        QVERIFY(!receiver.decrypt("ad", *last));
    }

    // What fails to open does not use up a counter, so the next genuine message still opens.
    void keepsTheCounterWhenAMessageDoesNotOpen() {
        const QByteArray key(CipherState::kKeyBytes, '\x07');
        CipherState sender(key);
        CipherState receiver(key);
        const QByteArray sealed = sender.encrypt("ad", "hello").value();
        QVERIFY(!receiver.decrypt("other ad", sealed));
        QVERIFY(!receiver.decrypt("ad", sealed.first(15)));
        QCOMPARE(receiver.nonce(), quint64(0));
        QCOMPARE(receiver.decrypt("ad", sealed).value_or(QByteArray()), QByteArray("hello"));
        QCOMPARE(receiver.nonce(), quint64(1));
    }

    void identityKeyIsX25519() {
        const IdentityKey alice = IdentityKey::fromBytes(kAliceSecret).value();
        const IdentityKey bob = IdentityKey::fromBytes(kBobSecret).value();
        QCOMPARE(alice.publicKey().toHex(), kAlicePublic.toHex());
        QCOMPARE(alice.dh(kBobPublic).value_or(QByteArray()).toHex(),
                 QByteArray("4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"));
        QCOMPARE(bob.dh(kAlicePublic), alice.dh(kBobPublic));
        QVERIFY(!alice.dh(QByteArray(32, '\0')));
        QVERIFY(!alice.dh(kBobPublic.first(31)));
    }

    void identityKeyRoundTrips() {
        int drawn = 0;
        const IdentityKey generated = IdentityKey::generate([&](std::span<unsigned char> out) {
            drawn += int(out.size());
            std::fill(out.begin(), out.end(), 0x5a);
        });
        QCOMPARE(drawn, 32);
        const std::optional<IdentityKey> restored = IdentityKey::fromBytes(generated.toBytes());
        QVERIFY(restored);
        QCOMPARE(restored->publicKey(), generated.publicKey());
        QVERIFY(!IdentityKey::fromBytes(generated.toBytes().first(31)));
        QVERIFY(!IdentityKey::fromBytes(QByteArray(generated.toBytes() + '\0')));
        // Two system keys differ.
        QVERIFY(IdentityKey::generate().publicKey() != IdentityKey::generate().publicKey());
    }

    void fingerprintMatchesOnlyItsKey_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<bool>("matches");
        QTest::newRow("Alice") << kAlicePublic << u"90xTLO3S6m6s8ifAw4Mjig"_s << true;
        QTest::newRow("Bob") << kBobPublic << u"um6zHNPUzlaIqN9V73cb_g"_s << true;
        QTest::newRow("Alice's for Bob") << kBobPublic << u"90xTLO3S6m6s8ifAw4Mjig"_s << false;
        QTest::newRow("one letter off") << kAlicePublic << u"90xTLO3S6m6s8ifAw4Mjih"_s << false;
        QTest::newRow("with padding") << kAlicePublic << u"90xTLO3S6m6s8ifAw4Mjig=="_s << false;
        QTest::newRow("standard alphabet") << kBobPublic << u"um6zHNPUzlaIqN9V73cb/g"_s << false;
        QTest::newRow("shortened") << kAlicePublic << u"90xTLO3S6m6s8ifAw4Mji"_s << false;
        QTest::newRow("empty") << kAlicePublic << QString() << false;
    }
    void fingerprintMatchesOnlyItsKey() {
        QFETCH(QByteArray, key);
        QFETCH(QString, fingerprint);
        QFETCH(bool, matches);
        QCOMPARE(fingerprintMatches(key, fingerprint), matches);
        if (matches) QCOMPARE(fingerprintOf(key), fingerprint);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSecurePrimitives)
#include "tst_secure_primitives.moc"
